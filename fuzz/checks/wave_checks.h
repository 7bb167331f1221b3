// ReadWaveLength held against the reference's chunk list on one file:
// whether the header tells a length, and the length, and milliseconds left
// as they were when it does not. The bytes are copied into a heap block of
// exactly their size, so that AddressSanitizer reports a read past the
// file's end. Shared by the fuzz target and the exhaustive check.
#pragma once

#include <string>

void CheckWaveLength(const std::string& file);
