// ReadWaveLength against the reference on files built at and around the
// edges of every header field, each whole and cut short at every length:
// the chunks in six orders (the format first or last, a chunk of odd size
// before or between them, a second format, a second data chunk); a format
// chunk declaring 0, 1, 14 to 18 bytes (shorter than its fields, with more
// chunks after it, or longer), past the end of the file, or more than it
// holds; a data chunk declaring 0, 1, 3 bytes or the most there are; rates
// and block sizes of 0, 1, a real one and the largest; and every byte of
// the RIFF, WAVE, "fmt " and "data" tags changed.
#include "checks/wave_checks.h"
#include "exhaustive/space.h"
#include "support/finding.h"

#include <utility>

namespace {

std::string Little(uint32_t value, size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// A chunk: its tag, the size it declares, and as many bytes of body as it
// holds, padded to an even size.
std::string Chunk(const std::string& tag, uint32_t declared, std::string body) {
    if (body.size() % 2) body += '\0';
    return tag + Little(declared, 4) + body;
}

// A PCM format body of 16 bytes: the rate and the block size decide the length.
std::string Format(uint32_t rate, uint32_t blockAlign) {
    return Little(1, 2) + Little(1, 2) + Little(rate, 4) + Little(rate * blockAlign, 4) + Little(blockAlign, 2) +
           Little(16, 2);
}

std::string Riff(const std::string& chunks) {
    return "RIFF" + Little(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// The file and every file it begins with.
long CheckEveryCut(const std::string& file) {
    for (size_t size = 0; size <= file.size(); ++size) {
        const std::string cut = file.substr(0, size);
        FindingContext("the bytes", std::u16string(cut.begin(), cut.end()));
        CheckWaveLength(cut);
    }
    return static_cast<long>(file.size()) + 1;
}

}  // namespace

int main() {
    std::printf("the WAVE header:\n");
    // The format chunk: what it declares, and how many bytes of its body it holds.
    const std::pair<uint32_t, size_t> formats[] = {{0, 0},   {1, 1},   {14, 14}, {15, 15},        {16, 16},
                                                   {17, 17}, {18, 18}, {20, 16}, {0xFFFFFFFF, 16}};
    const uint32_t dataSizes[] = {0, 1, 3, 0xFFFFFFFE, 0xFFFFFFFF};
    const uint32_t rates[] = {0, 1, 44100, 0xFFFFFFFF};
    const uint32_t aligns[] = {0, 1, 3, 0xFFFF};
    {
        const Space space("6 orders x 9 formats x 5 data sizes x 4 rates x 4 blocks, every cut");
        long count = 0;
        for (const auto& [declared, held] : formats) {
            for (const uint32_t rate : rates) {
                for (const uint32_t align : aligns) {
                    std::string body = Format(rate, align);
                    body.resize(held, '\0');
                    const std::string format = Chunk("fmt ", declared, body);
                    const std::string other = Chunk("fmt ", 16, Format(1000, 1));
                    const std::string junk = Chunk("junk", 3, "abc");
                    for (const uint32_t size : dataSizes) {
                        const std::string data = Chunk("data", size, std::string(std::min<uint32_t>(size, 4), 'd'));
                        const std::string second = Chunk("data", 2000, std::string(4, 'e'));
                        for (const std::string& chunks : {format + data, data + format, junk + format + data,
                                                          format + junk + data, format + other + data,
                                                          data + second + format}) {
                            count += CheckEveryCut(Riff(chunks));
                        }
                    }
                }
            }
        }
        space.Done(count);
    }
    {
        const Space space("every byte of every tag changed, every cut");
        const std::string file = Riff(Chunk("fmt ", 16, Format(44100, 2)) + Chunk("data", 88200, "dddd"));
        long count = 0;
        for (const size_t at : {0u, 1u, 2u, 3u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 36u, 37u, 38u, 39u}) {
            std::string changed = file;
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            count += CheckEveryCut(changed);
        }
        space.Done(count);
    }
    return 0;
}
