// The fake host's answers read from a fuzzer's bytes.
#pragma once

#include "support/fuzz_input.h"

// Resets the host, then reads a flags byte and a 16-bit length:
//   bits 0-1  the true-name rule: empty, echo, prefixed, sized
//   bit 2     QueryIsFile answers yes
//   bit 3     inside a batch file
//   length    the sized true name's length, at most 32768
void ReadHostScript(FuzzInput& input);
