#include "reference/wave.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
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

namespace {

std::string LittleBytes(uint32_t value, size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// A chunk: its tag, the size it declares, and as many bytes of body as it
// holds, padded to an even size.
std::string MadeChunk(const std::string& tag, uint32_t declared, std::string body) {
    if (body.size() % 2) body += '\0';
    return tag + LittleBytes(declared, 4) + body;
}

// A PCM format body of 16 bytes: the rate and the block size decide the length.
std::string MadeFormat(uint32_t rate, uint32_t blockAlign) {
    return LittleBytes(1, 2) + LittleBytes(1, 2) + LittleBytes(rate, 4) + LittleBytes(rate * blockAlign, 4) +
           LittleBytes(blockAlign, 2) + LittleBytes(16, 2);
}

std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (const std::string_view piece : pieces) joined += piece;
    return joined;
}

std::string MadeRiff(const std::string& chunks) {
    return "RIFF" + LittleBytes(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

}  // namespace

std::vector<std::string> WaveEdgeFiles() {
    // The format chunk: what it declares, and how many bytes of its body it holds.
    const std::pair<uint32_t, size_t> formats[] = {{0, 0},   {1, 1},   {14, 14}, {15, 15},        {16, 16},
                                                   {17, 17}, {18, 18}, {20, 16}, {0xFFFFFFFF, 16}};
    const uint32_t dataSizes[] = {0, 1, 3, 0xFFFFFFFE, 0xFFFFFFFF};
    const uint32_t rates[] = {0, 1, 44100, 0xFFFFFFFF};
    const uint32_t aligns[] = {0, 1, 3, 0xFFFF};
    const std::string other = MadeChunk("fmt ", 16, MadeFormat(1000, 1));
    const std::string junk = MadeChunk("junk", 3, "abc");
    const std::string second = MadeChunk("data", 2000, std::string(4, 'e'));
    std::vector<std::string> files;
    for (const auto& [declared, held] : formats) {
        for (const uint32_t rate : rates) {
            for (const uint32_t align : aligns) {
                std::string body = MadeFormat(rate, align);
                body.resize(held, '\0');
                const std::string format = MadeChunk("fmt ", declared, body);
                for (const uint32_t size : dataSizes) {
                    const std::string data = MadeChunk("data", size, std::string(std::min<uint32_t>(size, 4), 'd'));
                    for (const std::string& chunks : {Joined({format, data}), Joined({data, format}),
                                                      Joined({junk, format, data}), Joined({format, junk, data}),
                                                      Joined({format, other, data}), Joined({data, second, format})}) {
                        files.push_back(MadeRiff(chunks));
                    }
                }
            }
        }
    }
    const std::string plain = MadeRiff(MadeChunk("fmt ", 16, MadeFormat(44100, 2)) + MadeChunk("data", 88200, "dddd"));
    for (const size_t at : {0u, 1u, 2u, 3u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 36u, 37u, 38u, 39u}) {
        std::string changed = plain;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        files.push_back(changed);
    }
    return files;
}

}  // namespace reference
