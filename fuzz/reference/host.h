// What the plug-in must make of the fake host's answers: the error prefix
// and the host version, with the buffers it hands the host for them.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

// A number read as a C runtime's wcstol reads it: white space, a sign,
// digits up to the first character that is not one. False when it does not
// fit in 32 bits; value is then the nearest limit.
bool ReadLong(const std::u16string& text, int32_t& value);
// "Clavonet plugin: " and, when %_batch does not begin with "0", the batch
// file's name, its line in square brackets and two blanks, as far as they
// fit in the 8192-character buffer.
std::u16string ErrorPrefix();
// The version %_4ver gives, as far as it fits in its 1024-character
// buffer: 8-100, or 0 for any other text.
int HostVersion();

}  // namespace reference
