/*
 * Reads, writes and deletes the plug-in's settings key and its values straight through the
 * registry API, so a test can set up or inspect what is stored. Every writer goes through
 * WriteRawValue, which creates the key when it is missing. Errors are dropped without a report, so
 * reading back with ReadValue is how a test learns what landed.
 */
#include "tests/support/registry_store.h"

#include <cstring>

void DeleteSettingsKey(HKEY root) {
    // RegDeleteTreeW removes the key's values and subkeys but leaves the key itself, which
    // RegDeleteKeyW then removes now that it is empty; both fail quietly when the key is absent.
    RegDeleteTreeW(root, SettingsKeyPath);
    RegDeleteKeyW(root, SettingsKeyPath);
}

void DeleteSavedSettings() {
    DeleteSettingsKey(HKEY_CURRENT_USER);
    DeleteSettingsKey(HKEY_LOCAL_MACHINE);
}

void WriteRawValue(HKEY root, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // When the key cannot be created or opened nothing is written and the caller is not told.
    if (RegCreateKeyExW(root, SettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void WriteNumberValue(HKEY root, const wchar_t* name, int32_t value) {
    WriteRawValue(root, name, REG_DWORD, &value, sizeof value);
}

void WriteTextValue(HKEY root, const wchar_t* name, const std::wstring& text) {
    WriteRawValue(root, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void WriteTextWithoutTerminator(HKEY root, const wchar_t* name, const std::wstring& text) {
    // For L"ab" the buffer holds "ab#" and the size counts only 4 bytes, so the character after
    // them is the '#'.
    std::wstring followed = text + L'#';
    WriteRawValue(root, name, REG_SZ, followed.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

void DeleteValue(HKEY root, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, SettingsKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

int32_t StoredValue::number() const {
    int32_t value = 0;
    // At most 4 bytes are copied: shorter data fills only the low bytes and leaves the rest 0, and
    // empty data gives 0.
    std::memcpy(&value, data.data(), data.size() < sizeof value ? data.size() : sizeof value);
    return value;
}

std::wstring StoredValue::text() const {
    // An odd byte count loses its last byte, for example 7 bytes give 3 characters; a stored
    // terminator stays, so "ab" written with one reads back as 3 characters ending in L'\0'.
    std::wstring out(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(out.data(), data.data(), out.size() * sizeof(wchar_t));
    return out;
}

StoredValue ReadValue(HKEY root, const wchar_t* name) {
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, SettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; present stays false when the key
    // or the value is missing.
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        value.present = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return value;
}

void WriteSettingsValues(HKEY root, int32_t hotkey, int32_t success, int32_t failure, const std::wstring& successFile,
                         const std::wstring& failureFile) {
    WriteNumberValue(root, HotkeyValue, hotkey);
    WriteNumberValue(root, SuccessSoundValue, success);
    WriteNumberValue(root, FailureSoundValue, failure);
    // An empty name writes nothing, so with the defaults only the three numbers are written.
    if (!successFile.empty()) WriteTextValue(root, SuccessFileValue, successFile);
    if (!failureFile.empty()) WriteTextValue(root, FailureFileValue, failureFile);
}
