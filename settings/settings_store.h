// Private to settings/: the record behind PluginSettings, and what an unset field of a candidate holds.
#pragma once

#include "settings/settings.h"

// The settings in force. Every change goes through ApplySettings or
// SetDefaultSettings, which keep a file name beside code 30 only.
extern SettingsRecord SettingsStore;

// What every field of a new candidate holds: a field still holding it
// leaves its setting as it is.
inline constexpr int32_t SettingUnset = SettingsCandidate{}.hotkey;
static_assert(SoundChoice{}.code == SettingUnset);
