// Direct access to the plug-in's registry key for the tests, under
// HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE of Wine's real registry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

inline constexpr wchar_t SettingsKeyPath[] = L"Software\\Tarnwick\\Clavonet";
// The values under it: three REG_DWORD codes and two REG_SZ file names.
inline constexpr wchar_t HotkeyValue[] = L"Copy hotkey";
inline constexpr wchar_t SuccessSoundValue[] = L"Copy success sound";
inline constexpr wchar_t FailureSoundValue[] = L"Copy failure sound";
inline constexpr wchar_t SuccessFileValue[] = L"Copy success filename";
inline constexpr wchar_t FailureFileValue[] = L"Copy failure filename";

// Removes the key and everything in it.
void DeleteSettingsKey(HKEY root);
// Removes the key under both roots: no settings are saved afterwards.
void DeleteSavedSettings();
// Writes a value of any type with exactly these bytes, creating the key.
void WriteRawValue(HKEY root, const wchar_t* name, DWORD type, const void* data, DWORD size);
void WriteNumberValue(HKEY root, const wchar_t* name, int32_t value);
// Writes a REG_SZ with its terminator.
void WriteTextValue(HKEY root, const wchar_t* name, const std::wstring& text);
// Writes a REG_SZ of exactly the text's bytes, without a terminator (none at
// all for an empty text). RegSetValueExW adds one of its own when the
// character after the counted bytes is a NUL, so that one is not.
void WriteTextWithoutTerminator(HKEY root, const wchar_t* name, const std::wstring& text);
void DeleteValue(HKEY root, const wchar_t* name);

struct StoredValue {
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
    int32_t number() const;
    std::wstring text() const;
};
StoredValue ReadValue(HKEY root, const wchar_t* name);

// Writes a complete set of the five values (file names only when given).
void WriteSettingsValues(HKEY root, int32_t hotkey, int32_t success, int32_t failure,
                         const std::wstring& successFile = L"", const std::wstring& failureFile = L"");
