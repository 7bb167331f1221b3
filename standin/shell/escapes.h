// The escapes of the shell's scripts and -c commands, so that they can hold
// any UTF-16 unit, a lone surrogate too: \uXXXX (four hex digits, either
// case) is that unit and \\ is one backslash. Any other backslash stands for
// itself, so Windows paths need no escapes unless a backslash is followed by
// u and four hex digits. A line typed at the prompt has none: it is taken as
// typed, as the host takes it, so a UNC path keeps both its backslashes.
#pragma once

#include <string>

// How a command line is written: with the escapes (a script's line or a -c
// command), or as typed at the prompt.
enum class LineForm { Escaped, Typed };

// The text the line stands for: its escapes replaced by the units they
// stand for, or a typed line as it is.
std::wstring Unescape(const std::wstring& line, LineForm form);
// The text written in the form of the line that asked for it: each
// surrogate without its partner as \uXXXX (upper-case hex), which no key
// types; in the escaped form also a backslash as \\ where it would otherwise
// begin an escape, so that Unescape gives the text back.
std::wstring Escape(const std::wstring& text, LineForm form);
