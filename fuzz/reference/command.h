// What the clavonet command must do: its result, its output and error
// texts, the settings it leaves and what it saves where.
#pragma once

#include "fake/fake.h"
#include "reference/settings.h"

#include <string>
#include <vector>

namespace reference {

struct CommandOutcome {
    int result = 0;
    std::u16string output;
    std::u16string errors;
    // The names QueryTrueName and QueryIsFile must be asked about.
    std::vector<std::u16string> trueNameQueries;
    std::vector<std::u16string> isFileQueries;
};

// The command on text, with the key tables of the generation given:
// settings and the two roots are changed as the command must change them.
CommandOutcome SettingsCommand(const std::u16string& text, bool current, Settings& settings, fake::RegistryRoot& user,
                               fake::RegistryRoot& machine);

}  // namespace reference
