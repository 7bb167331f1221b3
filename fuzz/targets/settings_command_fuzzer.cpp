// The clavonet command, several times in a row on one set of settings,
// against a host and a registry scripted by the input: after each call the
// result is 0, 1 or 2 with the messages that go with it, a refused command
// changed nothing, the settings keep their rules, no key is left open, and
// a set just saved loads back unchanged.
#include "command/command.h"
#include "fake/fake.h"
#include "settings/settings.h"
#include "support/expected_errors.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/host_input.h"
#include "support/registry_input.h"
#include "support/settings_checks.h"

namespace {

constexpr int MaxCommands = 8;
constexpr size_t VersionLimit = 16;
constexpr size_t BatchNameLimit = 1000;

bool Contains(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

// What was just saved under root loads back as the settings in force.
void CheckSavedSet(HKEY root) {
    const SettingsRecord saved = PluginSettings;
    Expect(LoadSettings(root) == 0, "a set just saved is rejected");
    Expect(SameSettings(PluginSettings, saved), "a set just saved loads back different");
}

// /R restores from the first root that holds a valid set, and says which.
// Only checked when nothing was saved since, which could change the answer.
void CheckRestoredFrom(const std::u16string& output) {
    const bool user = Contains(output, u"Settings restored from the registry (HKCU).\r\n");
    const bool machine = Contains(output, u"Settings restored from the registry (HKLM).\r\n");
    const bool none = Contains(output, u"Settings not found in registry.\r\n");
    if (!user && !machine && !none) return;
    const SettingsRecord kept = PluginSettings;
    const bool userValid = LoadSettings(HKEY_CURRENT_USER) == 0;
    const bool machineValid = LoadSettings(HKEY_LOCAL_MACHINE) == 0;
    PluginSettings = kept;
    Expect(user == userValid && machine == (!userValid && machineValid) && none == (!userValid && !machineValid),
           "settings restored from another root than the first with a valid set");
}

void CheckCall(int result, const SettingsRecord& before) {
    const std::u16string& errors = fake::Written.errors;
    const std::u16string& output = fake::Written.output;
    Expect(fake::OpenKeyCount() == 0, "a registry key left open");
    switch (result) {
        case 0:
            Expect(errors.empty() || IsOverflowReport(errors), "an error message from a command that succeeded");
            break;
        case 1:
            Expect(!errors.empty(), "a refused command without a message");
            Expect(SameSettings(PluginSettings, before), "a refused command changed the settings");
            break;
        case 2: Expect(Contains(errors, u"Error saving settings to the registry ("), "a failed save not reported"); break;
        default: Finding("a result other than 0, 1 and 2");
    }
    CheckSettings();
    if (result != 0) return;
    if (Contains(output, u"\r\nSettings saved to the registry (HKCU).\r\n")) {
        CheckSavedSet(HKEY_CURRENT_USER);
    } else if (Contains(output, u"\r\nSettings saved to the registry (HKLM).\r\n")) {
        CheckSavedSet(HKEY_LOCAL_MACHINE);
    } else {
        CheckRestoredFrom(output);
    }
}

}  // namespace

// Input: the host's answers as ReadHostScript reads them (a sized true name
// ends in ".wav"), the host version text and the batch file's name
// (NUL-ended), the two registry roots (HKEY_CURRENT_USER first) as
// ReadRegistryRoot reads them, then up to eight commands, NUL-ended.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    ReadHostScript(input);
    fake::Host.trueNameTail = u".wav";
    fake::ResetRegistry();
    fake::Host.version = input.Text(VersionLimit);
    fake::Host.batchName = input.Text(BatchNameLimit);
    ReadRegistryRoot(input, fake::CurrentUser);
    ReadRegistryRoot(input, fake::LocalMachine);

    DetectHostVersion();
    SetDefaultSettings();
    for (int i = 0; i < MaxCommands && !input.AtEnd(); ++i) {
        const HeapText command(input.Text());
        const SettingsRecord before = PluginSettings;
        fake::Written = fake::HostRecord{};
        CheckCall(SettingsCommand(command.get()), before);
    }
    return 0;
}
