// LoadSettings over registry values of every type and size: a rejected
// set leaves the settings exactly as they were, an accepted one is what the
// registry holds and keeps the settings' rules; every key is closed.
#include "fake/fake.h"
#include "settings/settings.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/registry_input.h"
#include "support/settings_checks.h"

#include <cstring>

namespace {

// The REG_DWORD of exactly four bytes stored under name, if there is one.
bool StoredNumber(const char16_t* name, int32_t& value) {
    const fake::RegistryValue* const stored = fake::FindValue(fake::CurrentUser, name);
    if (!stored || stored->type != REG_DWORD || stored->data.size() != sizeof value) return false;
    std::memcpy(&value, stored->data.data(), sizeof value);
    return true;
}

// The stored REG_SZ up to its first NUL.
std::u16string StoredText(const char16_t* name) {
    const fake::RegistryValue* const stored = fake::FindValue(fake::CurrentUser, name);
    if (!stored || stored->type != REG_SZ) return u"";
    std::u16string text;
    for (size_t i = 0; i + 1 < stored->data.size(); i += 2) {
        const auto c = static_cast<char16_t>(static_cast<uint8_t>(stored->data[i]) |
                                             static_cast<uint8_t>(stored->data[i + 1]) << 8);
        if (!c) break;
        text += c;
    }
    return text;
}

// A loaded sound is the stored code, or the fallback for a stored 30 whose
// file name was missing or did not fit; a file name is the stored one.
void CheckSound(const char16_t* codeName, const char16_t* fileName, SoundCode code, const wchar_t* file,
                SoundCode fallback) {
    int32_t stored = 0;
    Expect(StoredNumber(codeName, stored), "a sound loaded without its REG_DWORD");
    if (code == stored && code == SoundFile) {
        Expect(TextOf(file) == StoredText(fileName), "a file name other than the stored one");
    } else {
        Expect(code == stored || (stored == SoundFile && code == fallback), "a sound other than the stored one");
    }
}

void CheckLoaded() {
    int32_t hotkey = 0;
    Expect(StoredNumber(SettingsValueNames[0], hotkey) && hotkey == PluginSettings.hotkey,
           "a hotkey other than the stored one");
    CheckSound(SettingsValueNames[1], SettingsValueNames[3], PluginSettings.successSound, PluginSettings.successFile,
               SoundBuiltIn);
    CheckSound(SettingsValueNames[2], SettingsValueNames[4], PluginSettings.failureSound, PluginSettings.failureFile,
               SoundHostBeep);
    CheckSettings();
}

}  // namespace

// Input: a flags byte (bit 0 the current generation, bit 1 the key
// exists), a byte that fills the settings record beforehand, then the
// values of HKEY_CURRENT_USER as ReadRegistryValues reads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    fake::ResetHost();
    fake::ResetRegistry();
    const uint8_t flags = input.Byte();
    UseCurrentKeyTable = (flags & 1) != 0;
    fake::CurrentUser.keyExists = (flags & 2) != 0;
    std::memset(&PluginSettings, input.Byte(), sizeof PluginSettings);
    ReadRegistryValues(input, fake::CurrentUser, 16);

    const SettingsRecord before = PluginSettings;
    const int result = LoadSettings(HKEY_CURRENT_USER);
    Expect(fake::OpenKeyCount() == 0, "a registry key left open");
    Expect(fake::Written.output.empty() && fake::Written.errors.empty(), "output from loading");
    if (result == 1) {
        Expect(SameSettings(PluginSettings, before), "a rejected set changed the settings");
    } else {
        Expect(result == 0, "a result other than 0 and 1");
        Expect(fake::CurrentUser.keyExists, "settings loaded without a key");
        CheckLoaded();
    }
    return 0;
}
