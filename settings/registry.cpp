// The settings' copy in the registry, under HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE: three REG_DWORD values and, for file sounds, the
// file names as REG_SZ.
#include "settings/settings.h"

namespace {

// An open registry key, closed at scope end.
using RegistryKey = Owner<HKEY, RegCloseKey>;

constexpr wchar_t SettingsKey[] = L"Software\\Tarnwick\\Clavonet";
constexpr wchar_t HotkeyValue[] = L"Copy hotkey";
constexpr wchar_t SuccessSoundValue[] = L"Copy success sound";
constexpr wchar_t FailureSoundValue[] = L"Copy failure sound";
constexpr wchar_t SuccessFileValue[] = L"Copy success filename";
constexpr wchar_t FailureFileValue[] = L"Copy failure filename";

// Reading needs no more than KEY_READ, so a user without write rights to
// HKEY_LOCAL_MACHINE can load from it; saving adds what it writes with.
constexpr REGSAM ReadAccess = KEY_READ;
constexpr REGSAM WriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
static_assert(ReadAccess == 0x20019 && WriteAccess == 0x2001F);

// A REG_DWORD of exactly four bytes; anything else (another type, a value
// too short or too long, a missing value) gives false.
bool ReadNumber(HKEY key, const wchar_t* name, int32_t& value) {
    DWORD type = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value;
}

// A REG_SZ that fits, terminator included, in TextCapacity characters: the
// text up to its first NUL. A string stored without its terminator is
// terminated here; one too long to fit is treated as absent rather than cut
// to another file's name.
void ReadFileName(HKEY key, const wchar_t* name, wchar_t (&out)[TextCapacity]) {
    DWORD type = 0;
    DWORD size = sizeof out;
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
    const DWORD count = size / static_cast<DWORD>(sizeof(wchar_t));
    const bool text = status == ERROR_SUCCESS && type == REG_SZ;
    if (text && count < TextCapacity) {
        out[count] = 0;
    } else if (!text || !HasTerminator(out, TextCapacity)) {
        out[0] = 0;
    }
}

// Loads one file sound's name; a code of 30 without a usable name falls
// back to the sound given.
void ReadFileSound(HKEY key, const wchar_t* name, SoundChoice& sound, SoundCode fallback) {
    if (sound.code != SoundFile) return;
    ReadFileName(key, name, sound.file);
    if (!sound.file[0]) sound.code = fallback;
}

bool IsStoredSound(int32_t code) {
    return static_cast<uint32_t>(code) <= static_cast<uint32_t>(SoundFile);
}

LSTATUS WriteNumber(HKEY key, const wchar_t* name, int32_t value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Writes a non-empty file name, or removes the value for an empty one.
LSTATUS WriteFileName(HKEY key, const wchar_t* name, const wchar_t* file) {
    if (!file[0]) {
        RegDeleteValueW(key, name);
        return ERROR_SUCCESS;
    }
    const DWORD size = static_cast<DWORD>(TextLength(file) + 1) * static_cast<DWORD>(sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(file), size);
}

}  // namespace

int LoadSettings(HKEY root) {
    RegistryKey key;
    if (RegOpenKeyExW(root, SettingsKey, 0, ReadAccess, key.put()) != ERROR_SUCCESS) return 1;

    SettingsCandidate stored;
    bool rejected = false;

    // 0 is no hotkey; any other code must stand in the key table in force.
    if (!ReadNumber(key.get(), HotkeyValue, stored.hotkey) || (stored.hotkey != 0 && !IsValidHotkey(stored.hotkey))) {
        rejected = true;
    }
    if (!ReadNumber(key.get(), SuccessSoundValue, stored.success.code) || !IsStoredSound(stored.success.code)) {
        rejected = true;
    }
    if (!ReadNumber(key.get(), FailureSoundValue, stored.failure.code) || !IsStoredSound(stored.failure.code)) {
        rejected = true;
    }
    ReadFileSound(key.get(), SuccessFileValue, stored.success, SoundBuiltIn);
    ReadFileSound(key.get(), FailureFileValue, stored.failure, SoundHostBeep);
    if (rejected) return 1;

    // An accepted set has every field: it replaces the whole record.
    ApplySettings(stored);
    return 0;
}

int SaveSettings(HKEY root) {
    RegistryKey key;
    const LSTATUS created = RegCreateKeyExW(root, SettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, WriteAccess,
                                            nullptr, key.put(), nullptr);
    if (created != ERROR_SUCCESS) return static_cast<int>(created);

    LSTATUS result = ERROR_SUCCESS;
    const auto keep = [&result](LSTATUS status) {
        if (status != ERROR_SUCCESS) result = status;
    };
    keep(WriteNumber(key.get(), HotkeyValue, PluginSettings.hotkey));
    keep(WriteNumber(key.get(), SuccessSoundValue, PluginSettings.successSound));
    keep(WriteNumber(key.get(), FailureSoundValue, PluginSettings.failureSound));
    keep(WriteFileName(key.get(), SuccessFileValue, PluginSettings.successFile));
    keep(WriteFileName(key.get(), FailureFileValue, PluginSettings.failureFile));
    return static_cast<int>(result);
}
