/*
 * Writes a WAVE file of 16-bit mono PCM at 22,050 samples a second. The samples are built in
 * memory, and a 44-byte RIFF header sized from them is filled in. Both are written, with two
 * WriteFile calls, to a file that is created or overwritten.
 */
#include "tests/support/wave_file.h"

#include <windows.h>

#include <cstdint>
#include <vector>

bool WriteToneFile(const std::wstring& path, unsigned milliseconds, bool silent) {
    constexpr uint32_t Rate = 22050;
    // The sample count rounds down: 100 ms gives 22050 * 100 / 1000 = 2205 samples, 1 ms gives 22.
    std::vector<int16_t> samples(static_cast<size_t>(Rate) * milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The level flips every 25 samples, a full cycle every 50, giving 22050 / 50 = 441 Hz at
        // amplitude 6000.
        samples[i] = static_cast<int16_t>(silent ? 0 : (i / 25 % 2) ? 6000 : -6000);
    }
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    struct {
        char riff[4] = {'R', 'I', 'F', 'F'};
        uint32_t riffSize = 0;
        char wave[4] = {'W', 'A', 'V', 'E'};
        char fmt[4] = {'f', 'm', 't', ' '};
        uint32_t fmtSize = 16;
        uint16_t format = 1;
        uint16_t channels = 1;
        uint32_t sampleRate = Rate;
        uint32_t byteRate = Rate * 2;
        uint16_t blockAlign = 2;
        uint16_t bits = 16;
        char data[4] = {'d', 'a', 't', 'a'};
        uint32_t dataSize = 0;
    } header;
    static_assert(sizeof header == 44);
    // riffSize counts everything after its own field: the 36 header bytes that follow it plus the
    // data.
    header.riffSize = 36 + dataBytes;
    header.dataSize = dataBytes;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, &header, sizeof header, &written, nullptr) &&
                    WriteFile(file, samples.data(), dataBytes, &written, nullptr);
    // The handle is closed whether or not the writes succeeded; a short or failed second write
    // still returns false.
    CloseHandle(file);
    return ok;
}
