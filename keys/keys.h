// The key vocabulary as the layers above use it: key codes, the modifier
// keys, the generation in force, and hotkey names (parse, format, list,
// validate). The key tables and the name index are private to keys/.
#pragma once

#include "base/base.h"

// Positive: the host's value for a keystroke (bits 0-16) with the plug-in's
// modifier bits (17-18). 0: no key / no hotkey. Negative values are table
// marks only.
using KeyCode = int32_t;
inline constexpr KeyCode KeyInvalid = -1;     // exists as a name, cannot be a hotkey
inline constexpr KeyCode KeyNotAllowed = -2;  // an ordinary typing key

// Modifier keys, as a hotkey name spells them and as the key handler finds
// them held: Shift 1, Ctrl 2, Alt 4.
enum ModifierMask : int {
    ModifierShift = 1,
    ModifierCtrl = 2,
    ModifierAlt = 4,
    ModifierMaskCount = 8,
};

// The plug-in's own modifier bits (17-18 of a key code), added to the
// host's value by the modifier keys held.
inline constexpr KeyCode CtrlShiftBits = 0x20000;
inline constexpr KeyCode CtrlAltBits = 0x40000;
inline constexpr KeyCode CtrlAltShiftBits = 0x60000;

// ---- The generation in force --------------------------------------------------

// True for hosts of version 24 and later: selects the current key tables
// and the key handler's key-name path.
extern bool UseCurrentKeyTable;
// Reads %_4ver and sets UseCurrentKeyTable (and the host version behind it).
void DetectHostVersion();

// ---- Hotkey names ---------------------------------------------------------------

// Key name text to the active table's cell; 0 for an unknown name or a
// syntax error, -1 or -2 straight from the table.
KeyCode ParseHotkeyName(const wchar_t* text);
// The display name of code: "None" for 0, "(unknown)" (result -1) for a
// negative code or one no cell holds.
int FormatHotkeyName(KeyCode code, wchar_t (&out)[TextCapacity]);
// Writes every available hotkey of the active table, one key a line.
int ListHotkeys();
// 1 when code is positive and stands in the active key table.
int IsValidHotkey(KeyCode code);
