// Hotkeys: the key tables of both host generations, hotkey names, and the
// key handler's clipboard copy.
#pragma once

#include "plugin/host.h"

// Positive: the host's value for a keystroke (bits 0-16) with the plug-in's
// modifier bits (17-18). 0: no key / no hotkey. Negative values are table
// marks only.
using KeyCode = int32_t;
inline constexpr KeyCode KeyInvalid = -1;     // exists as a name, cannot be a hotkey
inline constexpr KeyCode KeyNotAllowed = -2;  // an ordinary typing key

// Key name text to the active table's cell; 0 for an unknown name or a
// syntax error, -1 or -2 straight from the table.
KeyCode ParseHotkeyName(const wchar_t* text);
// The display name of code into out (TextCapacity characters): "None" for
// 0, "(unknown)" (result -1) for a negative code or one no cell holds.
int FormatHotkeyName(KeyCode code, wchar_t* out);
// Writes every available hotkey of the active table, one key a line.
int ListHotkeys();
// 1 when code is positive and stands in the active key table.
int IsValidHotkey(KeyCode code);

// Puts text on the clipboard as CF_UNICODETEXT and plays the success or
// failure sound: -1 null text, 0 empty text or success, 1 no memory,
// 2 clipboard failure.
int CopyTextToClipboard(const wchar_t* text);
