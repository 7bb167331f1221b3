// The fake host's answers read from a fuzzer's bytes.
#pragma once

#include "support/fuzz_input.h"

// Longest host variable read: past the error prefix's 8192 characters.
inline constexpr size_t HostTextLimit = 9000;

// Resets the host, then reads a flags byte, a 16-bit length and four texts:
//   bits 0-1  the true-name rule: empty, echo, prefixed, sized
//   bit 2     QueryIsFile answers yes
//   length    the sized true name's length, at most 32768
//   texts     the sized true name's ending, then %_batch (its first
//             character "0" outside a batch file), %_batchname and
//             %_batchline
void ReadHostScript(FuzzInput& input);
