// Settings: the one process-wide settings record and its registry copy
// under "Software\Tarnwick\Clavonet".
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

extern SettingsRecord PluginSettings;

// Alt-C, the built-in sound, the host's beep, no files.
void SetDefaultSettings();
// Applies a complete, valid set read from root: 0; otherwise 1 and the
// settings are unchanged.
int LoadSettings(HKEY root);
// Writes the settings under root: 0, or the Win32 error code of the last
// write that failed.
int SaveSettings(HKEY root);
