// What the plug-in must make of the host version it reads from %_4ver.
#pragma once

#include <string>

namespace reference {

// The version for the text %_4ver gives, as far as it fits in the plug-in's
// 1024-character buffer: 8-100, or 0 for any other text.
int HostVersion(const std::u16string& text);
// Whether that version selects the current key tables.
inline bool UsesCurrentKeyTable(int version) {
    return version > 23;
}

}  // namespace reference
