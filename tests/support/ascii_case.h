// ASCII case for the tests, written apart from the plug-in's own helpers:
// only A-Z and a-z change or fold, every other character stays itself.
#pragma once

#include <string>
#include <string_view>

constexpr bool IsAsciiUpper(wchar_t c) {
    return c >= L'A' && c <= L'Z';
}
constexpr bool IsAsciiLower(wchar_t c) {
    return c >= L'a' && c <= L'z';
}
// A-Z to a-z.
constexpr wchar_t AsciiLower(wchar_t c) {
    return IsAsciiUpper(c) ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}
// a-z to A-Z.
constexpr wchar_t AsciiUpper(wchar_t c) {
    return IsAsciiLower(c) ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}
// a-z to A-Z and A-Z to a-z.
constexpr wchar_t SwapAsciiCase(wchar_t c) {
    return IsAsciiLower(c) ? AsciiUpper(c) : AsciiLower(c);
}

inline std::wstring AsciiUpper(std::wstring text) {
    for (wchar_t& c : text) c = AsciiUpper(c);
    return text;
}

inline std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text) c = AsciiLower(c);
    return text;
}

inline std::wstring SwapAsciiCase(std::wstring text) {
    for (wchar_t& c : text) c = SwapAsciiCase(c);
    return text;
}

inline bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    return AsciiLower(std::wstring(a)) == AsciiLower(std::wstring(b));
}

inline bool HasAsciiLowerCase(std::wstring_view text) {
    for (const wchar_t c : text) {
        if (IsAsciiLower(c)) return true;
    }
    return false;
}
