// Hotkey names and key codes as they must map in either generation of key
// table, read from the tables of tests/data/ (reference/test_data.h). A
// name is read as words, cut at its dashes, rather than character by
// character: every word before the last must be a modifier word, and the
// last names the key.
#pragma once

#include "reference/test_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// The seven prefixes of a display name, by column.
extern const char16_t* const ModifierPrefixes[7];

// The cell a hotkey name selects: 0 for an unknown name or a syntax error,
// -1 and -2 as the table holds them. Reads up to the first NUL.
int32_t ParseHotkeyName(std::u16string_view text, bool current);

struct HotkeyName {
    int result;  // 0, or -1 for "(unknown)"
    std::u16string text;
};
// The display name of 0 or a code, the later of two cells naming it; a
// negative code, which no caller passes, is "(unknown)" like a code in no cell.
HotkeyName FormatHotkeyName(int32_t code, bool current);
bool IsValidHotkey(int32_t code, bool current);

// Every positive cell, in table order, each once.
const std::vector<int32_t>& HotkeyCodes(bool current);
// The code a display name (or "None") stands for; nullopt for any other text.
std::optional<int32_t> CodeOfDisplayName(std::u16string_view name, bool current);
// What /L writes: a line a key, each ended by "\r\n".
std::u16string HotkeyList(bool current);

}  // namespace reference
