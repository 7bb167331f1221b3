/*
 * Character classes, ASCII-only folding and decimal conversion on UTF-16 units and views. Units up
 * to U+00FF are classified by fixed ranges and higher ones through GetStringTypeW, with U+FFFF
 * excluded first. ReadLong reads like wcstol, but it saturates at the 32-bit limits and reports
 * whether the number fit.
 */
#include "reference/characters.h"

#include <windows.h>

#include <algorithm>

namespace reference {

namespace {

// What the platform says of a unit above U+00FF.
WORD PlatformType(char16_t c) {
    const auto unit = static_cast<wchar_t>(c);
    WORD type = 0;
    // A failed query gives 0, which matches no class.
    return GetStringTypeW(CT_CTYPE1, &unit, 1, &type) ? type : 0;
}

char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool IsWhiteSpace(char16_t c) {
    if (c <= 0xFF) return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
    return c != 0xFFFF && (PlatformType(c) & C1_SPACE) != 0;
}

bool IsLetter(char16_t c) {
    if (c <= 0xFF) return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    return c != 0xFFFF && (PlatformType(c) & (C1_ALPHA | C1_UPPER | C1_LOWER)) != 0;
}

bool EqualsFolded(std::u16string_view a, std::u16string_view b) {
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

bool StartsFolded(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsFolded(text.substr(0, prefix.size()), prefix);
}

std::u16string UpperAscii(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

std::u16string Decimal(int64_t value) {
    std::u16string text;
    // std::to_string writes only ASCII digits and '-', so widening each char is exact: -42 gives
    // u"-42".
    for (const char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

bool ReadLong(std::u16string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    // A sign with no digits after it reads as 0, which fits.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    constexpr int64_t Beyond = int64_t{1} << 40;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Digits are still consumed once magnitude reaches 2^40 but are no longer added, so a long
        // run cannot overflow int64 and stays outside the 32-bit range.
        if (magnitude < Beyond) magnitude = magnitude * 10 + (text[i] - u'0');
    }
    const int64_t number = negative ? -magnitude : magnitude;
    const bool fits = number >= INT32_MIN && number <= INT32_MAX;
    // "-3000000000" gives INT32_MIN and false; "-2147483648" fits exactly.
    value = fits ? static_cast<int32_t>(number) : (negative ? INT32_MIN : INT32_MAX);
    return fits;
}

}  // namespace reference
