// Registry contents read from a fuzzer's bytes, for the targets that load
// or save the settings.
#pragma once

#include "fake/fake.h"
#include "support/fuzz_input.h"

// size bytes of a UTF-16 path, little-endian, that ends in ".wav" or, with
// terminated, in ".wav" and a NUL (and, for an odd size, one more byte).
std::string MadePath(size_t size, bool terminated);

// Values until the input ends or count were read. Each is a header byte,
// a type byte and a 16-bit size in bytes:
//   header bits 0-2  the name: reference::SettingsValueNames[0-4], or 5-7 for a name
//                    the plug-in does not read
//   header bit 3     the data made here rather than read from the input: a
//                    path "C:\Sounds\aa...a.wav" of exactly that many bytes
//   header bit 4     with bit 3, the path ends in a terminator (and, for an
//                    odd size, one more byte)
// Data read from the input is cut short where the input ends.
void ReadRegistryValues(FuzzInput& input, fake::RegistryRoot& root, int count);

// One root: a flags byte (bit 0 the key exists, bit 1 creating it fails,
// bit 2 writes fail, bit 3 a buffer too small for a value gets the start of
// its data); with bit 1 the failing status, a 32-bit code; with bit 2 a
// byte whose bits 0-4 name the values whose writes fail, in the order of
// reference::SettingsValueNames, and a status for each; a count byte, then that many
// values.
void ReadRegistryRoot(FuzzInput& input, fake::RegistryRoot& root);
