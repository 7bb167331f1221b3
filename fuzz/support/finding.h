// How the harness reports a fault: a message on standard error, then abort,
// which libFuzzer turns into a saved reproducer.
#pragma once

#include <string>

[[noreturn]] void Finding(const char* what);
[[noreturn]] void Finding(const char* what, const std::u16string& text);

// Stops with what unless holds.
inline void Expect(bool holds, const char* what) {
    if (!holds) Finding(what);
}
// Stops with what, the text found and the one expected, unless they are the same.
void ExpectText(const std::u16string& found, const std::u16string& expected, const char* what);

// What an exhaustive check is on (a libFuzzer target saves its input
// instead): named after every finding from now on.
void FindingContext(const std::string& what, const std::u16string& text);
