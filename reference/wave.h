// How long a RIFF/WAVE file plays, as its header tells: the whole file read
// as a list of chunks first, then the first "fmt " and "data" chunks looked
// up in that list.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

struct WaveLength {
    bool known = false;         // the header tells a length
    uint32_t milliseconds = 0;  // rounded up, at most 0xFFFFFFFF
};

// file: the file's bytes, exactly as many as it has.
WaveLength ReadWaveLength(const std::string& file);

}  // namespace reference
