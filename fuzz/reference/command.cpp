// Step by step as the command's rules are written: every argument checked
// in order, the first error ends the command, and only then are the
// options applied, reported and saved.
#include "reference/command.h"

#include "reference/characters.h"
#include "reference/host.h"
#include "reference/keys.h"
#include "reference/sounds.h"
#include "reference/tokenizer.h"
#include "support/fuzz_input.h"

#include <optional>

namespace reference {

namespace {

// The text must be printed character for character, including its trailing blanks and the single
// "\r\n" on the usage line.
constexpr char16_t HelpText[] =
    u"Display and change plugin settings.\n"
    u"\n"
    u"CLAVONET /C: /D /E: /K: /L /R /S \r\n"
    u"\n"
    u"\t/C:\tset the Clavonet success sound\n"
    u"\t/D\trestore plugin defaults\n"
    u"\t/E:\tset the Clavonet error sound\n"
    u"\t/K:\tset the Clavonet hotkey\n"
    u"\t/L\tlist all supported hotkeys\n"
    u"\t/R\trestore saved defaults from the registry  \n"
    u"\t/S\tsave current settings to the registry\n"
    u"\n"
    u"Valid sounds for /C: and /E: include NONE, SUCCESS, ERROR,  \n"
    u"ASTERISK, QUESTION, HAND, EXCLAMATION, DEFAULT, and\n"
    u"filenames ending in .WAV.\n";

// Holds what the arguments asked for until every argument has passed Check. A value of -1 in the
// three codes means the option was not given, so Apply leaves that setting alone.
struct Pending {
    int32_t hotkey = -1;
    int32_t successSound = -1;
    int32_t failureSound = -1;
    std::u16string successFile;
    std::u16string failureFile;
    bool defaults = false;
    bool restore = false;
    bool list = false;
    int save = 0;  // 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE
};

// The value of /C, /E or /K: after the two letters and one ":" or "=".
std::u16string OptionValue(const std::u16string& argument) {
    // "/K:Ctrl-A" and "/K=Ctrl-A" skip 3 characters and "/KCtrl-A" skips 2, all giving "Ctrl-A". A
    // bare "/C" gives the empty string. The size check keeps argument[2] in range.
    const size_t skip = argument.size() > 2 && (argument[2] == u':' || argument[2] == u'=') ? 3 : 2;
    return argument.substr(skip);
}

std::u16string SoundLabel(int32_t code, const std::u16string& file) {
    if (const char16_t* name = SoundName(code)) return name;
    // A code SoundName knows gives its name, SoundFile gives the stored file name, and any other
    // code gives an empty label.
    return code == SoundFile ? file : u"";
}

std::u16string Report(const Settings& settings, bool current) {
    return u"\r\nClavonet v1.0.5 options:\r\n\n"
           u"    Clavonet hotkey . . . . . . . /K : " +
           FormatHotkeyName(settings.hotkey, current).text +
           u"\r\n"
           u"    Clavonet success sound  . . . /C : " +
           SoundLabel(settings.successSound, settings.successFile) +
           u"\r\n"
           u"    Clavonet error sound  . . . . /E : " +
           SoundLabel(settings.failureSound, settings.failureFile) + u"\r\n";
}

class Command {
public:
    Command(bool current, Settings& settings, fake::RegistryRoot& user, fake::RegistryRoot& machine)
        : current_(current), settings_(settings), user_(user), machine_(machine) {}

    CommandOutcome Run(const std::u16string& text) {
        const Tokens tokens = Tokenize(text);
        // When the tokenizer overflows, the error goes to errors and the loop below checks no
        // argument. Nothing is pending, so the unchanged settings are reported.
        if (tokens.result < 0) outcome_.errors += ErrorPrefix() + OverflowReport(tokens.overflowAt);
        for (const std::u16string& argument : tokens.arguments) {
            if (tokens.result < 0) break;
            // Empty arguments are skipped. The first argument Check rejects ends the command with
            // the outcome Check has already filled in.
            if (!argument.empty() && !Check(argument)) return outcome_;
        }
        if (pending_.list) {
            // Only /D, /R and /S conflict with /L. Any /C, /E or /K given alongside it is checked
            // but never applied.
            if (pending_.defaults || pending_.restore || pending_.save) {
                return Fail(u"Can't combine /L with other options\r\n");
            }
            outcome_.output += KeyTableOf(current_).list;
            return outcome_;
        }
        // Tested after /L, so "/L /D /R" reports the /L conflict, not this one.
        if (pending_.defaults && pending_.restore) return Fail(u"Can't combine /D and /R\r\n");
        if (pending_.defaults) {
            settings_ = Settings{};
            outcome_.output += u"Default plugin settings restored.\r\n";
        } else if (pending_.restore) {
            Restore();
        }
        // Runs after /D or /R, so "/D /K:x" resets the settings first and then sets the hotkey.
        // The report and the save that follow both see the final settings.
        Apply();
        outcome_.output += Report(settings_, current_);
        if (pending_.save) Save();
        return outcome_;
    }

private:
    // One argument: false once the command has ended, with its result.
    bool Check(const std::u16string& argument) {
        // Help ends the command at its place in the list. Earlier arguments have already been
        // checked, later ones never are, and the result stays 0.
        if (argument == u"/?" || argument == u"/??") {
            outcome_.output += HelpText;
            if (argument == u"/??") outcome_.output += u"\r\n\t\t\t\tClavonet  1.0.5.3 (x64)\r\n";
            return false;
        }
        // /C, /E and /K match by prefix, since their value follows. /D, /L, /R, /S and /S! must
        // match whole, case aside.
        if (StartsFolded(argument, u"/C")) return CheckSound(argument, pending_.successSound, pending_.successFile);
        if (EqualsFolded(argument, u"/D")) {
            pending_.defaults = true;
        } else if (StartsFolded(argument, u"/E")) {
            return CheckSound(argument, pending_.failureSound, pending_.failureFile);
        } else if (StartsFolded(argument, u"/K")) {
            return CheckHotkey(argument);
        } else if (EqualsFolded(argument, u"/L")) {
            pending_.list = true;
        } else if (EqualsFolded(argument, u"/R")) {
            pending_.restore = true;
        } else if (EqualsFolded(argument, u"/S")) {
            pending_.save = 1;
        } else if (EqualsFolded(argument, u"/S!")) {
            pending_.save = 2;
        } else {
            // argument is never empty here, because Run skips empty ones before calling Check.
            const std::u16string kind = argument[0] == u'/' ? u"Unknown option: \"" : u"Syntax error: \"";
            Fail(kind + UpperAscii(argument) + u"\"\r\n");
            return false;
        }
        return true;
    }

    bool CheckSound(const std::u16string& argument, int32_t& code, std::u16string& file) {
        const SoundOutcome sound = ParseSoundArgument(OptionValue(argument));
        // The names the parse asked about are recorded even when the parse fails.
        outcome_.trueNameQueries.insert(outcome_.trueNameQueries.end(), sound.trueNameQueries.begin(),
                                        sound.trueNameQueries.end());
        outcome_.isFileQueries.insert(outcome_.isFileQueries.end(), sound.isFileQueries.begin(),
                                      sound.isFileQueries.end());
        code = sound.code;
        file = sound.file;
        if (code >= 0) return true;
        // A negative code is a failure. Its error text comes from the parse itself, and this
        // function adds no ErrorPrefix of its own.
        outcome_.errors += sound.errors;
        outcome_.result = 1;
        return false;
    }

    bool CheckHotkey(const std::u16string& argument) {
        const int32_t code = ParseHotkeyName(OptionValue(argument), current_);
        if (code > 0) {
            pending_.hotkey = code;
            return true;
        }
        // -1 and -2 get their own messages; every other code that is not positive is reported as
        // an unknown name.
        const std::u16string kind = code == -1   ? u"Invalid hotkey: \""
                                    : code == -2 ? u"Key not allowed: \""
                                                 : u"Unknown key name: \"";
        Fail(kind + UpperAscii(argument) + u"\"\r\n");
        return false;
    }

    // Returns the outcome so Run can end the command with a single return. Check calls it only for
    // its side effects.
    CommandOutcome Fail(const std::u16string& message) {
        outcome_.errors += ErrorPrefix() + message;
        outcome_.result = 1;
        return outcome_;
    }

    void Restore() {
        const char16_t* label = u"HKCU";
        // HKCU is tried first. HKLM is read only when HKCU yields nothing, and the label names
        // whichever root supplied the settings.
        std::optional<Settings> loaded = LoadSettings(user_, current_);
        if (!loaded) {
            label = u"HKLM";
            loaded = LoadSettings(machine_, current_);
        }
        if (loaded) {
            settings_ = *loaded;
            outcome_.output += u"Settings restored from the registry (" + std::u16string(label) + u").\r\n";
        } else {
            outcome_.output += u"Settings not found in registry.\r\n";
        }
    }

    void Apply() {
        if (pending_.hotkey != -1) settings_.hotkey = pending_.hotkey;
        if (pending_.successSound != -1) {
            settings_.successSound = pending_.successSound;
            settings_.successFile = pending_.successFile;
        }
        if (pending_.failureSound != -1) {
            settings_.failureSound = pending_.failureSound;
            settings_.failureFile = pending_.failureFile;
        }
    }

    void Save() {
        // A save value of 2 (from /S!) writes to the machine root; 1 (from /S) writes to the user
        // root.
        const std::u16string label = pending_.save == 2 ? u"HKLM" : u"HKCU";
        const int32_t status = SaveSettings(settings_, pending_.save == 2 ? machine_ : user_);
        if (status == 0) {
            outcome_.output += u"\r\nSettings saved to the registry (" + label + u").\r\n";
            return;
        }
        // On failure a blank line still goes to output and result becomes 2, apart from the 1 used
        // for argument errors. The settings stay changed in memory.
        outcome_.output += u"\r\n";
        outcome_.errors += ErrorPrefix() + u"Error saving settings to the registry (" + label + u") :\r\n" +
                           SystemErrorText(status) + u"\r\n";
        outcome_.result = 2;
    }

    bool current_;
    Settings& settings_;
    fake::RegistryRoot& user_;
    fake::RegistryRoot& machine_;
    Pending pending_;
    CommandOutcome outcome_;
};

}  // namespace

CommandOutcome SettingsCommand(const std::u16string& text, bool current, Settings& settings, fake::RegistryRoot& user,
                               fake::RegistryRoot& machine) {
    // A fresh Command for each call, so pending_ and outcome_ start empty. settings is changed
    // only after every argument has been checked.
    return Command(current, settings, user, machine).Run(text);
}

}  // namespace reference
