// Hotkey names and key codes as they must map, in either generation of
// key table: a plain scan of the key tables and aliases of tests/data/,
// which are written down independently of the plug-in's own tables, and of
// the modifier words.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace reference {

struct KeyTable {
    int columns = 0;
    std::vector<std::u16string> names;
    std::vector<std::vector<int32_t>> cells;                         // a row a key, a cell a column
    std::vector<std::pair<std::u16string, std::u16string>> aliases;  // alias, key name; in scan order
    std::u16string list;  // what /L writes: a line a key, each ended by "\r\n"
};

// The tables of hosts up to version 23 (legacy) or of later ones (current).
const KeyTable& KeyTableOf(bool current);

int32_t ParseHotkeyName(const std::u16string& text, bool current);

struct HotkeyName {
    int result;  // 0, or -1 for "(unknown)"
    std::u16string text;
};
// The display name of 0 or a code; a negative code, which no caller
// passes, is "(unknown)" like a code in no cell.
HotkeyName FormatHotkeyName(int32_t code, bool current);
bool IsValidHotkey(int32_t code, bool current);

}  // namespace reference
