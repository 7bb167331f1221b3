// The settings record, the registry key that keeps it, and what loading it
// from and saving it to a root must do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reference {

// The defaults: Alt-C, the built-in sound, the host's beep, no files.
struct Settings {
    int32_t hotkey = 0x1002E;
    int32_t successSound = 1;
    int32_t failureSound = 29;
    std::u16string successFile;
    std::u16string failureFile;

    bool operator==(const Settings&) const = default;
};

// Registry value types the plug-in reads and writes.
inline constexpr uint32_t RegistryString = 1;  // REG_SZ
inline constexpr uint32_t RegistryDword = 4;   // REG_DWORD

// The names of the plug-in's five values, in the order records name them.
inline constexpr const char16_t* SettingsValueNames[] = {
    u"Copy hotkey", u"Copy success sound", u"Copy failure sound", u"Copy success filename", u"Copy failure filename",
};

struct StoredValue {
    std::u16string name;
    uint32_t type = 0;
    std::string data;  // its bytes, as many as it has

    bool operator==(const StoredValue&) const = default;
};

// The plug-in's key under one root, and how the registry answers writes to it.
struct RegistryKey {
    bool exists = false;
    std::vector<StoredValue> values;
    int32_t createStatus = 0;  // what creating or opening it for writing answers
    // Writing a value of one of these names answers its status, unless that
    // is 0, and writes nothing.
    std::vector<std::pair<std::u16string, int32_t>> failingWrites;
};

// Value names as the registry compares them: ASCII case does not count.
bool SameValueName(std::u16string_view a, std::u16string_view b);
// The value of that name, or null.
const StoredValue* FindValue(const RegistryKey& key, std::u16string_view name);
// Adds the value, or replaces the one of the same name.
void SetValue(RegistryKey& key, StoredValue value);
// Removes the value of that name; false when there was none.
bool DeleteValue(RegistryKey& key, std::u16string_view name);
// What writing a value of that name answers.
int32_t WriteStatus(const RegistryKey& key, std::u16string_view name);

// The set stored in the key, if it must be accepted: three REG_DWORD values
// of four bytes, a hotkey of 0 or of the key table in force, sounds of
// 0-30; a sound of 30 without a REG_SZ file name that fits 1024 characters,
// terminator included, falls back to 1 or 29.
std::optional<Settings> LoadSettings(const RegistryKey& key, bool current);
// Writes settings into the key as the plug-in must: the status it returns.
int32_t SaveSettings(const Settings& settings, RegistryKey& key);
// The values a save of settings leaves in an empty key.
RegistryKey SavedKey(const Settings& settings);

// The text the plug-in reports for the status of a failed save, from the
// system's one-line text for a code (empty where it has none).
std::u16string SystemErrorText(int32_t code, const std::function<std::u16string(uint32_t)>& systemText);

}  // namespace reference
