#include "reference/host.h"

#include "reference/characters.h"

#include <cstdint>

namespace reference {

int HostVersion(const std::u16string& text) {
    // A value that fills the buffer loses its last character to the terminator.
    constexpr size_t VersionCapacity = 1024;
    int32_t version = 0;
    const bool fits = ReadLong(std::u16string_view(text).substr(0, VersionCapacity - 1), version);
    return fits && version >= 8 && version <= 100 ? version : 0;
}

}  // namespace reference
