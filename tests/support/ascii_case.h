// ASCII case for the tests, written apart from the plug-in's own helpers:
// only A-Z and a-z change or fold, every other character stays itself.
#pragma once

#include <string>
#include <string_view>

inline std::wstring AsciiUpper(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

inline std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

inline bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    return AsciiLower(std::wstring(a)) == AsciiLower(std::wstring(b));
}

inline bool HasAsciiLowerCase(std::wstring_view text) {
    for (const wchar_t c : text) {
        if (c >= L'a' && c <= L'z') return true;
    }
    return false;
}
