// The key handler: the host offers it every keystroke of its line editor.
#include "copy/clipboard_copy.h"
#include "keys/keys.h"
#include "settings/settings.h"

namespace {

// The plug-in's modifier bits by the modifier keys held, for the legacy and
// the current generation. Alt alone, Shift alone and Shift with Alt add
// nothing; all three add bits only with the current tables.
constexpr KeyCode ModifierBits[2][ModifierMaskCount] = {
    {0, 0, 0, CtrlShiftBits, 0, 0, CtrlAltBits, 0},
    {0, 0, 0, CtrlShiftBits, 0, 0, CtrlAltBits, CtrlAltShiftBits},
};

bool IsHeld(int virtualKey) {
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// Shift, Ctrl, then Alt: one statement each, so the order is fixed.
int HeldModifiers() {
    int held = IsHeld(VK_SHIFT) ? ModifierShift : 0;
    held |= IsHeld(VK_CONTROL) ? ModifierCtrl : 0;
    held |= IsHeld(VK_MENU) ? ModifierAlt : 0;
    return held;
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

int HandleKeyEvent(KeyEventRecord* record) {
    KeyCode code = record->keyCode;
    if (code == 0) {
        code = NamedKey(record);
        if (code == 0) return 0;
    }
    const int held = HeldModifiers();
    code |= ModifierBits[UseCurrentKeyTable ? 1 : 0][held];
    if (code == PluginSettings.hotkey) TakeKeystroke(record);
    return 0;
}
