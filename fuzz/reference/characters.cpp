/*
 * Character classes and case folding for every reference. Below U+0100 the classes come from fixed
 * ranges, and above it from fake::CharacterType. Folding maps only A-Z to a-z, so every other unit
 * must match exactly.
 */
#include "reference/characters.h"

#include "fake/fake.h"

#include <algorithm>

namespace reference {

bool IsWhiteSpace(char16_t c) {
    if (c <= 0xFF) return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
    return c != 0xFFFF && (fake::CharacterType(c) & C1_SPACE) != 0;
}

bool IsLetter(char16_t c) {
    if (c <= 0xFF) return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    return c != 0xFFFF && (fake::CharacterType(c) & (C1_ALPHA | C1_UPPER | C1_LOWER)) != 0;
}

namespace {

char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool EqualsFolded(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

bool StartsFolded(const std::u16string& text, const std::u16string& prefix) {
    // The size check comes first so substr never reaches past the end. For example, "/Kx" with
    // prefix "/k" compares "/K" to "/k".
    return text.size() >= prefix.size() && EqualsFolded(text.substr(0, prefix.size()), prefix);
}

std::u16string Decimal(int64_t value) {
    std::u16string text;
    // to_string gives only '-' and ASCII digits, so each char widens unchanged: -12 becomes
    // u"-12".
    for (const char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

}  // namespace reference
