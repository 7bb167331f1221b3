// Private to settings/: the record behind PluginSettings; written by settings_store.cpp alone, filled by fuzz targets.
#pragma once

#include "settings/settings.h"

// The settings in force. Every change goes through ApplySettings or
// SetDefaultSettings, which keep a file name beside code 30 only.
extern SettingsRecord SettingsStore;
