// The key tables of both host generations as the reference files under
// tests/data write them, read independently of the plug-in's own tables:
// display names, the name the plug-in gives each code, and a reference
// reading of hotkey names by the naming rules, for tests that must predict
// what the shipped DLL does with any name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct KeyTableData {
    bool current = false;
    bool loaded = false;
    std::vector<std::wstring> keys;                              // row names in table order
    std::vector<std::vector<int32_t>> cells;                     // per row, one cell per column
    std::vector<std::pair<std::wstring, std::wstring>> aliases;  // alias, key name; in scan order
    std::wstring list;                                           // the /L output, "\r\n" line ends
    std::vector<int32_t> codes;                                  // every positive cell, in table order
    std::map<int32_t, std::wstring> names;                       // positive code to its shown name

    // The column's prefix followed by the row's key name.
    std::wstring DisplayName(size_t row, size_t column) const;
    // The name the plug-in shows for a configured hotkey: "None" for 0, the
    // last cell holding the code otherwise; empty when no cell holds it.
    std::wstring NameOf(int32_t code) const;
    // The code of a name as NameOf gives it; nullopt for any other text.
    std::optional<int32_t> CodeOf(const std::wstring& name) const;
    // A positive code that stands in a cell.
    bool IsValid(int32_t code) const;
    // The cell that a hotkey name selects: 0 for an unknown name or a
    // syntax error, -1 and -2 as the table holds them. Reads up to the
    // first NUL, as the plug-in reads a C string.
    int32_t Parse(const std::wstring& text) const;
};

// The tables of one generation, read once.
const KeyTableData& KeyTables(bool current);

// The seven modifier prefixes, by column.
extern const wchar_t* const ModifierPrefixTexts[7];
