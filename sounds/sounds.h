// Sounds as the layers above use them: sound codes, validation of a sound
// argument, playback. The sound table and the built-in sound's resource are
// private to sounds/.
#pragma once

#include "base/base.h"

// 0 none, 1 the built-in sound, 10-17 system sounds, 29 the host's beep,
// 30 a .WAV file whose name travels beside the code. Any other code from 0
// to 30 plays the system's default sound and has no name. The codes the
// layers above name are here; the sound table names them all.
using SoundCode = int32_t;
inline constexpr SoundCode SoundBuiltIn = 1;
inline constexpr SoundCode SoundHostBeep = 29;
inline constexpr SoundCode SoundFile = 30;

// The name of code as the settings report shows it, or null for a code
// without a name.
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
