// How the clavonet command's argument text must split into ArgList. The
// whole text is cut into words at unquoted white space first; each word is
// then cut into switches, and the pieces are laid out in the buffer last,
// where the limits of 1024 arguments and 8192 characters apply.
#pragma once

#include <string>
#include <string_view>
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

// Reads text up to its first NUL.
Tokens Tokenize(std::u16string_view text);

// Turns what argbuf (all 8192 characters) held before a call that did not
// overflow into what it must hold after: each argument's text, NUL over its
// terminator and its trimmed characters, NUL at the start when there is no
// argument, the rest as it was.
void UpdateArgumentBuffer(std::u16string& buffer, const Tokens& tokens);

}  // namespace reference
