// The clavonet command, up to eight times in a row, against a host and a
// registry scripted by the input and against the reference's model of the
// command: after each call the result, the output and the error texts
// (exactly), the settings, what the host was asked and each registry
// root's values are the model's; a refused command changed nothing at all.
// Before the commands, the defaults and the host version read from %_4ver
// are the model's too.
#include "command/arguments.h"
#include "fake/fake.h"
#include "keys/key_tables.h"
#include "reference/command.h"
#include "reference/host.h"
#include "reference/settings.h"
#include "settings/settings_store.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/host_input.h"
#include "support/registry_input.h"
#include "support/settings_checks.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int MaxCommands = 8;
// Long enough for runs of white space around a full argbuf.
constexpr size_t CommandLimit = 32768;
// The bytes of ArgList up to the end of argbuf: the guarded tail after it
// (support/argument_list_tail.cpp) is never touched.
constexpr size_t ArgListBytes = offsetof(ArgumentList, argbuf) + sizeof ArgumentList::argbuf;

bool SameRoot(const fake::RegistryRoot& a, const fake::RegistryRoot& b) {
    return a.keyExists == b.keyExists && a.values == b.values;
}

// The host version and the defaults, from a record filled with garbage.
void CheckStart() {
    DetectHostVersion();
    const int version = reference::HostVersion();
    if (HostVersion != version) Finding("another host version than the reference's, for %_4ver", fake::Host.version);
    Expect(UseCurrentKeyTable == (version > 23), "another key-table generation than the version's");
    std::memset(&SettingsStore, 0xA5, sizeof SettingsStore);
    SetDefaultSettings();
    CheckSettings(reference::Settings{});
}

// A null argument text: 1, and nothing else happens.
void CheckNullText() {
    fake::Written = fake::HostRecord{};
    const SettingsRecord before = PluginSettings;
    Expect(SettingsCommand(nullptr) == 1, "a null argument text not refused");
    Expect(fake::Written.output.empty() && fake::Written.errors.empty(), "output for a null argument text");
    Expect(SameSettings(PluginSettings, before), "a null argument text changed the settings");
}

void CheckCommand(const std::u16string& given, reference::Settings& model) {
    fake::RegistryRoot user = fake::CurrentUser;
    fake::RegistryRoot machine = fake::LocalMachine;
    const SettingsRecord before = PluginSettings;
    fake::Written = fake::HostRecord{};
    const HeapText text(given);
    const int result = SettingsCommand(text.get());
    const reference::CommandOutcome expected =
        reference::SettingsCommand(given, UseCurrentKeyTable, model, user, machine);

    if (result != expected.result) Finding("another result than the reference's, for the command", given);
    ExpectText(fake::Written.output, expected.output, "another output than the reference's");
    ExpectText(fake::Written.errors, expected.errors, "other error texts than the reference's");
    CheckSettings(model);
    if (result == 1) Expect(SameSettings(PluginSettings, before), "a refused command changed the settings");
    Expect(fake::Written.trueNameQueries == expected.trueNameQueries, "the host asked for other true names");
    Expect(fake::Written.isFileQueries == expected.isFileQueries, "the host asked whether other names are files");
    Expect(SameRoot(fake::CurrentUser, user), "HKEY_CURRENT_USER holds otherwise than the reference's");
    Expect(SameRoot(fake::LocalMachine, machine), "HKEY_LOCAL_MACHINE holds otherwise than the reference's");
    Expect(fake::OpenKeyCount() == 0, "a registry key left open");
}

}  // namespace

// Input: the host's answers as ReadHostScript reads them, the host version
// text, the two registry roots (HKEY_CURRENT_USER first) as
// ReadRegistryRoot reads them, then up to eight commands.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    ReadHostScript(input);
    fake::Host.version = input.Text(HostTextLimit);
    fake::ResetRegistry();
    ReadRegistryRoot(input, fake::CurrentUser);
    ReadRegistryRoot(input, fake::LocalMachine);
    std::memset(&ArgList, 0, ArgListBytes);

    CheckStart();
    CheckNullText();
    reference::Settings model;
    for (int i = 0; i < MaxCommands && !input.AtEnd(); ++i) CheckCommand(input.Text(CommandLimit), model);
    return 0;
}
