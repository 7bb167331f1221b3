// Private to sounds/: the built-in sound's resource and how long it plays.
#pragma once

#include "sounds/sounds.h"

// The resource id of the built-in sound (type "WAVE", English (United States)).
inline constexpr int SoundResourceId = 101;

// How long after the built-in sound started, beyond its own length, it
// counts as possibly still playing: its thread may start late.
inline constexpr uint32_t BuiltInSoundMarginMs = 1000;
// How long the RIFF/WAVE file in bytes plays, in milliseconds rounded up,
// from the rate of its "fmt " chunk and the size its "data" chunk declares.
// False, and milliseconds untouched, when the header does not tell.
bool ReadWaveLength(const unsigned char* bytes, size_t size, uint32_t& milliseconds);
