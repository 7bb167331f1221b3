// What the clavonet command must do: its result, its output and error
// texts, the settings it leaves and what it saves where. Its options are a
// table of the forms an argument may take; an argument is looked up there.
#pragma once

#include "reference/settings.h"
#include "reference/sounds.h"

#include <string>
#include <string_view>
#include <vector>

namespace reference {

// Where the command runs: the key tables in force, the host's answers
// (whose error prefix every message takes), the two registry roots, which
// a save changes, and the system's texts for failed saves.
struct CommandWorld {
    bool current = true;
    SoundHost host;
    RegistryKey* user = nullptr;
    RegistryKey* machine = nullptr;
    std::function<std::u16string(uint32_t)> systemText;
};

struct CommandOutcome {
    int result = 0;
    std::u16string output;
    std::u16string errors;
    // The names QueryTrueName and QueryIsFile must be asked about, in order.
    std::vector<std::u16string> trueNameQueries;
    std::vector<std::u16string> isFileQueries;
};

// The command on text, from settings, which it changes as the command must.
CommandOutcome SettingsCommand(std::u16string_view text, Settings& settings, CommandWorld& world);

}  // namespace reference
