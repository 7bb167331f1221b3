/*
 * Models a bounded copy and append into a buffer passed by value at full capacity: Copied
 * truncates the text to leave room for one terminator, and Appended applies Copied from the first
 * NUL on.
 */
#include "reference/text.h"

#include <algorithm>

namespace reference {

std::u16string Copied(std::u16string buffer, const std::u16string& text) {
    if (buffer.empty()) return buffer;
    const size_t n = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), n, buffer.begin());
    buffer[n] = 0;
    return buffer;
}

std::u16string Appended(std::u16string buffer, const std::u16string& text) {
    const size_t used = buffer.find(u'\0');
    if (used == std::u16string::npos) return buffer;
    return buffer.substr(0, used) + Copied(buffer.substr(used), text);
}

}  // namespace reference
