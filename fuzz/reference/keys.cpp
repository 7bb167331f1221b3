/*
 * Loads each generation's hotkey table from tab-separated files in tests/data/ and answers
 * name-to-code, code-to-name and validity from it. Each row is a key name followed by one code per
 * modifier column. ColumnOfMask turns a name's Shift/Ctrl/Alt mask into a column, and
 * ModifierPrefixes turns a column back into its prefix. Both tables load together on first use and
 * are kept for the rest of the run.
 */
#include "reference/keys.h"

#include "reference/characters.h"
#include "support/finding.h"

#include <fstream>
#include <sstream>

namespace reference {

namespace {

// Column of each modifier mask (Shift 1, Ctrl 2, Alt 4); -1: none.
constexpr int ColumnOfMask[8] = {0, 1, 2, 4, 3, -1, 5, 6};

// Indexed by column to match ColumnOfMask. For example, mask 3 (Shift and Ctrl) is column 4,
// "Ctrl-Shift-".
const char16_t* const ModifierPrefixes[] = {
    u"", u"Shift-", u"Ctrl-", u"Alt-", u"Ctrl-Shift-", u"Ctrl-Alt-", u"Ctrl-Alt-Shift-",
};

struct ModifierWord {
    const char16_t* word;
    int bit;
};
constexpr ModifierWord ModifierWords[] = {
    {u"s", 1}, {u"shift", 1}, {u"c", 2}, {u"ctl", 2}, {u"ctrl", 2}, {u"control", 2}, {u"a", 4}, {u"alt", 4},
};

// UTF-8 text of the Basic Multilingual Plane as UTF-16.
std::u16string Utf16(const std::string& utf8) {
    std::u16string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, otherwise three.
        // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        const size_t extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : 2;
        unsigned unit = extra == 0 ? byte : extra == 1 ? byte & 0x1Fu : byte & 0x0Fu;
        for (size_t j = 1; j <= extra; ++j) unit = unit << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3Fu);
        text += static_cast<char16_t>(unit);
        i += extra + 1;
    }
    return text;
}

// The lines of a file of tests/data/, split at tabs.
std::vector<std::vector<std::u16string>> Lines(const std::string& name) {
    // FUZZ_TEST_DATA names the directory. An unreadable file is reported through Finding rather
    // than loaded as an empty table.
    std::ifstream file(std::string(FUZZ_TEST_DATA) + "/" + name);
    if (!file) Finding("a file of tests/data/ that cannot be read");
    std::vector<std::vector<std::u16string>> lines;
    for (std::string line; std::getline(file, line);) {
        std::vector<std::u16string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(Utf16(field));
        lines.push_back(fields);
    }
    return lines;
}

int32_t Cell(const std::u16string& text) {
    std::string ascii(text.begin(), text.end());
    // Base 0, so "0x1A" is read as hexadecimal, a leading 0 as octal, and anything else as
    // decimal.
    return static_cast<int32_t>(std::stol(ascii, nullptr, 0));
}

KeyTable Load(const std::string& generation) {
    KeyTable table;
    for (const auto& fields : Lines("key-table-" + generation + ".txt")) {
        table.names.push_back(fields.at(0));
        std::vector<int32_t> cells;
        for (size_t i = 1; i < fields.size(); ++i) cells.push_back(Cell(fields[i]));
        // Set from every row, so the last row decides it. ParseHotkeyName rejects any column from
        // this count upward.
        table.columns = static_cast<int>(cells.size());
        table.cells.push_back(cells);
    }
    for (const auto& fields : Lines("key-aliases-" + generation + ".txt")) {
        table.aliases.emplace_back(fields.at(0), fields.at(1));
    }
    // The list is each line's first field, with every line ended by "\r\n".
    for (const auto& fields : Lines("hotkeys-" + generation + ".txt")) table.list += fields.at(0) + u"\r\n";
    return table;
}

int ModifierBit(const std::u16string& word) {
    for (const ModifierWord& modifier : ModifierWords) {
        if (EqualsFolded(word, modifier.word)) return modifier.bit;
    }
    return 0;
}

}  // namespace

const KeyTable& KeyTableOf(bool current) {
    // Function-local statics: the first call loads both tables, even when only one is needed.
    static const KeyTable legacy = Load("legacy");
    static const KeyTable currentTable = Load("current");
    return current ? currentTable : legacy;
}

int32_t ParseHotkeyName(const std::u16string& text, bool current) {
    constexpr size_t TokenLimit = 1023;
    std::u16string token;
    int mask = 0;
    for (const char16_t c : text) {
        // '-' splits only after some text. "Ctrl--" gives modifier Ctrl and then the key "-",
        // because the second '-' meets an empty token.
        if (c == u'-' && !token.empty()) {
            const int bit = ModifierBit(token);
            // An unknown modifier word ends the parse at once with 0.
            if (!bit) return 0;
            mask |= bit;
            token.clear();
        } else if (token.size() < TokenLimit) {
            token += c;
        }
    }
    const KeyTable& table = KeyTableOf(current);
    // Mask 5 (Shift and Alt) maps to -1 and fails. A modifier given twice only sets its bit again.
    const int column = ColumnOfMask[mask];
    if (token.empty() || column < 0 || column >= table.columns) return 0;

    std::u16string name = token;
    for (const auto& [alias, target] : table.aliases) {
        // Aliases are applied in file order, each tested against the name as it stands, so a later
        // alias can rename an earlier alias's target.
        if (EqualsFolded(name, alias)) name = target;
    }
    int found = -1;
    for (size_t row = 0; row < table.names.size(); ++row) {
        // When names repeat, the last matching row wins.
        if (EqualsFolded(name, table.names[row])) found = static_cast<int>(row);
    }
    return found < 0 ? 0 : table.cells[static_cast<size_t>(found)][static_cast<size_t>(column)];
}

HotkeyName FormatHotkeyName(int32_t code, bool current) {
    if (code == 0) return {0, u"None"};
    const KeyTable& table = KeyTableOf(current);
    std::u16string name;
    // A negative code skips the search and gives "(unknown)". When one code appears in several
    // cells, the last cell decides the name.
    for (size_t row = 0; code > 0 && row < table.names.size(); ++row) {
        for (size_t column = 0; column < table.cells[row].size(); ++column) {
            if (table.cells[row][column] == code) name = ModifierPrefixes[column] + table.names[row];
        }
    }
    if (name.empty()) return {-1, u"(unknown)"};
    return {0, name};
}

bool IsValidHotkey(int32_t code, bool current) {
    // Zero and negative codes are never valid, even if a table cell holds one.
    if (code <= 0) return false;
    for (const auto& cells : KeyTableOf(current).cells) {
        for (const int32_t cell : cells) {
            if (cell == code) return true;
        }
    }
    return false;
}

}  // namespace reference
