// The settings record held against the reference's.
#pragma once

#include "reference/settings.h"
#include "settings/settings.h"

#include <cstring>

// PluginSettings has the expected codes, and file names terminated within
// their buffers with the expected texts.
void CheckSettings(const reference::Settings& expected);

inline bool SameSettings(const SettingsRecord& a, const SettingsRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
