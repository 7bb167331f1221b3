/*
 * Models the plug-in's registry storage on an in-memory RegistryKey. Loading checks the three
 * stored DWORDs and reads a file name for sound 30; saving writes little-endian DWORDs and
 * NUL-terminated UTF-16 strings through SetValue. FindValue, SetValue and DeleteValue all match
 * value names through SameValueName, which folds only A-Z. A key's createStatus and failingWrites
 * let a save fail as a whole or value by value, and SystemErrorText turns the failing code into
 * the text the command reports.
 */
#include "reference/settings.h"

#include "reference/characters.h"
#include "reference/keys.h"

#include <algorithm>

namespace reference {

namespace {

const char16_t* const HotkeyValue = SettingsValueNames[0];
const char16_t* const SuccessSoundValue = SettingsValueNames[1];
const char16_t* const FailureSoundValue = SettingsValueNames[2];
const char16_t* const SuccessFileValue = SettingsValueNames[3];
const char16_t* const FailureFileValue = SettingsValueNames[4];

constexpr size_t FileNameCapacity = 1024;

std::optional<int32_t> StoredNumber(const RegistryKey& key, const char16_t* name) {
    const StoredValue* const value = FindValue(key, name);
    if (!value || value->type != RegistryDword || value->data.size() != 4) return std::nullopt;
    uint32_t number = 0;
    // Bytes are little-endian: 2A 00 00 00 gives 42.
    for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<uint8_t>(value->data[static_cast<size_t>(i)]);
    return static_cast<int32_t>(number);
}

// The stored REG_SZ up to its first NUL, empty when it does not fit.
std::u16string StoredFileName(const RegistryKey& key, const char16_t* name) {
    const StoredValue* const value = FindValue(key, name);
    // More than 2048 bytes cannot fit the 1024-unit buffer, so such a value is dropped.
    if (!value || value->type != RegistryString || value->data.size() > FileNameCapacity * 2) return u"";
    std::u16string units;
    // Bytes are paired little-endian into units, and an odd last byte is ignored.
    for (size_t i = 0; i + 1 < value->data.size(); i += 2) {
        units +=
            static_cast<char16_t>(static_cast<uint8_t>(value->data[i]) | static_cast<uint8_t>(value->data[i + 1]) << 8);
    }
    const size_t end = units.find(u'\0');
    // 1024 units with no NUL leave no room for a terminator, so the name is dropped; 1023 units
    // without a NUL are kept whole.
    if (end == std::u16string::npos && units.size() == FileNameCapacity) return u"";
    return units.substr(0, end);
}

bool IsStoredSound(std::optional<int32_t> code) {
    // The unsigned cast makes any negative number huge, so only 0-30 are accepted; a missing value
    // is refused too.
    return code && static_cast<uint32_t>(*code) <= 30;
}

std::string Bytes(uint32_t number) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(number >> (8 * i) & 0xFF);
    return bytes;
}

std::string Bytes(const std::u16string& text) {
    std::string bytes;
    // The terminator is written too: u"ab" gives 61 00 62 00 00 00.
    for (const char16_t c : text + u'\0') {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool SameValueName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

const StoredValue* FindValue(const RegistryKey& key, std::u16string_view name) {
    for (const StoredValue& value : key.values) {
        if (SameValueName(value.name, name)) return &value;
    }
    return nullptr;
}

void SetValue(RegistryKey& key, StoredValue value) {
    for (StoredValue& old : key.values) {
        if (SameValueName(old.name, value.name)) {
            // The whole value is replaced, name included, in its old position.
            old = std::move(value);
            return;
        }
    }
    key.values.push_back(std::move(value));
}

bool DeleteValue(RegistryKey& key, std::u16string_view name) {
    return std::erase_if(key.values, [&](const StoredValue& value) { return SameValueName(value.name, name); }) != 0;
}

int32_t WriteStatus(const RegistryKey& key, std::u16string_view name) {
    for (const auto& [failing, status] : key.failingWrites) {
        // The first matching entry decides, and 0 means the write succeeds.
        if (SameValueName(failing, name)) return status;
    }
    return 0;
}

std::optional<Settings> LoadSettings(const RegistryKey& key, bool current) {
    if (!key.exists) return std::nullopt;
    const std::optional<int32_t> hotkey = StoredNumber(key, HotkeyValue);
    const std::optional<int32_t> success = StoredNumber(key, SuccessSoundValue);
    const std::optional<int32_t> failure = StoredNumber(key, FailureSoundValue);
    // Any missing or malformed DWORD fails the whole load. Hotkey 0 is accepted without a table
    // check.
    if (!hotkey || (*hotkey != 0 && !IsValidHotkey(*hotkey, current))) return std::nullopt;
    if (!IsStoredSound(success) || !IsStoredSound(failure)) return std::nullopt;

    Settings settings{*hotkey, *success, *failure, u"", u""};
    if (settings.successSound == 30) {
        settings.successFile = StoredFileName(key, SuccessFileValue);
        // With no usable file name, sound 30 falls back to 1 for success and to 29 for failure.
        if (settings.successFile.empty()) settings.successSound = 1;
    }
    if (settings.failureSound == 30) {
        settings.failureFile = StoredFileName(key, FailureFileValue);
        if (settings.failureFile.empty()) settings.failureSound = 29;
    }
    return settings;
}

int32_t SaveSettings(const Settings& settings, RegistryKey& key) {
    // A failed create returns before the key is marked as existing, and nothing is written.
    if (key.createStatus != 0) return key.createStatus;
    key.exists = true;
    int32_t result = 0;
    const auto write = [&](const char16_t* name, uint32_t type, std::string data) {
        // A failing write records its status and the later writes still go ahead, so result holds
        // the last failure.
        if (const int32_t status = WriteStatus(key, name); status != 0) {
            result = status;
        } else {
            SetValue(key, {name, type, std::move(data)});
        }
    };
    write(HotkeyValue, RegistryDword, Bytes(static_cast<uint32_t>(settings.hotkey)));
    write(SuccessSoundValue, RegistryDword, Bytes(static_cast<uint32_t>(settings.successSound)));
    write(FailureSoundValue, RegistryDword, Bytes(static_cast<uint32_t>(settings.failureSound)));
    for (const auto& [name, file] :
         {std::pair{SuccessFileValue, &settings.successFile}, std::pair{FailureFileValue, &settings.failureFile}}) {
        if (file->empty()) {
            // An empty file name removes the value instead, and WriteStatus is not consulted for
            // that removal.
            DeleteValue(key, name);
        } else {
            write(name, RegistryString, Bytes(*file));
        }
    }
    return result;
}

RegistryKey SavedKey(const Settings& settings) {
    RegistryKey key;
    // The save's status is discarded.
    SaveSettings(settings, key);
    return key;
}

std::u16string SystemErrorText(int32_t code, const std::function<std::u16string(uint32_t)>& systemText) {
    constexpr size_t TextCapacity = 1024;
    std::u16string text = u"Unknown error";
    // -1 gives "Unknown error" without calling systemText.
    if (code != -1) {
        text = systemText(static_cast<uint32_t>(code));
        // An empty text, or one of 1024 units or more, is replaced by the number: 5 gives "Error
        // 5".
        if (text.empty() || text.size() >= TextCapacity) text = u"Error " + Decimal(code);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
    return text;
}

}  // namespace reference
