// The settings record, the registry load and the clavonet command held
// against the references, with the fake host and registry as they stand.
// Shared by the fuzz targets and the exhaustive checks.
#pragma once

#include "reference/settings.h"
#include "settings/settings.h"

#include <cstring>
#include <string>

// PluginSettings has the expected codes, and file names terminated within
// their buffers with the expected texts.
void CheckSettings(const reference::Settings& expected);

inline bool SameSettings(const SettingsRecord& a, const SettingsRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// LoadSettings from one root (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER) of
// the fake registry: it accepts a set exactly when the reference does, an
// accepted set is the reference's record, a rejected one leaves the
// settings byte for byte; nothing is written, every key is closed.
void CheckLoad(bool machine);

// The host version read from %_4ver, and the defaults set over a record
// filled with garbage; afterwards the generation of that version is in force.
void CheckStart();
// A null argument text: 1, and nothing else happens.
void CheckCommandNull();
// The command on one text against the reference's model: the result, the
// output and the error texts (exactly), the settings, what the host was
// asked and each registry root's values are the model's, which follows
// the command; a refused command changed nothing at all.
void CheckCommand(const std::u16string& given, reference::Settings& model);
