// Private to sounds/: the names of the sounds; used by sounds/*.cpp and the tests of the table.
#pragma once

#include "sounds/sounds.h"

// One name a user may give a sound; several names share a code.
struct SoundNameEntry {
    wchar_t name[12];  // at most 11 characters
    SoundCode code;
};
inline constexpr int SoundNameCount = 17;
extern const SoundNameEntry SoundNames[SoundNameCount];
