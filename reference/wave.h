// How long a RIFF/WAVE file plays, as its header tells: the whole file read
// as a list of chunks first, then the first "fmt " and "data" chunks looked
// up in that list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

struct WaveLength {
    bool known = false;         // the header tells a length
    uint32_t milliseconds = 0;  // rounded up, at most 0xFFFFFFFF
};

// file: the file's bytes, exactly as many as it has.
WaveLength ReadWaveLength(const std::string& file);

// Files built at and around the edges of every header field, for a reader
// to be held to, whole and cut short at every length: the chunks in six
// orders (the format first or last, a chunk of odd size before or between
// them, a second format, a second data chunk); a format chunk declaring 0,
// 1, 14 to 18 bytes (shorter than its fields with more chunks after it, or
// longer), more than it holds, or past the end of the file; a data chunk
// declaring 0, 1, 3 bytes or the most there are; rates and block sizes of
// 0, 1, a real one and the largest; and a file with each byte of its RIFF,
// WAVE, "fmt " and "data" tags changed.
std::vector<std::string> WaveEdgeFiles();

}  // namespace reference
