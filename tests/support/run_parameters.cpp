/*
 * Turns environment text into 64-bit whole numbers. WholeNumber takes decimal digits only and
 * refuses any that would overflow. ReadEnvironmentNumber fetches a variable in two calls, first
 * for the size it needs and then for its value, and hands that text to WholeNumber. When the first
 * call answers 0, it returns neither value nor error; otherwise it returns the number or a message
 * quoting the text.
 */
#include "tests/support/run_parameters.h"

#include <windows.h>

#include <limits>
#include <vector>

std::optional<unsigned long long> WholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    constexpr unsigned long long Most = std::numeric_limits<unsigned long long>::max();
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<unsigned long long>(c - '0');
        // This checks that value * 10 + digit stays within Most before computing it. With value
        // 1844674407370955161, digit 5 passes, because (Most - 5) / 10 is 1844674407370955161, and
        // the result is exactly Most. Digit 6 is refused, because (Most - 6) / 10 is
        // 1844674407370955160.
        if (value > (Most - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

EnvironmentNumber ReadEnvironmentNumber(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return {};
    std::vector<char> value(size);
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    // On success the second call returns the characters written without the terminator, which is
    // fewer than size. A failing call, or one that needs a bigger buffer because the variable grew
    // between the calls, is taken as empty text, which WholeNumber refuses.
    const std::string text(value.data(), length < size ? length : 0);
    if (const auto number = WholeNumber(text)) return {number, ""};
    return {std::nullopt, std::string(name) + " is not a whole decimal number of at most 64 bits: \"" + text + "\""};
}
