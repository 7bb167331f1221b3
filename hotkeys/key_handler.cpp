#include "hotkeys/hotkeys.h"
#include "plugin/plugin.h"
#include "settings/settings.h"

namespace {

bool IsHeld(int virtualKey) {
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// The plug-in's modifier bits for the live state of Shift (1), Ctrl (2)
// and Alt (4). Alt alone, Shift alone and Shift with Alt add nothing.
KeyCode ModifierBits(int state) {
    switch (state) {
    case 3: return 0x20000;
    case 6: return 0x40000;
    case 7: return UseCurrentKeyTable ? 0x60000 : 0;
    default: return 0;
    }
}

}  // namespace

// Called by the host for every keystroke while a line is edited. The
// hotkey is consumed (key code 0) and the line copied to the clipboard;
// every other keystroke goes back to the host untouched.
int key(KeyEventRecord* record) {
    KeyCode code = record->keyCode;
    if (code == 0) {
        if (!UseCurrentKeyTable || !record->keyName) return 0;
        code = ParseHotkeyName(record->keyName);
        if (code == 0) return 0;
    }
    // Shift, Ctrl, then Alt: one statement each, so the order is fixed.
    int state = IsHeld(VK_SHIFT) ? 1 : 0;
    state |= IsHeld(VK_CONTROL) ? 2 : 0;
    state |= IsHeld(VK_MENU) ? 4 : 0;
    code |= ModifierBits(state);
    if (code != PluginSettings.hotkey) return 0;

    record->keyCode = 0;
    if (UseCurrentKeyTable && record->keyName) record->keyName[0] = 0;
    CopyTextToClipboard(record->commandLine);
    return 0;
}
