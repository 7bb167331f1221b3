// The one reader of tests/data/: the key tables, aliases and hotkey lists
// of both generations, written down there apart from the plug-in's own
// tables. Every reference, test, fuzz target and the benchmark that needs
// them reads them through here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace reference {

struct KeyTable {
    bool loaded = false;  // all three files were read
    int columns = 0;
    std::vector<std::u16string> names;                               // row names in table order
    std::vector<std::vector<int32_t>> cells;                         // a row a key, a cell a column
    std::vector<std::pair<std::u16string, std::u16string>> aliases;  // alias, key name; in scan order
    std::vector<std::u16string> listLines;                           // what /L writes, without line ends
};

// The tables of hosts up to version 23 (legacy) or of later ones (current),
// read once.
const KeyTable& KeyTableOf(bool current);

}  // namespace reference
