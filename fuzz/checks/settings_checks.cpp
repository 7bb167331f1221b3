/*
 * Holds the settings record, the registry load, the start-up defaults and the clavonet command
 * against the reference models, using the fake registry and the fake host as the caller left them.
 * Each check copies what it will compare with before it calls the plug-in code. It also clears
 * fake::Written, so only this call's output, error texts and host queries are counted.
 * CheckCommand takes the model by reference, so the effect of one command carries into the next.
 */
#include "checks/settings_checks.h"

#include "command/command.h"
#include "fake/fake.h"
#include "keys/key_tables.h"
#include "reference/command.h"
#include "reference/host.h"
#include "settings/settings_store.h"
#include "support/fake_world.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <optional>

namespace {

// The NUL must lie within the TextCapacity characters; the text up to it must then equal the
// reference's.
void CheckFile(const wchar_t (&file)[TextCapacity], const std::u16string& expected) {
    Expect(std::find(std::begin(file), std::end(file), L'\0') != std::end(file), "a file name without its terminator");
    ExpectText(TextOf(file), expected, "a file name other than the reference's");
}

// Two roots match when both exist or both are absent and their values are equal; nothing else in a
// root is compared.
bool SameRoot(const fake::RegistryRoot& a, const fake::RegistryRoot& b) {
    return a.exists == b.exists && a.values == b.values;
}

}  // namespace

void CheckSettings(const reference::Settings& expected) {
    Expect(PluginSettings.hotkey == expected.hotkey, "a hotkey other than the reference's");
    Expect(PluginSettings.successSound == expected.successSound, "a success sound other than the reference's");
    Expect(PluginSettings.failureSound == expected.failureSound, "a failure sound other than the reference's");
    // File names are compared only up to their terminator, so the characters after it may differ
    // from the reference's.
    CheckFile(PluginSettings.successFile, expected.successFile);
    CheckFile(PluginSettings.failureFile, expected.failureFile);
}

void CheckLoad(bool machine) {
    fake::RegistryRoot& root = machine ? fake::LocalMachine : fake::CurrentUser;
    fake::Written = fake::HostRecord{};
    const SettingsRecord before = PluginSettings;
    // Copied before the load, so the reference reads the same values and the root can be shown
    // unchanged afterwards.
    const fake::RegistryRoot stored = root;
    const int result = LoadSettings(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
    // The reference loads from the copy, under the generation in force.
    const std::optional<reference::Settings> expected = reference::LoadSettings(stored, UseCurrentKeyTable);

    Expect(fake::OpenKeyCount() == 0, "a registry key left open");
    Expect(SameRoot(root, stored), "loading changed the registry");
    Expect(fake::Written.output.empty() && fake::Written.errors.empty(), "output from loading");
    Expect(result == 0 || result == 1, "a result other than 0 and 1");
    // A rejected set must return 1 and leave the record identical under memcmp, padding included.
    if (!expected) {
        Expect(result == 1, "a set accepted that the reference rejects");
        Expect(SameSettings(PluginSettings, before), "a rejected set changed the settings");
        return;
    }
    Expect(result == 0, "a set rejected that the reference accepts");
    CheckSettings(*expected);
}

void CheckStart() {
    DetectHostVersion();
    const int version = reference::HostVersion(fake::Host.version);
    if (HostVersion != version) Finding("another host version than the reference's, for %_4ver", fake::Host.version);
    Expect(UseCurrentKeyTable == reference::UsesCurrentKeyTable(version),
           "another key-table generation than the version's");
    // A fill byte over the whole store, so any field the defaults leave unset differs from the
    // default-constructed reference record below.
    std::memset(&SettingsStore, 0xA5, sizeof SettingsStore);
    SetDefaultSettings();
    CheckSettings(reference::Settings{});
}

void CheckCommandNull() {
    fake::Written = fake::HostRecord{};
    const SettingsRecord before = PluginSettings;
    Expect(SettingsCommand(nullptr) == 1, "a null argument text not refused");
    Expect(fake::Written.output.empty() && fake::Written.errors.empty(), "output for a null argument text");
    Expect(SameSettings(PluginSettings, before), "a null argument text changed the settings");
}

void CheckCommand(const std::u16string& given, reference::Settings& model) {
    // Copies of both roots taken before the call; the reference's world works on them, so
    // afterwards they hold what each root should.
    fake::RegistryRoot user = fake::CurrentUser;
    fake::RegistryRoot machine = fake::LocalMachine;
    const SettingsRecord before = PluginSettings;
    fake::Written = fake::HostRecord{};
    const HeapText text(given);
    const int result = SettingsCommand(text.get());
    reference::CommandWorld world = FakeWorld(UseCurrentKeyTable, user, machine);
    // The reference runs after the plug-in's call and updates model to follow the command.
    const reference::CommandOutcome expected = reference::SettingsCommand(given, model, world);

    if (result != expected.result) Finding("another result than the reference's, for the command", given);
    ExpectText(fake::Written.output, expected.output, "another output than the reference's");
    ExpectText(fake::Written.errors, expected.errors, "other error texts than the reference's");
    CheckSettings(model);
    // Only a refused command must leave the record byte for byte as it was; an accepted one is
    // checked against the model above.
    if (result == 1) Expect(SameSettings(PluginSettings, before), "a refused command changed the settings");
    Expect(fake::Written.trueNameQueries == expected.trueNameQueries, "the host asked for other true names");
    Expect(fake::Written.isFileQueries == expected.isFileQueries, "the host asked whether other names are files");
    Expect(SameRoot(fake::CurrentUser, user), "HKEY_CURRENT_USER holds otherwise than the reference's");
    Expect(SameRoot(fake::LocalMachine, machine), "HKEY_LOCAL_MACHINE holds otherwise than the reference's");
    Expect(fake::OpenKeyCount() == 0, "a registry key left open");
}
