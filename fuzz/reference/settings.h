// The settings record, and what loading it from and saving it to the fake
// registry must do.
#pragma once

#include "fake/fake.h"

#include <cstdint>
#include <optional>
#include <string>

namespace reference {

// The defaults: Alt-C, the built-in sound, the host's beep, no files.
struct Settings {
    int32_t hotkey = 0x1002E;
    int32_t successSound = 1;
    int32_t failureSound = 29;
    std::u16string successFile;
    std::u16string failureFile;

    bool operator==(const Settings&) const = default;
};

// The set stored under the plug-in's key, if it must be accepted: three
// REG_DWORD values of four bytes, a hotkey of 0 or of the key table in
// force, sounds of 0-30; a sound of 30 without a REG_SZ file name that fits
// 1024 characters, terminator included, falls back to 1 or 29.
std::optional<Settings> LoadSettings(const fake::RegistryRoot& root, bool current);
// Writes settings under root as the plug-in must: the status it returns.
int32_t SaveSettings(const Settings& settings, fake::RegistryRoot& root);
// The text the plug-in reports for an error code of a failed save.
std::u16string SystemErrorText(int32_t code);

}  // namespace reference
