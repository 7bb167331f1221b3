#include "hotkeys/hotkeys.h"
#include "plugin/plugin.h"
#include "settings/settings.h"

namespace {

// The plug-in's modifier bits by the live state of Shift (1), Ctrl (2) and
// Alt (4), for the legacy and the current generation. Alt alone, Shift
// alone and Shift with Alt add nothing; all three add 0x60000 only with the
// current tables.
constexpr KeyCode ModifierBits[2][8] = {
    {0, 0, 0, 0x20000, 0, 0, 0x40000, 0},
    {0, 0, 0, 0x20000, 0, 0, 0x40000, 0x60000},
};

bool IsHeld(int virtualKey) {
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// Shift, Ctrl, then Alt: one statement each, so the order is fixed.
int HeldModifiers() {
    int state = IsHeld(VK_SHIFT) ? 1 : 0;
    state |= IsHeld(VK_CONTROL) ? 2 : 0;
    state |= IsHeld(VK_MENU) ? 4 : 0;
    return state;
}

// A current host may report a key by name alone (key code 0).
KeyCode NamedKey(const KeyEventRecord* record) {
    if (!UseCurrentKeyTable || !record->keyName) return 0;
    return ParseHotkeyName(record->keyName);
}

// Consumes the keystroke and copies the line being edited.
void TakeKeystroke(KeyEventRecord* record) {
    record->keyCode = 0;
    if (UseCurrentKeyTable && record->keyName) record->keyName[0] = 0;
    CopyTextToClipboard(record->commandLine);
}

}  // namespace

// Called by the host for every keystroke while a line is edited. The
// hotkey is consumed (key code 0) and the line copied to the clipboard;
// every other keystroke goes back to the host untouched.
int key(KeyEventRecord* record) {
    KeyCode code = record->keyCode;
    if (code == 0) {
        code = NamedKey(record);
        if (code == 0) return 0;
    }
    code |= ModifierBits[UseCurrentKeyTable ? 1 : 0][HeldModifiers()];
    if (code == PluginSettings.hotkey) TakeKeystroke(record);
    return 0;
}
