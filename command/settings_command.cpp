// The clavonet command: checks every option, then applies them all at once,
// reports the settings and saves them on request.
#include "command/arguments.h"
#include "command/command_texts.h"
#include "keys/keys.h"
#include "settings/settings.h"
#include "sounds/sounds.h"

namespace {

enum SaveMode { NoSave, SaveUser, SaveMachine };

// The options of one call; nothing is applied before every argument passed.
struct PendingOptions {
    SettingsCandidate settings;  // /K, /C and /E; the others unset
    bool defaults = false;
    bool restore = false;
    bool list = false;
    SaveMode save = NoSave;
};

// The value of a /C, /E or /K option: after the two letters and one ':' or '='.
wchar_t* OptionValue(wchar_t* argument) {
    wchar_t* value = argument + 2;
    return (*value == L':' || *value == L'=') ? value + 1 : value;
}

bool ParseHotkeyOption(wchar_t* argument, PendingOptions& pending) {
    const KeyCode code = ParseHotkeyName(OptionValue(argument));
    if (code > 0) {
        pending.settings.hotkey = code;
        return true;
    }
    ReportArgument(code == KeyInvalid      ? L"Invalid hotkey: \"%s\"\r\n"
                   : code == KeyNotAllowed ? L"Key not allowed: \"%s\"\r\n"
                                           : L"Unknown key name: \"%s\"\r\n",
                   argument);
    return false;
}

// /C or /E: the sound's code and, for a file, its true path.
bool ParseSoundOption(wchar_t* argument, SoundChoice& sound) {
    sound.code = ParseSoundArgument(OptionValue(argument), sound.file);
    return sound.code >= 0;
}

enum Outcome { Continue, Done, Failed };

// One argument; Done after /? and /??, Failed after its message.
Outcome ParseArgument(wchar_t* argument, PendingOptions& pending) {
    // Exactly these characters: a locale comparison would also accept them
    // with invisible characters such as a soft hyphen in between.
    const bool withVersion = TextEquals(argument, L"/??");
    if (withVersion || TextEquals(argument, L"/?")) {
        QPuts(HelpText);
        if (withVersion) {
            Printf(L"\r\n\t\t\t\tClavonet  %u.%u.%u.%u (%s)\r\n", VersionMajor, VersionMinor, VersionBuild,
                   VersionRevision, PlatformTag);
        }
        return Done;
    }
    if (StartsWithIgnoringCase(argument, L"/C")) {
        return ParseSoundOption(argument, pending.settings.success) ? Continue : Failed;
    }
    if (EqualsIgnoringCase(argument, L"/D")) {
        pending.defaults = true;
    } else if (StartsWithIgnoringCase(argument, L"/E")) {
        return ParseSoundOption(argument, pending.settings.failure) ? Continue : Failed;
    } else if (StartsWithIgnoringCase(argument, L"/K")) {
        return ParseHotkeyOption(argument, pending) ? Continue : Failed;
    } else if (EqualsIgnoringCase(argument, L"/L")) {
        pending.list = true;
    } else if (EqualsIgnoringCase(argument, L"/R")) {
        pending.restore = true;
    } else if (EqualsIgnoringCase(argument, L"/S")) {
        pending.save = SaveUser;
    } else if (EqualsIgnoringCase(argument, L"/S!")) {
        pending.save = SaveMachine;
    } else {
        ReportArgument(argument[0] == L'/' ? L"Unknown option: \"%s\"\r\n" : L"Syntax error: \"%s\"\r\n", argument);
        return Failed;
    }
    return Continue;
}

// The root whose saved set was loaded, the user's first; null for neither.
const wchar_t* LoadFromRegistry() {
    if (LoadSettings(HKEY_CURRENT_USER) == 0) return L"HKCU";
    if (LoadSettings(HKEY_LOCAL_MACHINE) == 0) return L"HKLM";
    return nullptr;
}

void RestoreFromRegistry() {
    if (const wchar_t* label = LoadFromRegistry()) {
        Printf(L"Settings restored from the registry (%s).\r\n", label);
    } else {
        Printf(L"Settings not found in registry.\r\n");
    }
}

int Save(SaveMode mode) {
    const wchar_t* label = mode == SaveMachine ? L"HKLM" : L"HKCU";
    const int result = SaveSettings(mode == SaveMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
    if (result == 0) {
        Printf(L"\r\nSettings saved to the registry (%s).\r\n", label);
        return 0;
    }
    wchar_t text[TextCapacity];
    SystemErrorText(result, text);
    CrLf();
    ReportQuoted(L"Error saving settings to the registry (%s) :\r\n", label);
    Qprintf(ErrorOutput(), L"%s\r\n", text);
    return 2;
}

}  // namespace

int SettingsCommand(wchar_t* arguments) {
    if (!arguments) return 1;
    TokenizeArguments(arguments);

    PendingOptions pending;
    for (int k = 0; k < ArgList.argc; ++k) {
        if (ArgList.arglen[k] == 0) continue;
        const Outcome outcome = ParseArgument(ArgList.argv[k], pending);
        if (outcome == Done) return 0;
        if (outcome == Failed) return 1;
    }

    if (pending.list) {
        if (pending.defaults || pending.restore || pending.save != NoSave) {
            ReportError(L"Can't combine /L with other options\r\n");
            return 1;
        }
        ListHotkeys();
        return 0;
    }
    if (pending.defaults) {
        if (pending.restore) {
            ReportError(L"Can't combine /D and /R\r\n");
            return 1;
        }
        SetDefaultSettings();
        Printf(L"Default plugin settings restored.\r\n");
    } else if (pending.restore) {
        RestoreFromRegistry();
    }
    ApplySettings(pending.settings);

    WriteSettingsReport();
    return pending.save == NoSave ? 0 : Save(pending.save);
}
