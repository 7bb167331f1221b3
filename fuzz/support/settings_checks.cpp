#include "support/settings_checks.h"

#include "support/finding.h"

#include <algorithm>

namespace {

void CheckSound(SoundCode code, const wchar_t (&file)[TextCapacity]) {
    Expect(code >= 0 && code <= SoundFile, "a sound code outside 0-30");
    Expect(std::find(file, file + TextCapacity, L'\0') != file + TextCapacity, "a file name without its terminator");
    Expect((file[0] != 0) == (code == SoundFile), "a file name kept without code 30, or code 30 without one");
}

}  // namespace

void CheckSettings() {
    Expect(PluginSettings.hotkey == 0 || IsValidHotkey(PluginSettings.hotkey), "a hotkey outside the key table");
    CheckSound(PluginSettings.successSound, PluginSettings.successFile);
    CheckSound(PluginSettings.failureSound, PluginSettings.failureFile);
}
