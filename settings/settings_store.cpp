// The settings record and its one writer: every change of a setting, from
// the defaults, the registry or the clavonet command, is made here.
#include "settings/settings_store.h"

namespace {

constexpr KeyCode DefaultHotkey = 0x1002E;  // Alt-C

// A sound and its file: the file's name is kept with code 30 only.
void StoreSound(SoundCode& code, wchar_t (&file)[TextCapacity], SoundCode newCode, const wchar_t* newFile) {
    code = newCode;
    CopyBounded(file, newCode == SoundFile ? newFile : L"");
}

}  // namespace

SettingsRecord SettingsStore = {DefaultHotkey, SoundBuiltIn, SoundHostBeep, {}, {}};
constinit const SettingsRecord& PluginSettings = SettingsStore;

void ApplySettings(const SettingsCandidate& candidate) {
    if (candidate.hotkey != SettingUnset) SettingsStore.hotkey = candidate.hotkey;
    if (candidate.success.code != SettingUnset) {
        StoreSound(SettingsStore.successSound, SettingsStore.successFile, candidate.success.code,
                   candidate.success.file);
    }
    if (candidate.failure.code != SettingUnset) {
        StoreSound(SettingsStore.failureSound, SettingsStore.failureFile, candidate.failure.code,
                   candidate.failure.file);
    }
}

void SetDefaultSettings() {
    SettingsStore.hotkey = DefaultHotkey;
    StoreSound(SettingsStore.successSound, SettingsStore.successFile, SoundBuiltIn, L"");
    StoreSound(SettingsStore.failureSound, SettingsStore.failureFile, SoundHostBeep, L"");
}
