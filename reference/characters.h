// The character rules every reference here builds on: the classes of white
// space and letters, and the ASCII-only case rules. Written from the rules
// the plug-in promises its users; nothing of the plug-in's code is used.
// Above U+00FF the classes are the platform's, asked through
// GetStringTypeW (in the native build, the fake platform's answer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reference {

// U+0009-U+000D, U+0020, U+00A0 and, above U+00FF, the platform's spaces;
// U+FFFF never.
bool IsWhiteSpace(char16_t c);
// A-Z, a-z, U+00C0-U+00FF but U+00D7 and U+00F7 and, above U+00FF, the
// platform's alphabetic, upper-case and lower-case characters; U+FFFF never.
bool IsLetter(char16_t c);

// Whole texts equal with A-Z equal to a-z, every other character exactly.
bool EqualsFolded(std::u16string_view a, std::u16string_view b);
// Whether text begins with prefix, A-Z equal to a-z.
bool StartsFolded(std::u16string_view text, std::u16string_view prefix);
// text with a-z changed to A-Z, and nothing else.
std::u16string UpperAscii(std::u16string text);

// A signed number in decimal, as "%d" writes it.
std::u16string Decimal(int64_t value);
// A number read as a C runtime's wcstol reads it: white space, a sign,
// digits up to the first character that is not one. False when it does not
// fit in 32 bits; value is then the nearest limit.
bool ReadLong(std::u16string_view text, int32_t& value);

}  // namespace reference
