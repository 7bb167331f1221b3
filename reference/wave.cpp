#include "reference/wave.h"

#include <vector>

namespace reference {

namespace {

struct Chunk {
    std::string tag;
    uint32_t declared;  // the size its header gives
    std::string body;   // the bytes of the body the file holds
};

uint32_t Little(const std::string& bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t k = count; k-- > 0;) value = value * 256 + static_cast<unsigned char>(bytes[at + k]);
    return value;
}

// After "RIFF", its size and "WAVE", chunk after chunk: a tag, a size and
// the body, padded to an even size. A chunk header needs all 8 bytes; a
// chunk whose body (or padding) runs past the end of the file is the last.
std::vector<Chunk> Chunks(const std::string& file) {
    std::vector<Chunk> chunks;
    size_t at = 12;
    while (file.size() >= at + 8) {
        Chunk chunk{file.substr(at, 4), Little(file, at + 4, 4), file.substr(at + 8)};
        const uint64_t end = uint64_t{at} + 8 + chunk.declared + chunk.declared % 2;
        if (chunk.body.size() > chunk.declared) chunk.body.resize(chunk.declared);
        chunks.push_back(chunk);
        if (end > file.size()) break;
        at = static_cast<size_t>(end);
    }
    return chunks;
}

}  // namespace

WaveLength ReadWaveLength(const std::string& file) {
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0) return {};
    const Chunk* format = nullptr;
    const Chunk* data = nullptr;
    const std::vector<Chunk> chunks = Chunks(file);
    for (const Chunk& chunk : chunks) {
        if (!format && chunk.tag == "fmt ") format = &chunk;
        if (!data && chunk.tag == "data") data = &chunk;
    }
    // PCM's format fields take 16 bytes: the rate at 4, the block size at 12.
    if (!format || !data || format->declared < 16 || format->body.size() < 16) return {};
    const uint64_t bytesPerSecond = uint64_t{Little(format->body, 4, 4)} * Little(format->body, 12, 2);
    if (bytesPerSecond == 0) return {};
    const uint64_t thousandths = uint64_t{data->declared} * 1000;
    uint64_t milliseconds = thousandths / bytesPerSecond;
    if (thousandths % bytesPerSecond != 0) ++milliseconds;
    return {true, milliseconds > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(milliseconds)};
}

}  // namespace reference
