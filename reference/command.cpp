/*
 * Runs the settings command in one pass. The text is tokenized, each argument is looked up in
 * Forms and recorded in a Request, and only after every argument is accepted are combinations
 * checked, the settings changed and reported, and a save tried. The first refused argument, or a
 * help option, ends the run with whatever output and errors it has so far. Result 1 marks a
 * refused argument or combination and 2 a failed save. The file-name queries made while parsing
 * sounds are gathered, in order, into the outcome.
 */
#include "reference/command.h"

#include "reference/characters.h"
#include "reference/keys.h"
#include "reference/texts.h"
#include "reference/tokenizer.h"

#include <optional>
#include <tuple>
#include <utility>

namespace reference {

namespace {

enum class Act {
    Help,
    HelpWithVersion,
    SuccessSound,
    FailureSound,
    Hotkey,
    Defaults,
    Restore,
    List,
    SaveUser,
    SaveMachine
};

// The forms an argument may take: the whole argument, or its beginning
// followed by a value; with its case as written, or in any ASCII case.
struct Form {
    const char16_t* text;
    // Such a form matches as a folded prefix, and the rest of the argument is its value.
    bool takesValue;
    // Consulted only for forms without a value, since value-taking forms always compare folded.
    bool anyCase;
    Act act;
};
// clang-format off
constexpr Form Forms[] = {
    {u"/?",  false, false, Act::Help},
    {u"/??", false, false, Act::HelpWithVersion},
    {u"/C",  true,  true,  Act::SuccessSound},
    {u"/E",  true,  true,  Act::FailureSound},
    {u"/K",  true,  true,  Act::Hotkey},
    {u"/D",  false, true,  Act::Defaults},
    {u"/R",  false, true,  Act::Restore},
    {u"/L",  false, true,  Act::List},
    {u"/S",  false, true,  Act::SaveUser},
    {u"/S!", false, true,  Act::SaveMachine},
};
// clang-format on

bool Matches(const Form& form, std::u16string_view argument) {
    const std::u16string_view written = form.text;
    if (form.takesValue) return StartsFolded(argument, written);
    return form.anyCase ? EqualsFolded(argument, written) : argument == written;
}

const Form* FormOf(std::u16string_view argument) {
    for (const Form& form : Forms) {
        if (Matches(form, argument)) return &form;
    }
    return nullptr;
}

// The value after an option's two characters and one ':' or '='.
std::u16string ValueOf(std::u16string_view argument) {
    // "/C:x", "/C=x" and "/Cx" all give "x"; a bare "/C" gives an empty value.
    const size_t skip = argument.size() > 2 && (argument[2] == u':' || argument[2] == u'=') ? 3 : 2;
    return std::u16string(argument.substr(skip));
}

// What the arguments ask for, once every one of them was accepted.
struct Request {
    // A repeated option overwrites the earlier one, so the last /K, /C, /E or /S given is the one
    // applied.
    std::optional<int32_t> hotkey;
    std::optional<std::pair<int32_t, std::u16string>> success;
    std::optional<std::pair<int32_t, std::u16string>> failure;
    bool defaults = false;
    bool restore = false;
    bool list = false;
    const char16_t* saveTo = nullptr;  // "HKCU" or "HKLM"
};

const char16_t* HotkeyRefusal(int32_t code) {
    // ParseHotkeyName's 0, for an unknown name or bad syntax, falls through to UnknownKeyName.
    if (code == -1) return messages::InvalidHotkey;
    return code == -2 ? messages::KeyNotAllowed : messages::UnknownKeyName;
}

class Command {
public:
    Command(Settings& settings, CommandWorld& world) : settings_(settings), world_(world) {}

    CommandOutcome Run(std::u16string_view text) {
        const Tokens tokens = Tokenize(text);
        // An overflow while tokenizing is reported but does not stop the run; the arguments
        // produced are still taken.
        if (tokens.result < 0) outcome_.errors += world_.host.errorPrefix + OverflowReport(tokens.overflowAt);
        for (const std::u16string& argument : tokens.arguments) {
            // Empty arguments are skipped. The first argument Take rejects ends the run with the
            // outcome as it stands.
            if (!argument.empty() && !Take(argument)) return outcome_;
        }
        // Combinations are checked only after every argument is taken, so "/L /D" and "/D /L" are
        // refused alike.
        if (request_.list && (request_.defaults || request_.restore || request_.saveTo)) {
            return Refuse(Message(messages::ListCombined));
        }
        if (request_.defaults && request_.restore) return Refuse(Message(messages::DefaultsAndRestore));
        // A list request writes the list alone: settings are neither changed, reported nor saved.
        if (request_.list) {
            outcome_.output += HotkeyList(world_.current);
            return outcome_;
        }
        // Report comes after Apply, so it shows the settings as the command leaves them.
        Apply();
        outcome_.output += Report(FormatHotkeyName(settings_.hotkey, world_.current).text,
                                  SoundLabel(settings_.successSound, settings_.successFile),
                                  SoundLabel(settings_.failureSound, settings_.failureFile));
        if (request_.saveTo) Save();
        return outcome_;
    }

private:
    // One argument; false once the command has ended.
    bool Take(const std::u16string& argument) {
        const Form* const form = FormOf(argument);
        if (!form) {
            // An unmatched argument that starts with '/' is an unknown option, and anything else
            // is a syntax error; either message quotes the argument upper-cased.
            const char16_t* const words = argument[0] == u'/' ? messages::UnknownOption : messages::SyntaxError;
            Refuse(Message(words, UpperAscii(argument)));
            return false;
        }
        switch (form->act) {
        // Help ends the run with result still 0, leaving any later arguments unread.
        case Act::Help: outcome_.output += HelpText; return false;
        case Act::HelpWithVersion: outcome_.output += HelpText + std::u16string(VersionLine); return false;
        case Act::SuccessSound: return TakeSound(argument, request_.success);
        case Act::FailureSound: return TakeSound(argument, request_.failure);
        case Act::Hotkey: return TakeHotkey(argument);
        case Act::Defaults: request_.defaults = true; break;
        case Act::Restore: request_.restore = true; break;
        case Act::List: request_.list = true; break;
        case Act::SaveUser: request_.saveTo = u"HKCU"; break;
        case Act::SaveMachine: request_.saveTo = u"HKLM"; break;
        }
        return true;
    }

    bool TakeSound(const std::u16string& argument, std::optional<std::pair<int32_t, std::u16string>>& sound) {
        const SoundOutcome parsed = ParseSoundArgument(ValueOf(argument), world_.host);
        // Queries are kept even when the sound is refused, so the outcome lists every lookup the
        // parse made.
        outcome_.trueNameQueries.insert(outcome_.trueNameQueries.end(), parsed.trueNameQueries.begin(),
                                        parsed.trueNameQueries.end());
        outcome_.isFileQueries.insert(outcome_.isFileQueries.end(), parsed.isFileQueries.begin(),
                                      parsed.isFileQueries.end());
        if (parsed.code < 0) {
            // parsed.errors is added as it stands, without the host prefix that Refuse puts first.
            outcome_.errors += parsed.errors;
            outcome_.result = 1;
            return false;
        }
        sound.emplace(parsed.code, parsed.file);
        return true;
    }

    bool TakeHotkey(const std::u16string& argument) {
        const int32_t code = ParseHotkeyName(ValueOf(argument), world_.current);
        if (code <= 0) {
            Refuse(Message(HotkeyRefusal(code), UpperAscii(argument)));
            return false;
        }
        request_.hotkey = code;
        return true;
    }

    // Returns a copy so that Run can end with return Refuse(...); Take ignores that copy.
    CommandOutcome Refuse(const std::u16string& message) {
        outcome_.errors += world_.host.errorPrefix + message;
        outcome_.result = 1;
        return outcome_;
    }

    // Defaults or the registry first, then the values given over them.
    void Apply() {
        // Run's earlier check keeps defaults and restore from both being set. Restore tries HKCU
        // before HKLM, and a key that fails to load falls through to the next.
        if (request_.defaults) {
            settings_ = Settings{};
            outcome_.output += DefaultsRestored;
        } else if (request_.restore) {
            if (const std::optional<Settings> user = LoadSettings(*world_.user, world_.current)) {
                settings_ = *user;
                outcome_.output += RestoredFrom(u"HKCU");
            } else if (const std::optional<Settings> machine = LoadSettings(*world_.machine, world_.current)) {
                settings_ = *machine;
                outcome_.output += RestoredFrom(u"HKLM");
            } else {
                outcome_.output += NotFoundInRegistry;
            }
        }
        // Values named on the command line override whatever defaults or restore set: "/D /K..."
        // leaves default settings with that hotkey.
        if (request_.hotkey) settings_.hotkey = *request_.hotkey;
        if (request_.success) std::tie(settings_.successSound, settings_.successFile) = *request_.success;
        if (request_.failure) std::tie(settings_.failureSound, settings_.failureFile) = *request_.failure;
    }

    void Save() {
        const std::u16string root = request_.saveTo;
        const int32_t status = SaveSettings(settings_, root == u"HKLM" ? *world_.machine : *world_.user);
        if (status == 0) {
            outcome_.output += SavedTo(root);
            return;
        }
        // A failed save ends the output line and reports to errors; result 2 sets it apart from
        // the 1 of a refused argument.
        outcome_.output += u"\r\n";
        outcome_.errors += world_.host.errorPrefix + SaveFailed(root, SystemErrorText(status, world_.systemText));
        outcome_.result = 2;
    }

    Settings& settings_;
    CommandWorld& world_;
    Request request_;
    CommandOutcome outcome_;
};

}  // namespace

CommandOutcome SettingsCommand(std::u16string_view text, Settings& settings, CommandWorld& world) {
    return Command(settings, world).Run(text);
}

}  // namespace reference
