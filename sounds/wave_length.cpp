// The playing time of a RIFF/WAVE file, read from its header alone.
#include "sounds/built_in_sound.h"

namespace {

uint32_t ReadU16(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t ReadU32(const unsigned char* p) {
    return ReadU16(p) | ReadU16(p + 2) << 16;
}

bool IsTag(const unsigned char* p, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        if (p[i] != static_cast<unsigned char>(tag[i])) return false;
    }
    return true;
}

constexpr size_t ChunkHeader = 8;        // tag and size
constexpr size_t FormatFields = 16;      // PCM's "fmt " body
constexpr size_t RateOffset = 12;        // nSamplesPerSec, from the chunk's start
constexpr size_t BlockAlignOffset = 20;  // nBlockAlign

}  // namespace

// The first "fmt " and the first "data" chunk count, in any order. The data
// chunk's declared size counts even where the file ends sooner: a length
// may come out longer than the sound plays, never shorter.
bool ReadWaveLength(const unsigned char* bytes, size_t size, uint32_t& milliseconds) {
    if (!bytes || size < 12 || !IsTag(bytes, "RIFF") || !IsTag(bytes + 8, "WAVE")) return false;
    uint64_t bytesPerSecond = 0;
    uint64_t dataBytes = 0;
    bool format = false;
    bool data = false;
    size_t offset = 12;
    while (size - offset >= ChunkHeader && !(format && data)) {
        const unsigned char* chunk = bytes + offset;
        const uint32_t length = ReadU32(chunk + 4);
        if (!format && IsTag(chunk, "fmt ")) {
            if (length < FormatFields || size - offset - ChunkHeader < FormatFields) return false;
            format = true;
            bytesPerSecond = uint64_t{ReadU32(chunk + RateOffset)} * ReadU16(chunk + BlockAlignOffset);
        } else if (!data && IsTag(chunk, "data")) {
            data = true;
            dataBytes = length;
        }
        // Chunks are padded to an even size.
        const uint64_t next = uint64_t{offset} + ChunkHeader + length + (length & 1);
        if (next > size) break;
        offset = static_cast<size_t>(next);
    }
    if (!format || !data || bytesPerSecond == 0) return false;
    const uint64_t rounded = (dataBytes * 1000 + bytesPerSecond - 1) / bytesPerSecond;
    milliseconds = rounded > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(rounded);
    return true;
}
