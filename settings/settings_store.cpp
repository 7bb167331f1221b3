#include "settings/settings.h"

namespace {
constexpr KeyCode DefaultHotkey = 0x1002E;  // Alt-C
}

SettingsRecord PluginSettings = {DefaultHotkey, SoundBuiltIn, SoundHostBeep, {}, {}};

void SetDefaultSettings() {
    PluginSettings.hotkey = DefaultHotkey;
    PluginSettings.successSound = SoundBuiltIn;
    PluginSettings.failureSound = SoundHostBeep;
    PluginSettings.successFile[0] = 0;
    PluginSettings.failureFile[0] = 0;
}
