// What must hold of the settings record after any call that changes it.
#pragma once

#include "settings/settings.h"

#include <cstring>

// Hotkey 0 or one of the key table in force; sound codes 0-30; a file name
// terminated within its buffer and non-empty exactly when its code is 30.
void CheckSettings();

inline bool SameSettings(const SettingsRecord& a, const SettingsRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
