// The plug-in's character classes and ASCII case rules, as its users are
// promised them: the base of every reference here. Written from those
// rules alone; nothing of the plug-in's code is used. Above U+00FF the
// classes are the platform's, read from the table the fake platform
// answers with.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

// U+0009-U+000D, U+0020, U+00A0 and, above U+00FF, the platform's spaces;
// U+FFFF never.
bool IsWhiteSpace(char16_t c);
// A-Z, a-z, U+00C0-U+00FF but U+00D7 and U+00F7 and, above U+00FF, the
// platform's alphabetic, upper-case and lower-case characters; U+FFFF never.
bool IsLetter(char16_t c);
// Whole texts equal with A-Z equal to a-z, every other character exactly.
bool EqualsFolded(const std::u16string& a, const std::u16string& b);
// Whether text begins with prefix, A-Z equal to a-z.
bool StartsFolded(const std::u16string& text, const std::u16string& prefix);
// A signed number in decimal, as "%d" writes it.
std::u16string Decimal(int64_t value);

}  // namespace reference
