// Settings: the one process-wide settings record, which the layers above
// read through PluginSettings and change only through the functions below:
// the defaults, a set of new values, and the registry copy under
// "Software\Tarnwick\Clavonet".
#pragma once

#include "keys/keys.h"
#include "sounds/sounds.h"

struct SettingsRecord {
    KeyCode hotkey;
    SoundCode successSound;
    SoundCode failureSound;
    wchar_t successFile[TextCapacity];  // non-empty only while successSound is 30
    wchar_t failureFile[TextCapacity];  // non-empty only while failureSound is 30
};

// The settings in force, read-only outside settings/.
extern const SettingsRecord& PluginSettings;

// A sound to set: its code and, with code 30, its file's name. The code
// starts unset, -1, which leaves the sound as it is.
struct SoundChoice {
    SoundCode code = -1;
    wchar_t file[TextCapacity] = {};
};

// New values for the settings, all of them or some: a field left unset,
// as every field starts (-1), keeps the value in force.
struct SettingsCandidate {
    KeyCode hotkey = -1;
    SoundChoice success;
    SoundChoice failure;
};

// Applies every field of candidate that is set, each sound with its file.
// A file name goes with code 30 only: any other code empties its file.
void ApplySettings(const SettingsCandidate& candidate);
// Alt-C, the built-in sound, the host's beep, no files.
void SetDefaultSettings();
// Applies a complete, valid set read from root: 0; otherwise 1 and the
// settings are unchanged.
int LoadSettings(HKEY root);
// Writes the settings under root: 0, or the Win32 error code of the last
// write that failed.
int SaveSettings(HKEY root);
