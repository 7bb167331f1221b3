// The robustness run: a long random mix of keystrokes, clavonet commands
// and restarts against the shipped DLL, with the real registry and the real
// clipboard (sounds are only recorded). After every step it checks that the
// plug-in wrote nothing but its own texts, that results agree with messages,
// that the hotkey takes exactly the keystrokes it should, that a file name
// travels only with sound 30, and that what was saved loads back the same.
//
// CLAVONET_ROBUSTNESS_SEED     the seed (decimal), default 20240613
// CLAVONET_ROBUSTNESS_STEPS    the number of steps, default 20000
// CLAVONET_ROBUSTNESS_SECONDS  the time limit, default 25; the run stops
//                              early, without failing, when it is reached
// A failure names the seed and the step; the same seed with at least that
// many steps replays it. A crash names them too, then ends the program.
#include "reference/command.h"
#include "reference/keys.h"
#include "reference/texts.h"
#include "tests/support/ascii_case.h"
#include "tests/support/clipboard.h"
#include "tests/support/expected_texts.h"
#include "tests/support/host_answers.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/plugin_output.h"
#include "tests/support/registry_store.h"
#include "tests/support/robustness_inputs.h"
#include "tests/support/run_parameters.h"
#include "tests/support/source_files.h"
#include "tests/support/utf16.h"
#include "tests/support/watched_calls.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// ---- Run parameters -----------------------------------------------------

struct RunParameters {
    uint64_t seed = 20240613;
    long steps = 20000;
    unsigned seconds = 25;
    std::string error;  // about a variable that is set to anything but a number
};

// Each variable overrides its field's default only when ReadEnvironmentNumber yields a value, so
// an unset variable keeps the default. Only the first non-empty error is kept. A later variable
// that reads fine cannot clear it, and a second bad variable does not replace the first message.
RunParameters ReadParameters() {
    RunParameters parameters;
    const auto read = [&](const char* name, auto& into) {
        const EnvironmentNumber number = ReadEnvironmentNumber(name);
        // The number is cast to the field's own type, so one lambda fills the 64-bit seed, the
        // long step count and the unsigned seconds.
        if (number.value) into = static_cast<std::remove_reference_t<decltype(into)>>(*number.value);
        if (parameters.error.empty()) parameters.error = number.error;
    };
    read("CLAVONET_ROBUSTNESS_SEED", parameters.seed);
    read("CLAVONET_ROBUSTNESS_STEPS", parameters.steps);
    read("CLAVONET_ROBUSTNESS_SECONDS", parameters.seconds);
    return parameters;
}

// ---- The step being run, for failure messages and the crash report -------

struct StepRecord {
    // Stays -1 until Go numbers the first step, so a crash inside Start is described as step -1 of
    // kind "start".
    long number = -1;
    std::string kind;
    // Filled only for keystroke steps. Describe reads it only when kind is "keystroke", and reads
    // nullArguments and arguments only when kind is "command".
    Keystroke keystroke;
    bool nullArguments = false;
    std::wstring arguments;
    // Extra context set by RefuseSaves, Restart and ChangeBatchState. Describe prints it on its
    // own line when it is not empty.
    std::string note;
};

std::string Describe(uint64_t seed, const StepRecord& step) {
    std::ostringstream text;
    text << "seed " << seed << ", step " << step.number << " (" << step.kind << ")";
    if (step.kind == "keystroke") {
        const Keystroke& k = step.keystroke;
        char code[32];
        // The key code is printed both in hex and in decimal, so it can be matched against either
        // form of the key tables.
        std::snprintf(code, sizeof code, "0x%X", static_cast<unsigned>(k.code));
        text << "\n  key code " << code << " (" << k.code << "), held Shift/Ctrl/Alt bits " << k.held << "\n  key name "
             << (k.hasName ? "\"" + Visible(k.name) + "\"" : std::string("(null pointer)")) << "\n  command line ("
             << k.line.size() << " units) \"" << Visible(k.line) << "\"";
    } else if (step.kind == "command") {
        if (step.nullArguments) {
            text << "\n  clavonet with a null argument pointer";
        } else {
            text << "\n  clavonet (" << step.arguments.size() << " units) \"" << Visible(step.arguments) << "\"";
        }
    }
    if (!step.note.empty()) text << "\n  " << step.note;
    // Steps are numbered from 0, so replaying step N needs N + 1 steps. For example, a failure at
    // step 41 prints CLAVONET_ROBUSTNESS_STEPS=42.
    text << "\n  replay: CLAVONET_ROBUSTNESS_SEED=" << seed << " CLAVONET_ROBUSTNESS_STEPS=" << step.number + 1;
    return text.str();
}

// These are globals because an unhandled-exception filter receives no context of its own. Go sets
// both before Start and clears CrashStep before it returns.
uint64_t CrashSeed = 0;
const StepRecord* CrashStep = nullptr;

// Names the step that crashed; the process then ends with the exception.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
    // GetModuleHandleExA with FROM_ADDRESS finds the module holding the faulting address without
    // adding a reference. The printed offset is relative to that module's base. When no module is
    // found, module stays null, the name stays "an unknown module", and the offset is the raw
    // address.
    void* const address = exception->ExceptionRecord->ExceptionAddress;
    HMODULE module = nullptr;
    char name[MAX_PATH] = "an unknown module";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<const char*>(address), &module)) {
        GetModuleFileNameA(module, name, MAX_PATH);
    }
    std::fprintf(
        stderr, "\nThe robustness run crashed: exception 0x%08lX in %s at +0x%llX, %s\n",
        static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode), name,
        static_cast<unsigned long long>(static_cast<const char*>(address) - reinterpret_cast<const char*>(module)),
        CrashStep ? Describe(CrashSeed, *CrashStep).c_str() : "before the first step");
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

// ---- Sounds as the report shows them and as they are played ---------------

struct SystemAlias {
    // Maps success-sound codes 10 to 17 to the alias ids CheckSuccessSound expects as the sound
    // argument with SND_ALIAS_ID. A code missing from the table is looked up as alias 0.
    int32_t code;
    DWORD alias;
};
const SystemAlias SystemAliases[] = {
    {10, 0x2A53}, {11, 0x3F53}, {12, 0x4853}, {13, 0x4553}, {14, 0x5353}, {15, 0x5753}, {16, 0x2153}, {17, 0x4453},
};

// The full path of a file as the stand-in host gives it: the long form of
// each component, except for a path too long for Wine's GetLongPathNameW.
std::wstring TrueName(const std::wstring& path) {
    // 32768 wide characters is the buffer size for both calls. A length of 0 (failure), or one
    // that does not fit, gives an empty string. Paths of MAX_PATH or more keep the full form.
    // Shorter ones take the long form when GetLongPathNameW succeeds, and otherwise the full form.
    std::vector<wchar_t> full(32768);
    const DWORD length = GetFullPathNameW(path.c_str(), 32768, full.data(), nullptr);
    if (length == 0 || length >= 32768) return L"";
    if (length >= MAX_PATH) return full.data();
    std::vector<wchar_t> exact(32768);
    const DWORD exactLength = GetLongPathNameW(full.data(), exact.data(), 32768);
    return (exactLength > 0 && exactLength < 32768) ? exact.data() : full.data();
}

// ---- The settings as the run knows them ----------------------------------

using Settings = reference::Settings;

// The report's values for settings under the key tables of a generation.
ReportValues Shown(const Settings& settings, bool current) {
    // Converts settings into the three texts a report prints under the table chosen by current.
    // ReportText builds expected output from this form, and Understand reads it back.
    return {Wide(reference::FormatHotkeyName(settings.hotkey, current).text),
            Wide(reference::SoundLabel(settings.successSound, settings.successFile)),
            Wide(reference::SoundLabel(settings.failureSound, settings.failureFile))};
}

// What is stored under one registry root, as far as the run knows.
struct SavedSet {
    // Absent means nothing is saved. Known means the root holds exactly settings. Unknown means a
    // save was refused part-way, so the root holds a mix the run cannot predict.
    enum State { Absent, Known, Unknown } state = Absent;
    Settings settings;
};

// The last path component holds exactly one dot and ends in ".wav".
bool EndsLikeAWav(const std::wstring& path) {
    // Worked cases: "C:\x\my.ding.wav" gives the name "my.ding.wav", whose first dot starts
    // ".ding.wav", so the result is false. "Tone.WAV" gives ".WAV", which matches ignoring case,
    // so the result is true. A name with no dot is false.
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find(L'.');
    return dot != std::wstring::npos && SameIgnoringAsciiCase(name.substr(dot), L".wav");
}

// ---- Registry writes made to fail ----------------------------------------

enum Refusal { NoRefusal, RefuseKey, RefuseHotkeyValue };
// The status both refusing replacements return. RefuseSaves picks it per step, and CheckResult
// compares the save-error detail with the system text for it.
LSTATUS RefusedStatus = ERROR_ACCESS_DENIED;
// The original RegSetValueExW, taken from the import hook, so RefuseTheHotkey can let every other
// value through.
decltype(&RegSetValueExW) PassedSetValue = nullptr;

// Replaces the plug-in's import of RegCreateKeyExW. It opens nothing and returns RefusedStatus, so
// the save fails before any value is written and the registry keeps its previous content.
LSTATUS WINAPI RefuseToCreate(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD) {
    return RefusedStatus;
}

// Refuses only the value named HotkeyValue and passes other values on. A save can therefore leave
// new sound values beside an old hotkey, which is why FollowReport marks that root Unknown.
LSTATUS WINAPI RefuseTheHotkey(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    if (lstrcmpW(name, HotkeyValue) == 0) return RefusedStatus;
    return PassedSetValue(key, name, reserved, type, data, size);
}

// The line a failed save shows for a status: the system's text on one
// line without trailing blanks, or the number when the system has none.
// ---- The run ----------------------------------------------------------------

struct Tally {
    long steps = 0;
    long keystrokes = 0;
    long taken = 0;
    long commands = 0;
    // Indexed by the command result 0, 1 or 2, and counted in CheckResult. Any other result is a
    // failure and is not counted.
    long results[3] = {};
    long overflows = 0;
    long lists = 0;
    long helps = 0;
    long savedUser = 0;
    long savedMachine = 0;
    long restarts = 0;
    long takenByName = 0;
    // Counts planned commands whose result and both streams were predicted exactly by the
    // reference model.
    long foreseen = 0;
    long fileSounds = 0;
    // Counts each error message text. The test prints these in the map's key order after the run.
    std::map<std::wstring, long> messages;
};

// RandomCommand and TidyCommand both use RandomArguments, the second with its tidy flag set.
// PlannedCommand uses RandomPlannedArguments and, when possible, gets an exact expectation from
// Foresee.
enum CommandKind { RandomCommand, TidyCommand, PlannedCommand };

// Drives one run. It mirrors the plug-in's settings in settings_ and the registry's content in
// user_ and machine_, updating these only from output it has checked. Each step records problems
// through Fail, and Go stops at the first step that has any.
class Run {
public:
    // dice_ is seeded from the run's seed, so the same seed replays the same choices. watched_
    // counts calls made from the shipped module.
    Run(const RunParameters& parameters, const SoundFiles& files)
        : parameters_(parameters), files_(files), dice_(parameters.seed), watched_(Shipped().module) {}

    // Runs the steps; returns the description of the first failing step,
    // empty when every step passed.
    std::string Go();
    const Tally& tally() const { return tally_; }

private:
    // Problems are collected rather than thrown, so one step can report several of them together.
    void Fail(const std::string& problem) { problems_.push_back(problem); }
    void Expect(bool condition, const std::string& problem) {
        if (!condition) Fail(problem);
    }
    void ExpectText(const std::wstring& expected, const std::wstring& actual, const std::string& what) {
        if (expected != actual) {
            Fail(what + ":\n    expected \"" + Visible(expected) + "\"\n    actual   \"" + Visible(actual) + "\"");
        }
    }

    void Start();
    void PressKey();
    // looksAtModifiers says whether the handler should query the modifier keys. taken says whether
    // it must claim the keystroke.
    struct KeystrokeFate {
        bool looksAtModifiers = true;
        bool taken = false;
    };
    KeystrokeFate Foresee(const Keystroke& k) const;
    void RunCommand(int kind);
    Refusal RefuseSaves(std::optional<ImportHook>& refusing);
    // The captured output of channels 1, 2 and 0, in that order, as RunCommand reads them.
    struct Streams {
        std::wstring out;
        std::wstring err;
        std::wstring both;  // both in the order written
    };
    void CheckResult(int result, const Streams& streams, const CommandOutput& output, const CommandErrors& errors,
                     Refusal refusal);
    void FollowReport(const CommandOutput& output, const CommandErrors& errors, Refusal refusal);
    // The exact result and stream texts the reference model predicts for a planned command.
    struct Expectation {
        int result = 0;
        std::wstring out;
        std::wstring err;
    };
    std::optional<Expectation> Foresee(const PlannedArguments& planned);
    void CheckBareReport();
    void Restart();
    void ChangeBatchState();

    int Command(const std::wstring& arguments);
    std::optional<Settings> Understand(const ReportValues& shown);
    void CheckErrorMessage(const CommandErrors& errors);
    void CheckSaved(HKEY root, const char* label);
    void CheckSuccessSound(const CallCounts& calls, int honks);
    // Unsure means a root whose content the run does not know comes first, so no source can be
    // predicted.
    enum class Restore { User, Machine, Neither, Unsure };
    Restore PredictRestore() const;
    std::optional<Settings> Predicted(Restore restore) const;

    RunParameters parameters_;
    // Held by reference, so the SoundFiles must outlive the Run. RunThread takes it from the test,
    // which waits for the thread.
    const SoundFiles& files_;
    Dice dice_;
    WatchedCalls watched_;
    StepRecord step_;
    std::vector<std::string> problems_;
    Tally tally_;

    // Whether the current key table is in force. Start sets _4ver to "30", which Restart's table
    // also treats as current. Restart changes this field.
    bool current_ = true;
    // The settings the run believes are in force. It begins as the defaults and is replaced only
    // from a checked report or a restart prediction.
    Settings settings_;
    SavedSet user_;
    SavedSet machine_;
    // The text error messages must start with. It depends on the batch state and is updated by
    // ChangeBatchState.
    std::wstring prefix_ = ErrorPrefix();
};

std::string Run::Go() {
    CrashSeed = parameters_.seed;
    CrashStep = &step_;
    const ULONGLONG started = GetTickCount64();
    Start();
    for (long number = 0; number < parameters_.steps; ++number) {
        // The time limit is checked only between steps, so no step is cut short. Multiplying by
        // 1000ULL keeps the product in 64 bits.
        if (GetTickCount64() - started > parameters_.seconds * 1000ULL) break;
        // Reset so fields of the previous step do not leak into this step's description.
        step_ = StepRecord{};
        step_.number = number;
        // The thresholds on Below(100) weight the steps: 50 keystrokes, 20 random commands, 8
        // tidy, 12 planned, 5 bare reports, 3 restarts and 2 batch-state changes.
        const int kind = dice_.Below(100);
        if (kind < 50) {
            PressKey();
        } else if (kind < 70) {
            RunCommand(RandomCommand);
        } else if (kind < 78) {
            RunCommand(TidyCommand);
        } else if (kind < 90) {
            RunCommand(PlannedCommand);
        } else if (kind < 95) {
            CheckBareReport();
        } else if (kind < 98) {
            Restart();
        } else {
            ChangeBatchState();
        }
        ++tally_.steps;
        if (!problems_.empty()) {
            std::string text = Describe(parameters_.seed, step_);
            for (const std::string& problem : problems_) text += "\n  - " + problem;
            // Cleared because step_ lives only as long as this Run, so the crash filter must not
            // use it once Go returns.
            CrashStep = nullptr;
            return text;
        }
    }
    CrashStep = nullptr;
    return {};
}

void Run::Start() {
    step_.kind = "start";
    StandinResetVariables();
    // Set before InitializePlugin, which reads these variables. noloadmsg silences the load line
    // and is then removed, so later restarts decide it themselves.
    StandinSetVariable(L"_4ver", L"30");
    StandinSetVariable(L"noloadmsg", L"1");
    Shipped().InitializePlugin();
    StandinSetVariable(L"noloadmsg", nullptr);
    // Cleared so the first step sees only its own output.
    StandinClearCapturedOutput();
}

std::optional<Settings> Run::Understand(const ReportValues& shown) {
    Settings settings;
    // The hotkey name is read back under the table in force. A name that table lacks is a failure,
    // not a guess.
    const std::optional<int32_t> hotkey = reference::CodeOfDisplayName(Utf16(shown.hotkey), current_);
    if (!hotkey) {
        Fail("the report shows the hotkey \"" + Visible(shown.hotkey) + "\", which is no name of the " +
             (current_ ? "current" : "legacy") + " key table");
        return std::nullopt;
    }
    settings.hotkey = *hotkey;
    const auto sound = [&](const std::wstring& label, int32_t& code, std::u16string& file) {
        // A report shows a code by its first name only.
        const std::optional<int32_t> named = reference::SoundOfName(Utf16(label));
        // A label that SoundOfName accepts but that is not the code's first name fails this test
        // and falls through to the file check.
        if (named && Wide(reference::SoundName(*named)) == label) {
            code = *named;
            return true;
        }
        // files_.wavs holds the true names of the accepted files. A match means code 30, with the
        // label itself as the file name.
        for (const std::wstring& wav : files_.wavs) {
            if (label == wav) {
                code = 30;
                file = Utf16(label);
                return true;
            }
        }
        Fail("the report shows the sound \"" + Visible(label) +
             "\", which is no sound name and no .wav file of the run");
        return false;
    };
    if (!sound(shown.success, settings.successSound, settings.successFile)) return std::nullopt;
    if (!sound(shown.failure, settings.failureSound, settings.failureFile)) return std::nullopt;
    return settings;
}

// The root /R and start-up take their settings from: the first whose set
// is complete and whose hotkey the key table in force holds.
Run::Restore Run::PredictRestore() const {
    // HKCU is checked before HKLM. An Unknown root met first stops with Unsure. A Known set wins
    // when its hotkey is 0 or valid in the table in force. An Absent set, or one with an invalid
    // hotkey, is skipped.
    for (const SavedSet* saved : {&user_, &machine_}) {
        if (saved->state == SavedSet::Unknown) return Restore::Unsure;
        if (saved->state == SavedSet::Known &&
            (saved->settings.hotkey == 0 || reference::IsValidHotkey(saved->settings.hotkey, current_))) {
            return saved == &user_ ? Restore::User : Restore::Machine;
        }
    }
    return Restore::Neither;
}

// Neither yields the default Settings. Unsure yields nullopt, so callers fall back to checks that
// need no exact values.
std::optional<Settings> Run::Predicted(Restore restore) const {
    switch (restore) {
    case Restore::User: return user_.settings;
    case Restore::Machine: return machine_.settings;
    case Restore::Neither: return Settings{};
    default: return std::nullopt;
    }
}

// honks is the change in StandinHonkCount over the keystroke. Code 0 must stay silent, and 29 must
// honk once without PlaySoundW. Every other code needs exactly one PlaySoundW call and no honk.
void Run::CheckSuccessSound(const CallCounts& calls, int honks) {
    const int32_t code = settings_.successSound;
    if (code == 0 || code == 29) {
        Expect(calls.sounds.empty(), "sound code " + std::to_string(code) + " must not call PlaySoundW");
        Expect(honks == (code == 29 ? 1 : 0),
               "sound code " + std::to_string(code) + " gave " + std::to_string(honks) + " honks");
        return;
    }
    Expect(honks == 0, "a honk for sound code " + std::to_string(code));
    if (calls.sounds.size() != 1) {
        Fail("a taken keystroke made " + std::to_string(calls.sounds.size()) + " PlaySoundW calls for sound code " +
             std::to_string(code));
        return;
    }
    const PlaySoundCall& sound = calls.sounds[0];
    if (code == 1) {
        Expect(sound.sound == MAKEINTRESOURCEW(101) && sound.module == Shipped().module &&
                   sound.flags == (SND_RESOURCE | SND_ASYNC),
               "the built-in sound was not played from the plug-in's resource 101");
    } else if (code == 30) {
        Expect(sound.module == nullptr && sound.flags == (SND_FILENAME | SND_ASYNC) && sound.sound &&
                   std::wstring(sound.sound) == Wide(settings_.successFile),
               "the success file was not played by its name");
    } else {
        // The table is scanned in full, so a code that is not listed keeps alias 0, and the
        // comparison expects a null sound pointer.
        DWORD alias = 0;
        for (const SystemAlias& row : SystemAliases) {
            if (row.code == code) alias = row.alias;
        }
        Expect(sound.sound == reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(alias)) &&
                   sound.module == nullptr && sound.flags == (SND_ALIAS_ID | SND_ASYNC),
               "system sound " + std::to_string(code) + " was not played by its alias");
    }
}

// What the handler must do with a keystroke, worked out from the tables.
Run::KeystrokeFate Run::Foresee(const Keystroke& k) const {
    KeystrokeFate fate;
    int32_t code = k.code;
    // A key code of 0 means the keystroke carries only a name. Only under the current table, with
    // a name present, is it parsed. A parse result of 0 means the handler must not look at
    // modifiers and never takes the keystroke.
    if (code == 0) {
        code = (current_ && k.hasName) ? reference::ParseHotkeyName(Utf16(k.name), current_) : 0;
        fate.looksAtModifiers = code != 0;
    }
    if (fate.looksAtModifiers) {
        // Indexed by the held bits 0 to 7. For example, held 3 with code 0x41 gives 0x20041, which
        // is compared with the hotkey. Held 7 adds 0x60000 under the current table and nothing
        // under the legacy one. Values 0, 1, 2, 4 and 5 add nothing.
        const int32_t bits[8] = {0, 0, 0, 0x20000, 0, 0, 0x40000, current_ ? 0x60000 : 0};
        fate.taken = (code | bits[k.held]) == settings_.hotkey;
    }
    return fate;
}

void Run::PressKey() {
    step_.kind = "keystroke";
    // Given the hotkey and table in force, so keystrokes can be aimed at the hotkey often enough
    // to exercise taking.
    step_.keystroke = RandomKeystroke(dice_, settings_.hotkey, current_);
    const Keystroke& k = step_.keystroke;
    ++tally_.keystrokes;
    const auto [looksAtModifiers, taken] = Foresee(k);

    // The host's buffers, each with a guard after its terminator.
    const wchar_t guard = 0xFDFD;
    std::vector<wchar_t> line(k.line.begin(), k.line.end());
    // A terminator plus two guard units. The whole vector is compared after the call, so any write
    // past the terminator or into the text shows up.
    line.insert(line.end(), {0, guard, guard});
    std::vector<wchar_t> name(k.name.begin(), k.name.end());
    name.insert(name.end(), {0, guard, guard});
    const std::vector<wchar_t> lineBefore = line;
    std::vector<wchar_t> nameAfter = name;
    // A taken keystroke under the current table with a name may only set the name's first unit to
    // 0. The rest, guards included, must stay as they were.
    if (taken && current_ && k.hasName) nameAfter[0] = 0;

    KeyEventRecord record{};
    // The 0xA5 fill covers padding and fields the run does not set, so the later memcmp catches a
    // write to any of them.
    std::memset(&record, 0xA5, sizeof record);
    record.keyCode = k.code;
    record.commandLine = line.data();
    record.keyName = k.hasName ? name.data() : nullptr;
    KeyEventRecord expected = record;
    // The copy was taken before the call, so expected differs from the record only in the key
    // code, which must become 0 when the keystroke is taken.
    if (taken) expected.keyCode = 0;

    // The step number makes the sentinel differ from any earlier command line. A handler that
    // skipped the copy would leave the sentinel in place and fail the clipboard check.
    const std::wstring sentinel = L"clipboard before step " + std::to_wstring(step_.number);
    if (taken && !k.line.empty()) PutOnClipboard(sentinel);
    // Counts are reset and the modifiers held only around the call. hold(0) afterwards keeps them
    // from leaking into later steps.
    watched_.counts() = CallCounts{};
    watched_.hold(k.held);
    // The honk counter is read before the call, so the difference afterwards counts only this
    // keystroke's honks.
    const int honks = StandinHonkCount();
    StandinClearCapturedOutput();

    const int result = Shipped().key(&record);

    watched_.hold(0);
    const CallCounts calls = watched_.counts();
    const int honked = StandinHonkCount() - honks;
    Expect(result == 0, "key returned " + std::to_string(result));
    ExpectText(L"", StandinCapturedOutput(0), "a keystroke wrote output");
    Expect(record.keyCode == expected.keyCode,
           std::string(taken ? "the hotkey was not taken" : "a keystroke that is not the hotkey was taken") +
               ": key code after the call " + std::to_string(record.keyCode) + ", hotkey in force " +
               std::to_string(settings_.hotkey));
    KeyEventRecord others = record;
    // The key code is overwritten with the expected one, so memcmp compares every other byte of
    // the record.
    others.keyCode = expected.keyCode;
    Expect(std::memcmp(&others, &expected, sizeof others) == 0,
           "the handler changed a field of the key-event record other than the key code");
    Expect(line == lineBefore, "the handler changed the command-line buffer");
    Expect(name == nameAfter, taken && current_ && k.hasName ? "the key name was not emptied, or more was changed"
                                                             : "the key-name buffer was changed");
    // A handler that looks at modifiers must query the key state exactly three times. One that
    // does not must not query it at all.
    Expect(calls.keyState == (looksAtModifiers ? 3 : 0),
           "GetAsyncKeyState was called " + std::to_string(calls.keyState) + " times");
    if (taken) ++tally_.taken;
    if (taken && k.code == 0) ++tally_.takenByName;
    // The clipboard is checked only for a taken keystroke with a non-empty line. A taken empty
    // line falls to the else branch and must touch neither the clipboard nor the speaker.
    if (taken && !k.line.empty()) {
        const std::optional<std::wstring> clipboard = ReadClipboardText();
        if (clipboard != k.line) {
            // Truncated to 300 characters, so a long line keeps the message readable.
            Fail("the clipboard holds \"" + Visible(clipboard.value_or(L"(no text)")).substr(0, 300) +
                 "\" instead of the command line");
        }
        // One allocation and no free: memory given to SetClipboardData belongs to the clipboard
        // and must not be freed by the caller.
        Expect(calls.globalAlloc == 1 && calls.freed.empty(), "the copy's memory was not handed to the clipboard");
        CheckSuccessSound(calls, honked);
    } else {
        Expect(calls.globalAlloc == 0 && calls.openClipboard == 0, "the clipboard was touched");
        Expect(calls.sounds.empty() && honked == 0, "a sound played for a keystroke that copied nothing");
    }
}

// Used for the run's own /R and bare reports. The caller reads all output through
// StandinCapturedOutput(0).
int Run::Command(const std::wstring& arguments) {
    std::vector<wchar_t> text(arguments.begin(), arguments.end());
    text.push_back(0);
    StandinClearCapturedOutput();
    return Shipped().clavonet(text.data());
}

// Cross-checks each recognized message against the text it quotes. Messages not named here pass
// unchecked.
void Run::CheckErrorMessage(const CommandErrors& errors) {
    const std::wstring& quoted = errors.quoted;
    const std::wstring& message = errors.message;
    if (errors.kind == CommandErrors::QuotedArgument) {
        Expect(!HasAsciiLowerCase(quoted), "the quoted argument is not upper-cased");
        if (message == L"Unknown option") Expect(!quoted.empty() && quoted[0] == L'/', "an unknown option without '/'");
        if (message == L"Syntax error") Expect(quoted.empty() || quoted[0] != L'/', "a syntax error for an option");
        if (message == L"Unknown key name" || message == L"Invalid hotkey" || message == L"Key not allowed") {
            Expect(quoted.rfind(L"/K", 0) == 0, "a hotkey message that does not quote a /K argument");
        }
        if (message == L"Unknown sound") Expect(quoted.find(L'.') == std::wstring::npos, "an unknown sound with a dot");
        if (message == L"Wildcards not allowed") {
            Expect(quoted.find(L'.') != std::wstring::npos && quoted.find_first_of(L"*?") != std::wstring::npos,
                   "a wildcard message for a text without a dot and a wildcard");
        }
    } else if (errors.kind == CommandErrors::QuotedTrueName) {
        if (message == L"Only .WAV files are supported") {
            // The .wav refusal must not be given for a name that ends like a wav and is under 1024
            // characters, so long names need the other message.
            Expect(!EndsLikeAWav(quoted) && quoted.size() < 1024, "a .wav file refused as not a .wav file");
        }
        // Matched with its trailing space. A name is too long only at 1024 characters or more, the
        // limit being 1023.
        if (message == L"Filename too long (1023 characters max) ") {
            Expect(quoted.size() >= 1024, "a file name of fewer than 1024 characters refused as too long");
        }
    }
}

void Run::CheckSaved(HKEY root, const char* label) {
    const std::string where = std::string(" under ") + label;
    const StoredValue hotkey = ReadValue(root, HotkeyValue);
    // Each DWORD must be exactly 4 bytes and equal the value in the report just checked, which
    // settings_ now holds.
    Expect(hotkey.present && hotkey.type == REG_DWORD && hotkey.data.size() == 4 && hotkey.number() == settings_.hotkey,
           "\"Copy hotkey\" does not hold the reported hotkey" + where);
    const struct {
        const wchar_t* soundName;
        const wchar_t* fileName;
        int32_t code;
        std::wstring file;
    } sounds[] = {
        {SuccessSoundValue, SuccessFileValue, settings_.successSound, Wide(settings_.successFile)},
        {FailureSoundValue, FailureFileValue, settings_.failureSound, Wide(settings_.failureFile)},
    };
    for (const auto& sound : sounds) {
        const StoredValue code = ReadValue(root, sound.soundName);
        const StoredValue file = ReadValue(root, sound.fileName);
        const std::string name = Visible(sound.soundName);
        Expect(code.present && code.type == REG_DWORD && code.data.size() == 4 && code.number() == sound.code,
               "\"" + name + "\" does not hold the reported sound" + where);
        // A file value must exist exactly when the stored code is 30. The check uses the stored
        // code, not the reported one.
        Expect(file.present == (code.number() == 30), "\"" + Visible(sound.fileName) + "\" is " +
                                                          (file.present ? "present" : "absent") + " with sound " +
                                                          std::to_string(code.number()) + where);
        if (file.present) {
            // text() includes the stored terminator, so the value must be saved with its
            // terminating null.
            Expect(file.type == REG_SZ && file.text() == sound.file + L'\0',
                   "\"" + Visible(sound.fileName) + "\" is not the reported file with its terminator" + where);
        }
    }
}

// What a planned command must do, from the reference's model of the command
// on the stand-in host and the registry as the run knows it; nullopt when
// it restores from a registry root whose content the run does not know.
std::optional<Run::Expectation> Run::Foresee(const PlannedArguments& planned) {
    // /R is matched whole and ignoring ASCII case. Only a restoring command depends on registry
    // content, so Unsure cancels the prediction only for those.
    const bool restores = std::any_of(planned.arguments.begin(), planned.arguments.end(),
                                      [](const std::wstring& argument) { return AsciiUpper(argument) == L"/R"; });
    if (restores && PredictRestore() == Restore::Unsure) return std::nullopt;
    const auto key = [](const SavedSet& saved) {
        // An Absent or Unknown root is modelled as an empty key.
        return saved.state == SavedSet::Known ? reference::SavedKey(saved.settings) : reference::RegistryKey{};
    };
    reference::RegistryKey user = key(user_);
    reference::RegistryKey machine = key(machine_);
    // The model is given the table in force, the host's sound behaviour under the current error
    // prefix, both registry keys, and SystemText for save-error lines.
    reference::CommandWorld world{current_, StandinSoundHost(prefix_), &user, &machine, SystemText};
    // A copy, so the model changes nothing here. The run's settings_ follow only from the report
    // checked in FollowReport.
    Settings settings = settings_;
    const reference::CommandOutcome outcome = reference::SettingsCommand(Utf16(planned.text), settings, world);
    return Expectation{outcome.result, Wide(outcome.output), Wide(outcome.errors)};
}

void Run::RunCommand(int kind) {
    step_.kind = "command";
    ++tally_.commands;
    if (kind == RandomCommand && dice_.Chance(1)) {
        step_.nullArguments = true;
        StandinClearCapturedOutput();
        // A null argument pointer must give result 1 and write nothing.
        const int result = Shipped().clavonet(nullptr);
        Expect(result == 1, "a null argument pointer gave result " + std::to_string(result));
        ExpectText(L"", StandinCapturedOutput(0), "a null argument pointer wrote output");
        return;
    }
    std::optional<Expectation> expectation;
    if (kind == PlannedCommand) {
        const PlannedArguments planned = RandomPlannedArguments(dice_, files_);
        step_.arguments = planned.text;
        expectation = Foresee(planned);
    } else {
        step_.arguments = RandomArguments(dice_, files_, kind == TidyCommand);
    }
    // Now and then the registry refuses a save.
    Refusal refusal = NoRefusal;
    std::optional<ImportHook> refusing;
    // Planned commands are never refused, so the registry stays as Foresee modelled it.
    if (kind != PlannedCommand && dice_.Chance(8)) refusal = RefuseSaves(refusing);
    std::vector<wchar_t> text(step_.arguments.begin(), step_.arguments.end());
    // A terminator and one guard unit. Comparing with before after the call catches any write into
    // the host's text.
    text.insert(text.end(), {0, 0xFDFD});
    const std::vector<wchar_t> before = text;
    StandinClearCapturedOutput();
    const int result = Shipped().clavonet(text.data());
    // The hook is removed right after the call, so the /R in FollowReport and all later steps use
    // the real registry functions.
    refusing.reset();
    const Streams streams{StandinCapturedOutput(1), StandinCapturedOutput(2), StandinCapturedOutput(0)};
    const auto& [out, err, both] = streams;
    Expect(text == before, "the command changed the host's argument text");
    if (expectation) {
        ++tally_.foreseen;
        Expect(result == expectation->result,
               "result " + std::to_string(result) + " instead of " + std::to_string(expectation->result));
        ExpectText(expectation->out, out, "standard output");
        ExpectText(expectation->err, err, "standard error");
    }

    // Given the current table's hotkey list, so list output is recognized as the plug-in's own
    // text.
    const CommandOutput output = ReadCommandOutput(out, Wide(reference::HotkeyList(current_)));
    const CommandErrors errors = ReadCommandErrors(err, prefix_);
    if (output.kind == CommandOutput::Unrecognized) {
        Fail("standard output is not made of the plug-in's texts: \"" + Visible(out) + "\"");
    }
    if (errors.kind == CommandErrors::Unrecognized) {
        Fail("standard error is not one message of the plug-in: \"" + Visible(err) + "\"");
    }
    // Later checks rely on parsed streams and consistent state, so they are skipped once any
    // problem is recorded.
    if (!problems_.empty()) return;
    CheckErrorMessage(errors);
    if (!errors.message.empty()) ++tally_.messages[errors.message];
    CheckResult(result, streams, output, errors, refusal);
    // Only a report changes what the run knows about settings and the registry.
    if (output.kind != CommandOutput::Report || !problems_.empty()) return;
    FollowReport(output, errors, refusal);
}

// Makes the registry refuse to create the settings key, or to set the
// hotkey value, with a status picked at random.
Refusal Run::RefuseSaves(std::optional<ImportHook>& refusing) {
    // Besides two common error codes, the list holds negative and out-of-range values, so the
    // failed-save line is also checked for statuses outside the usual ones.
    static const std::vector<LSTATUS> statuses = {ERROR_ACCESS_DENIED, ERROR_WRITE_FAULT, -1, -5, 0x2000FFFF};
    RefusedStatus = dice_.Pick(statuses);
    const Refusal refusal = dice_.Chance(50) ? RefuseKey : RefuseHotkeyValue;
    if (refusal == RefuseKey) {
        refusing.emplace(Shipped().module, "advapi32.dll", "RegCreateKeyExW", reinterpret_cast<void*>(&RefuseToCreate));
    } else {
        refusing.emplace(Shipped().module, "advapi32.dll", "RegSetValueExW", reinterpret_cast<void*>(&RefuseTheHotkey));
        // The original is stored before the plug-in runs, so RefuseTheHotkey can forward every
        // other value.
        PassedSetValue = refusing->originalAs<decltype(PassedSetValue)>();
    }
    // The note lets a replay show which write was refused and with what status.
    step_.note = std::string("the registry refuses ") +
                 (refusal == RefuseKey ? "to create the key" : "the hotkey value") + " with status " +
                 std::to_string(RefusedStatus);
    return refusal;
}

// The command's result against its output and messages, and the order in
// which both streams were written.
void Run::CheckResult(int result, const Streams& streams, const CommandOutput& output, const CommandErrors& errors,
                      Refusal refusal) {
    const auto& [out, err, both] = streams;
    const bool report = output.kind == CommandOutput::Report;
    switch (result) {
    case 0:
        ++tally_.results[0];
        // Result 0 may carry only the overflow message, never a usage, value or save error.
        Expect(errors.kind == CommandErrors::Nothing || errors.kind == CommandErrors::Overflow,
               "result 0 with an error message");
        Expect(output.kind != CommandOutput::Nothing, "result 0 without output");
        Expect(!report || output.save != CommandOutput::SaveFailed, "result 0 after a failed save");
        if (errors.kind == CommandErrors::Overflow) {
            ++tally_.overflows;
            // err + out must equal both, so the message was written entirely before the report.
            // For example, err "X" and out "Y" require both to be "XY".
            ExpectText(err + out, both, "the overflow message must come before the report");
            // After an overflow, the report must show settings_ unchanged, since no option was
            // applied.
            ExpectText(ReportText(Shown(settings_, current_)), out, "after an overflow no option applies");
        } else {
            // out equal to both means nothing at all reached standard error.
            ExpectText(out, both, "result 0 wrote to standard error");
        }
        if (output.kind == CommandOutput::List) ++tally_.lists;
        if (output.kind == CommandOutput::Help || output.kind == CommandOutput::HelpWithVersion) ++tally_.helps;
        break;
    case 1:
        ++tally_.results[1];
        Expect(output.kind == CommandOutput::Nothing, "result 1 with standard output");
        Expect(errors.kind == CommandErrors::QuotedArgument || errors.kind == CommandErrors::QuotedTrueName ||
                   errors.kind == CommandErrors::Plain,
               "result 1 without a usage or value message");
        ExpectText(err, both, "result 1 wrote to standard output");
        break;
    case 2:
        ++tally_.results[2];
        Expect(errors.kind == CommandErrors::SaveFailed, "result 2 without the two save-error lines");
        Expect(report && output.save == CommandOutput::SaveFailed, "result 2 without the report and a line end");
        // out + err must equal both, so the report was written in full before the save error.
        ExpectText(out + err, both, "the save error must come after the report");
        Expect(refusal != NoRefusal, "a save failed although the registry refused nothing");
        // The detail line must match the text expected for the status the refusing hook returned.
        ExpectText(ExpectedSystemText(RefusedStatus), errors.detail, "the system's text for the refused save");
        break;
    default: Fail("the command returned " + std::to_string(result));
    }
}

// A report: where /R restored from, the settings now in force, and what a
// save left in the registry.
void Run::FollowReport(const CommandOutput& output, const CommandErrors& errors, Refusal refusal) {
    if (output.restore == CommandOutput::RestoredUser || output.restore == CommandOutput::RestoredMachine ||
        output.restore == CommandOutput::NotFound) {
        // Predicted from user_ and machine_ as they stood before this command's save is recorded
        // below.
        const Restore predicted = PredictRestore();
        const Restore said = output.restore == CommandOutput::RestoredUser      ? Restore::User
                             : output.restore == CommandOutput::RestoredMachine ? Restore::Machine
                                                                                : Restore::Neither;
        Expect(predicted == Restore::Unsure || predicted == said, "/R restored from the wrong place");
    }
    const std::optional<Settings> settings = Understand(output.report);
    // Understand has already recorded the failure. The settings stay as they were.
    if (!settings) return;
    settings_ = *settings;
    if (settings_.successSound == 30 || settings_.failureSound == 30) ++tally_.fileSounds;

    if (output.save == CommandOutput::SaveFailed) {
        // A refused key leaves the registry as it was; a refused value
        // leaves a mix of old and new values.
        if (refusal == RefuseHotkeyValue) (errors.quoted == L"HKCU" ? user_ : machine_).state = SavedSet::Unknown;
        return;
    }
    if (output.save == CommandOutput::NoSave) return;
    Expect(refusal == NoRefusal, "a save reported success although the registry refused it");

    // What was saved is in the registry and loads back the same.
    const bool user = output.save == CommandOutput::SavedUser;
    // Checked against the registry before user_ or machine_ records the save.
    CheckSaved(user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, user ? "HKCU" : "HKLM");
    (user ? user_ : machine_) = {SavedSet::Known, settings_};
    ++(user ? tally_.savedUser : tally_.savedMachine);
    // After an HKLM save, HKCU is emptied, because a restore looks at HKCU first. For example,
    // with HKCU holding hotkey A and HKLM just saved with B, the following /R would otherwise
    // restore A.
    if (!user) {
        DeleteSettingsKey(HKEY_CURRENT_USER);
        user_ = {};
    }
    // /R must succeed, name the saved root, and report the same settings.
    const int restored = Command(L"/R");
    Expect(restored == 0, "/R after a save returned " + std::to_string(restored));
    ExpectText(std::wstring(L"Settings restored from the registry (") + (user ? L"HKCU" : L"HKLM") + L").\r\n" +
                   ReportText(Shown(settings_, current_)),
               StandinCapturedOutput(0), "/R after a save");
}

void Run::CheckBareReport() {
    step_.kind = "report";
    // A bare clavonet must print just the report of the settings the run believes are in force.
    const int result = Command(L"");
    Expect(result == 0, "a bare clavonet returned " + std::to_string(result));
    ExpectText(ReportText(Shown(settings_, current_)), StandinCapturedOutput(0), "the settings in force");
}

void Run::Restart() {
    step_.kind = "restart";
    ++tally_.restarts;
    // clang-format off
    static const struct {
        const wchar_t* text;
        bool current;
    } versions[] = {
        {L"30", true}, {L"24", true}, {L"24.00", true}, {L"100", true}, {L" 25", true},
        {L"23", false}, {L"8", false}, {L"7", false},   {L"101", false}, {L"abc", false}, {L"", false},
    };
    // clang-format on
    const auto& version = versions[dice_.Below(static_cast<int>(std::size(versions)))];
    // Each of transient, pipe and noloadmsg alone makes the load line silent.
    const bool transient = dice_.Chance(15);
    const bool pipe = dice_.Chance(15);
    const bool quiet = dice_.Chance(30);
    StandinSetVariable(L"_4ver", version.text);
    StandinSetVariable(L"_transient", transient ? L"1" : L"0");
    StandinSetVariable(L"_pipe", pipe ? L"1" : L"0");
    StandinSetVariable(L"noloadmsg", quiet ? L"1" : nullptr);
    step_.note = "restart with %_4ver \"" + Visible(version.text) + "\"" + (transient ? ", transient" : "") +
                 (pipe ? ", in a pipe" : "") + (quiet ? ", noloadmsg set" : "");

    StandinClearCapturedOutput();
    Shipped().InitializePlugin();
    const std::wstring said = StandinCapturedOutput(0);
    // Reset after InitializePlugin, so later commands run neither transient nor in a pipe and
    // without noloadmsg.
    StandinSetVariable(L"_transient", L"0");
    StandinSetVariable(L"_pipe", L"0");
    StandinSetVariable(L"noloadmsg", nullptr);

    // Set before predicting, because PredictRestore checks hotkey validity against the new table.
    current_ = version.current;
    const std::optional<Settings> predicted = Predicted(PredictRestore());
    const bool announces = !transient && !pipe && !quiet;
    const auto loaded = [&](int32_t hotkey) {
        return Wide(reference::LoadedLine(reference::FormatHotkeyName(hotkey, current_).text));
    };
    if (!announces) {
        ExpectText(L"", said, "a start-up that must be silent");
    } else if (predicted) {
        ExpectText(loaded(predicted->hotkey), said, "the start-up line");
    } else {
        // With no prediction (Unsure), the load line only has to name hotkey 0 or some code of the
        // table in force.
        const std::vector<int32_t>& codes = reference::HotkeyCodes(current_);
        Expect(said == loaded(0) ||
                   std::any_of(codes.begin(), codes.end(), [&](int32_t code) { return said == loaded(code); }),
               "the start-up line \"" + Visible(said) + "\" does not name a hotkey");
    }

    // The settings now in force, seen through a bare report.
    const int result = Command(L"");
    const std::wstring report = StandinCapturedOutput(0);
    Expect(result == 0, "a bare clavonet returned " + std::to_string(result));
    // With a prediction, settings_ takes it and the bare report must match it exactly.
    if (predicted) {
        settings_ = *predicted;
        ExpectText(ReportText(Shown(settings_, current_)), report, "the settings after a restart");
        return;
    }
    // When the source is unknown, the report must be a plain report, and settings_ is learned from
    // it. The root's state stays Unknown.
    const CommandOutput output = ReadCommandOutput(report, Wide(reference::HotkeyList(current_)));
    if (output.kind != CommandOutput::Report || output.restore != CommandOutput::NoRestore ||
        output.save != CommandOutput::NoSave) {
        Fail("a bare clavonet wrote \"" + Visible(report) + "\"");
        return;
    }
    if (const std::optional<Settings> settings = Understand(output.report)) settings_ = *settings;
}

void Run::ChangeBatchState() {
    step_.kind = "host state";
    // The names hold percent signs, spaces, non-ASCII characters and format-like sequences. The
    // line number is a random text from 1 to 99999.
    static const std::vector<std::wstring> names = {L"C:\\jobs\\nightly.btm", L"d:\\100%\\a b.bat",
                                                    L"C:\\\x00FCnicode\\\x65E5\x672C.cmd", L"%s%d.btm"};
    if (dice_.Chance(50)) {
        const std::wstring name = dice_.Pick(names);
        const std::wstring line = std::to_wstring(dice_.Between(1, 99999));
        EnterBatchFile(name, line);
        // Updated together with the host state, so later error messages are checked against the
        // new prefix.
        prefix_ = ErrorPrefix(name, line);
        step_.note = "inside the batch file \"" + Visible(name) + "\" at line " + Visible(line);
    } else {
        StandinSetVariable(L"_batch", L"0");
        prefix_ = ErrorPrefix();
        step_.note = "outside any batch file";
    }
}

// ---- The folder of sound files --------------------------------------------

std::wstring Extended(const std::wstring& path) {
    return L"\\\\?\\" + path;
}

void MakeFile(const std::wstring& path) {
    // CREATE_ALWAYS truncates an existing file to empty. Failure to create the file is ignored.
    const HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// Removes a folder with everything in it; paths may exceed MAX_PATH.
void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    // folder must end with a backslash, so that "*" lists its contents and names append directly.
    const HANDLE search = FindFirstFileW(Extended(folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Skipping "." and ".." keeps the recursion from revisiting the folder or its parent.
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolder(folder + name + L"\\");
            } else {
                DeleteFileW(Extended(folder + name).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Removed after its contents, since RemoveDirectoryW only removes an empty folder.
    RemoveDirectoryW(Extended(folder).c_str());
}

// An existing .wav file whose full path has exactly length characters,
// in folders of 200-character names below base.
std::wstring WavOfLength(const std::wstring& base, size_t length) {
    std::wstring path = base;
    // Worked example for a 60-character base and length 1023: folders of 201 characters bring the
    // path to 261, 462, 663 and 864. The remaining 159 is at most 210, so the name becomes 155
    // 'f's plus ".wav", giving exactly 1023 characters. base must be shorter than length minus 4.
    while (length - path.size() > 210) {
        path += std::wstring(200, L'd') + L"\\";
        CreateDirectoryW(Extended(path).c_str(), nullptr);
    }
    path += std::wstring(length - path.size() - 4, L'f') + L".wav";
    MakeFile(path);
    return path;
}

// The run's own folder, made the current folder so that relative names
// resolve in it.
SoundFiles MakeSoundFiles() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    SoundFiles files;
    // The temp folder is taken in its true-name form, the same form the run's other paths are
    // turned into, so comparisons with files.wavs and report labels match.
    files.folder = TrueName(std::wstring(temp) + L"clavonet-robustness") + L"\\";
    // Any existing folder of that name is removed first, so the run starts from known content.
    RemoveFolder(files.folder);
    CreateDirectoryW(files.folder.c_str(), nullptr);
    CreateDirectoryW((files.folder + L"sub.dir").c_str(), nullptr);
    CreateDirectoryW((files.folder + L"dotted.dir").c_str(), nullptr);
    CreateDirectoryW((files.folder + L"deep").c_str(), nullptr);
    const std::wstring wav = SourceTreePath("sounds/success.wav");
    // ding.wav and Tone.WAV are real copies of a sound. The other names are empty files with the
    // wrong extension, an extra dot or no extension.
    CopyFileW(wav.c_str(), (files.folder + L"ding.wav").c_str(), FALSE);
    CopyFileW(wav.c_str(), (files.folder + L"Tone.WAV").c_str(), FALSE);
    for (const wchar_t* name : {L"song.mp3", L"my.ding.wav", L"dotted.dir\\noext"}) MakeFile(files.folder + name);
    // The longest true name a file sound may have, and one character more.
    const std::wstring longest = WavOfLength(files.folder + L"deep\\", 1023);
    const std::wstring tooLong = WavOfLength(files.folder + L"deep\\", 1024);
    SetCurrentDirectoryW(files.folder.c_str());

    const std::wstring ding = TrueName(files.folder + L"ding.wav");
    const std::wstring tone = TrueName(files.folder + L"Tone.WAV");
    std::wstring slashed = ding;
    for (wchar_t& c : slashed) {
        if (c == L'\\') c = L'/';
    }
    // The accepted names cover an absolute path, an upper-cased path, relative forms, a path
    // through "..", forward slashes, and the 1023-character path.
    files.good = {ding,           AsciiUpper(ding),         tone,    L"ding.wav", L"DING.WAV", L"tone.wav",
                  L".\\ding.wav", L"sub.dir\\..\\ding.wav", slashed, longest};
    // True names are the form Understand matches report labels against. Several good names share
    // one true name, so the list may repeat entries.
    for (const std::wstring& name : files.good) files.wavs.push_back(TrueName(name));
    // The refused names cover a missing file, non-wav and extra-dot names, wildcards, URL-like and
    // invalid characters, a folder, a quoted over-long name, a quoted missing folder, and the
    // 1024-character path.
    files.bad = {L"nothere.wav",
                 L"song.mp3",
                 L"my.ding.wav",
                 L"dotted.dir\\noext",
                 L"*.wav",
                 L"d?ng.wav",
                 L"x://host/a.wav",
                 L"http://example.com/ding.wav",
                 L"<>.wav",
                 slashed,
                 L"sub.dir",
                 L"ding.wav.bak",
                 L"\"" + files.folder + std::wstring(1100, L'n') + L".wav\"",
                 L"..",
                 L"\"c:\\no such folder\\ding.wav\"",
                 tooLong};
    return files;
}

// ---- The test ---------------------------------------------------------------

struct RunOutcome {
    std::string failure;
    Tally tally;
};

// Passed to RunThread by pointer. files points at the test's SoundFiles, which outlives the thread
// because the test waits for it.
struct RunJob {
    RunParameters parameters;
    const SoundFiles* files = nullptr;
    RunOutcome outcome;
};

// The run goes on a thread with a large stack: matching a quoted argument of
// thousands of characters recurses deeply in the regular-expression engine.
DWORD WINAPI RunThread(void* context) {
    auto* job = static_cast<RunJob*>(context);
    Run run(job->parameters, *job->files);
    job->outcome.failure = run.Go();
    // The tally is copied out before the Run is destroyed at the end of this function.
    job->outcome.tally = run.tally();
    return 0;
}

class RobustnessTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The run needs both the loaded module and both key tables. Without them the test stops
        // here.
        ASSERT_NE(nullptr, Shipped().module) << "clavonet.dll did not load";
        ASSERT_TRUE(reference::KeyTableOf(false).loaded && reference::KeyTableOf(true).loaded)
            << "the tables under tests/data did not load";
        // Saved settings are deleted before and after the run, so the run begins with both roots
        // Absent, matching SavedSet's default.
        DeleteSavedSettings();
        // Saved because MakeSoundFiles changes the current directory. TearDown restores it.
        GetCurrentDirectoryW(MAX_PATH, folderBefore_);
    }
    void TearDown() override {
        SetCurrentDirectoryW(folderBefore_);
        DeleteSavedSettings();
        HostFixture::TearDown();
    }

private:
    wchar_t folderBefore_[MAX_PATH] = {};
};

TEST(RunParameters, OnlyWholeDecimalNumbersAreTaken) {
    const struct {
        const char* text;
        std::optional<unsigned long long> value;
    } cases[] = {
        {"7", 7},
        {"0", 0},
        {"007", 7},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12x", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, WholeNumber(c.text)) << "\"" << c.text << "\"";
}

// Sets an environment variable for its scope; the value it had comes back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        char old[256] = {};
        // GetEnvironmentVariableA returns the needed size when the buffer is too small, so only a
        // value shorter than 256 characters is kept. An unset or longer variable is deleted when
        // the scope ends.
        const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
        if (length > 0 && length < sizeof old) old_ = old;
        SetEnvironmentVariableA(name, value);
    }
    ~ScopedVariable() { SetEnvironmentVariableA(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. Every use here passes a
    // string literal.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RunParameters, AVariableThatIsNoNumberIsAnError) {
    const ScopedVariable steps("CLAVONET_ROBUSTNESS_STEPS", "100");
    // Unset, so the default of 25 seconds must apply. The step count is fixed at 100.
    const ScopedVariable seconds("CLAVONET_ROBUSTNESS_SECONDS", nullptr);
    RunParameters bad;
    RunParameters good;
    {
        // Scoped, so the seed variable is restored before the next block sets it again.
        const ScopedVariable seed("CLAVONET_ROBUSTNESS_SEED", "seven");
        bad = ReadParameters();
    }
    {
        const ScopedVariable seed("CLAVONET_ROBUSTNESS_SEED", "7");
        good = ReadParameters();
    }
    EXPECT_EQ("CLAVONET_ROBUSTNESS_SEED is not a whole decimal number of at most 64 bits: \"seven\"", bad.error);
    EXPECT_EQ("", good.error);
    EXPECT_EQ(7u, good.seed);
    EXPECT_EQ(100, good.steps);
    EXPECT_EQ(25u, good.seconds);
}

TEST_F(RobustnessTest, ARandomMixOfKeystrokesCommandsAndRestartsKeepsEveryRule) {
    const RunParameters parameters = ReadParameters();
    // A malformed variable stops the test before any file or thread is made.
    ASSERT_EQ("", parameters.error);
    const SoundFiles files = MakeSoundFiles();
    RunJob job{parameters, &files, {}};
    // The crash filter is installed only while the run's thread exists, and the previous filter is
    // put back afterwards.
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(&ReportCrash);
    const HANDLE thread =
        CreateThread(nullptr, 256u << 20, &RunThread, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    SetUnhandledExceptionFilter(previous);
    // A process's current directory cannot be removed, so the run first moves to the root.
    SetCurrentDirectoryW(L"\\");
    RemoveFolder(files.folder);

    const Tally& tally = job.outcome.tally;
    // The summary is printed whether or not the run failed, and before the failure is reported.
    std::printf(
        "robustness run: seed %llu, %ld of %ld steps: %ld keystrokes (%ld taken), %ld commands "
        "(results 0/1/2: %ld/%ld/%ld; %ld overflows, %ld lists, %ld helps; saved %ld HKCU, %ld HKLM), "
        "%ld restarts\n",
        static_cast<unsigned long long>(job.parameters.seed), tally.steps, job.parameters.steps, tally.keystrokes,
        tally.taken, tally.commands, tally.results[0], tally.results[1], tally.results[2], tally.overflows, tally.lists,
        tally.helps, tally.savedUser, tally.savedMachine, tally.restarts);
    std::printf(
        "  %ld commands foreseen exactly, %ld keystrokes taken by name, %ld reports with a file sound; messages:",
        tally.foreseen, tally.takenByName, tally.fileSounds);
    for (const auto& [message, count] : tally.messages) std::printf(" \"%s\" %ld,", Visible(message).c_str(), count);
    std::printf("\n");
    // The failure text names the seed and step, and lists every problem of that step.
    if (!job.outcome.failure.empty()) ADD_FAILURE() << job.outcome.failure;
}

}  // namespace
