// Sounds: the sound vocabulary, validation of a sound argument, playback.
#pragma once

#include "base/base.h"

// 0 none, 1 the built-in sound, 10-17 system sounds, 29 the host's beep,
// 30 a .WAV file whose name travels beside the code.
using SoundCode = int32_t;
inline constexpr SoundCode SoundNone = 0;
inline constexpr SoundCode SoundBuiltIn = 1;
inline constexpr SoundCode SoundHostBeep = 29;
inline constexpr SoundCode SoundFile = 30;

// The resource id of the built-in sound (type "WAVE", English (United States)).
inline constexpr int SoundResourceId = 101;

// One name a user may give a sound; several names share a code.
struct SoundNameEntry {
    wchar_t name[12];  // at most 11 characters
    SoundCode code;
};
inline constexpr int SoundNameCount = 17;
extern const SoundNameEntry SoundNames[SoundNameCount];

// The name of the first SoundNames row that carries code, or null.
const wchar_t* SoundName(SoundCode code);
// The sound the user typed after /C: or /E:. Returns its code (30 with the
// file's true path in fileName), or -1 after an error message; a null text
// gives -1 without one. fileName is emptied first; text may be upper-cased.
SoundCode ParseSoundArgument(wchar_t* text, wchar_t (&fileName)[TextCapacity]);
// Starts the sound and returns at once; always 0.
int PlaySoundCode(SoundCode code, const wchar_t* fileName);
// Before the host unloads the plug-in: stops the built-in sound if it may
// still be playing, and nothing else.
void StopSounds();

// How long after the built-in sound started, beyond its own length, it
// counts as possibly still playing: its thread may start late.
inline constexpr uint32_t BuiltInSoundMarginMs = 1000;
// How long the RIFF/WAVE file in bytes plays, in milliseconds rounded up,
// from the rate of its "fmt " chunk and the size its "data" chunk declares.
// False, and milliseconds untouched, when the header does not tell.
bool ReadWaveLength(const unsigned char* bytes, size_t size, uint32_t& milliseconds);
