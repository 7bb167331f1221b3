// Private to command/: the argument list that TokenizeArguments fills.
#pragma once

#include "command/command.h"

inline constexpr int MAX_ARGS = 1024;
inline constexpr int MAX_ARG_LEN = 8192;

// The arguments of the latest TokenizeArguments call, valid until the next.
struct ArgumentList {
    wchar_t* argv[MAX_ARGS];
    int32_t arglen[MAX_ARGS];
    int32_t argc;
    wchar_t argbuf[MAX_ARG_LEN];
};
extern ArgumentList ArgList;

// Splits the command's argument text into ArgList; the number of arguments,
// or -1 for a null text or after the overflow message.
int TokenizeArguments(const wchar_t* text);
