// ReadWaveLength on any bytes, against the reference's chunk list: whether
// the header tells a length, and the length, and milliseconds left as they
// were when it does not.
#include "reference/wave.h"
#include "sounds/built_in_sound.h"
#include "support/finding.h"

#include <algorithm>
#include <memory>
#include <string>

// Input: the file's bytes. They are copied into a heap block of exactly
// their size, so that AddressSanitizer reports a read past the file's end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<unsigned char[]> file(new unsigned char[size]);
    std::copy_n(data, size, file.get());
    constexpr uint32_t Untouched = 0xA5A5A5A5u;
    uint32_t milliseconds = Untouched;
    const bool known = ReadWaveLength(file.get(), size, milliseconds);

    const reference::WaveLength expected = reference::ReadWaveLength(std::string(data, data + size));
    Expect(known == expected.known, "a header read otherwise than the reference");
    if (known) {
        Expect(milliseconds == expected.milliseconds, "a length other than the reference's");
    } else {
        Expect(milliseconds == Untouched, "milliseconds changed by a header that tells no length");
    }
    return 0;
}
