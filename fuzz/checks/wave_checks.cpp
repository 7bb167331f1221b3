/*
 * Runs ReadWaveLength on a copy of one file's bytes and compares the answer with the reference's.
 */
#include "checks/wave_checks.h"

#include "reference/wave.h"
#include "sounds/built_in_sound.h"
#include "support/finding.h"

#include <algorithm>
#include <memory>

void CheckWaveLength(const std::string& file) {
    // Exactly file.size() bytes with nothing spare, so any read past the end falls outside the
    // block.
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[file.size()]);
    std::copy(file.begin(), file.end(), bytes.get());
    constexpr uint32_t Untouched = 0xA5A5A5A5u;
    // The preset shows whether a header that tells no length still wrote milliseconds.
    uint32_t milliseconds = Untouched;
    const bool known = ReadWaveLength(bytes.get(), file.size(), milliseconds);

    const reference::WaveLength expected = reference::ReadWaveLength(file);
    Expect(known == expected.known, "a header read otherwise than the reference");
    if (known) {
        Expect(milliseconds == expected.milliseconds, "a length other than the reference's");
    } else {
        Expect(milliseconds == Untouched, "milliseconds changed by a header that tells no length");
    }
}
