// The escapes of the shell's command lines, so that a script or a -c
// command can hold any UTF-16 unit, a lone surrogate too: \uXXXX (four hex
// digits, either case) is that unit and \\ is one backslash. Any other
// backslash stands for itself, so Windows paths need no escapes unless a
// backslash is followed by u and four hex digits.
#pragma once

#include <string>

// The line with its escapes replaced by the units they stand for.
std::wstring Unescape(const std::wstring& line);
// The text written as a command would write it, so that Unescape gives it
// back: each surrogate without its partner as \uXXXX (upper-case hex), and a
// backslash as \\ where it would otherwise begin an escape.
std::wstring Escape(const std::wstring& text);
