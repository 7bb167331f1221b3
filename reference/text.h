// What the plug-in's text helpers must leave in a buffer: the buffer is
// given whole, capacity characters, terminators included.
#pragma once

#include <string>

namespace reference {

// CopyBounded: as much of text as fits before a terminator; a buffer of no
// characters is left as it is.
std::u16string Copied(std::u16string buffer, const std::u16string& text);
// AppendText: text copied from the buffer's first terminator on; a buffer
// without one is left as it is.
std::u16string Appended(std::u16string buffer, const std::u16string& text);

}  // namespace reference
