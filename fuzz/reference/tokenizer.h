// How the clavonet command's argument text must split into ArgList.
#pragma once

#include <string>
#include <vector>

namespace reference {

inline constexpr int MaxArguments = 1024;
inline constexpr int ArgumentBufferLength = 8192;

struct Tokens {
    int result = 0;      // the number of arguments, or -1 after an overflow
    int overflowAt = 0;  // after an overflow, the position it reports
    // For each argument: where it begins in argbuf, its length before
    // trimming, and its text after.
    std::vector<int> starts;
    std::vector<int> untrimmed;
    std::vector<std::u16string> arguments;
};

Tokens Tokenize(const std::u16string& text);
// The overflow message after the prefix.
std::u16string OverflowReport(int position);

}  // namespace reference
