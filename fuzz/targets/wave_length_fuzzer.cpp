// ReadWaveLength on any bytes, against the reference's chunk list: whether
// the header tells a length, and the length, and milliseconds left as they
// were when it does not.
#include "checks/wave_checks.h"

#include <cstddef>
#include <cstdint>

// Input: the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckWaveLength(std::string(data, data + size));
    return 0;
}
