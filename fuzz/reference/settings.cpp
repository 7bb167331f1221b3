/*
 * Models how the plug-in loads and saves its settings record in the fake registry. LoadSettings
 * reads the three REG_DWORD values through StoredNumber and refuses the whole set if any of them
 * is missing, mistyped or out of range. It reads a file name only for a sound of 30, and drops
 * back to that sound's default when the name comes out empty. SaveSettings writes the three
 * numbers, then writes or deletes each file name, and returns the status of the last failed write.
 * SystemErrorText gives the text reported for such a status.
 */
#include "reference/settings.h"

#include "reference/characters.h"
#include "reference/keys.h"

namespace reference {

namespace {

constexpr char16_t HotkeyValue[] = u"Copy hotkey";
constexpr char16_t SuccessSoundValue[] = u"Copy success sound";
constexpr char16_t FailureSoundValue[] = u"Copy failure sound";
constexpr char16_t SuccessFileValue[] = u"Copy success filename";
constexpr char16_t FailureFileValue[] = u"Copy failure filename";

constexpr size_t FileNameCapacity = 1024;

// Assembles the four stored bytes little-endian, from byte 3 down to byte 0: bytes 2E 00 01 00
// give 0x0001002E, the default Alt-C.
std::optional<int32_t> StoredNumber(const fake::RegistryRoot& root, const char16_t* name) {
    const fake::RegistryValue* const value = fake::FindValue(root, name);
    // Any other type, or a size other than exactly four bytes, counts as absent, so LoadSettings
    // refuses the set.
    if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<uint8_t>(value->data[static_cast<size_t>(i)]);
    return static_cast<int32_t>(number);
}

// The stored REG_SZ up to its first NUL, empty when it does not fit.
std::u16string StoredFileName(const fake::RegistryRoot& root, const char16_t* name) {
    const fake::RegistryValue* const value = fake::FindValue(root, name);
    // A value longer than 2048 bytes, which is 1024 UTF-16 units, is rejected outright, before any
    // units are read.
    if (!value || value->type != REG_SZ || value->data.size() > FileNameCapacity * 2) return u"";
    std::u16string units;
    // Pairs bytes little-endian into units; an odd trailing byte is dropped because i + 1 must
    // stay below the size.
    for (size_t i = 0; i + 1 < value->data.size(); i += 2) {
        units +=
            static_cast<char16_t>(static_cast<uint8_t>(value->data[i]) | static_cast<uint8_t>(value->data[i + 1]) << 8);
    }
    const size_t end = units.find(u'\0');
    // Exactly 1024 units with no NUL leave no room for a terminator, so the name is empty; 1023
    // such units are kept whole, since substr with npos takes everything.
    if (end == std::u16string::npos && units.size() == FileNameCapacity) return u"";
    return units.substr(0, end);
}

bool IsStoredSound(std::optional<int32_t> code) {
    // The unsigned cast turns negative codes into huge values, so one comparison covers 0-30: -1
    // becomes 0xFFFFFFFF and is refused.
    return code && static_cast<uint32_t>(*code) <= 30;
}

// The inverse of StoredNumber: byte i is bits 8i to 8i+7.
std::string Bytes(uint32_t number) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(number >> (8 * i) & 0xFF);
    return bytes;
}

// UTF-16LE with a NUL appended, so a name of n characters stores 2(n+1) bytes.
std::string Bytes(const std::u16string& text) {
    std::string bytes;
    for (const char16_t c : text + u'\0') {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace

std::optional<Settings> LoadSettings(const fake::RegistryRoot& root, bool current) {
    if (!root.keyExists) return std::nullopt;
    const std::optional<int32_t> hotkey = StoredNumber(root, HotkeyValue);
    const std::optional<int32_t> success = StoredNumber(root, SuccessSoundValue);
    const std::optional<int32_t> failure = StoredNumber(root, FailureSoundValue);
    // A hotkey of 0 means none and skips the key-table check.
    if (!hotkey || (*hotkey != 0 && !IsValidHotkey(*hotkey, current))) return std::nullopt;
    if (!IsStoredSound(success) || !IsStoredSound(failure)) return std::nullopt;

    // The file names stay empty unless their sound is 30.
    Settings settings{*hotkey, *success, *failure, u"", u""};
    if (settings.successSound == 30) {
        settings.successFile = StoredFileName(root, SuccessFileValue);
        // The fallbacks 1 and 29 are the same as the Settings defaults.
        if (settings.successFile.empty()) settings.successSound = 1;
    }
    if (settings.failureSound == 30) {
        settings.failureFile = StoredFileName(root, FailureFileValue);
        if (settings.failureFile.empty()) settings.failureSound = 29;
    }
    return settings;
}

int32_t SaveSettings(const Settings& settings, fake::RegistryRoot& root) {
    // If the key cannot be created, nothing is written and the key is not marked as existing.
    if (root.createStatus != ERROR_SUCCESS) return root.createStatus;
    root.keyExists = true;
    int32_t result = ERROR_SUCCESS;
    // A failing write records its status and skips only that value; the values after it are still
    // written, so result ends up holding the last failure.
    const auto write = [&](const char16_t* name, DWORD type, std::string data) {
        if (const LSTATUS status = fake::WriteStatus(root, name); status != ERROR_SUCCESS) {
            result = status;
        } else {
            fake::SetValue(root, {name, type, std::move(data)});
        }
    };
    write(HotkeyValue, REG_DWORD, Bytes(static_cast<uint32_t>(settings.hotkey)));
    write(SuccessSoundValue, REG_DWORD, Bytes(static_cast<uint32_t>(settings.successSound)));
    write(FailureSoundValue, REG_DWORD, Bytes(static_cast<uint32_t>(settings.failureSound)));
    for (const auto& [name, file] :
         {std::pair{SuccessFileValue, &settings.successFile}, std::pair{FailureFileValue, &settings.failureFile}}) {
        if (file->empty()) {
            // Deleting goes around write, so a failure set up for a file-name value has no effect
            // when that name is empty.
            fake::DeleteValue(root, name);
        } else {
            write(name, REG_SZ, Bytes(*file));
        }
    }
    return result;
}

std::u16string SystemErrorText(int32_t code) {
    constexpr size_t TextCapacity = 1024;
    std::u16string text = u"Unknown error";
    // -1 gets fixed text; any other code asks the system, and an empty answer or one of 1024 or
    // more characters becomes "Error " and the decimal code.
    if (code != -1) {
        text = fake::SystemText(static_cast<DWORD>(code));
        if (text.empty() || text.size() >= TextCapacity) text = u"Error " + Decimal(code);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
    return text;
}

}  // namespace reference
