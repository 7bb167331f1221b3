/*
 * Reads each generation's tab-separated key table, alias list and hotkey list from tests/data. It
 * derives a code-to-name map from them and answers naming, lookup and parsing questions against
 * that data. Parse turns text such as "Ctrl-F5" into a modifier mask, the mask into a table
 * column, the key through the aliases, and the key's row and column into a cell's code.
 */
#include "tests/support/key_table_data.h"

#include "tests/support/ascii_case.h"
#include "tests/support/source_files.h"

#include <string_view>

// Indexed by table column. This order differs from the modifier bit order, which Parse's columns
// array maps onto it.
const wchar_t* const ModifierPrefixTexts[7] = {
    L"", L"Shift-", L"Ctrl-", L"Alt-", L"Ctrl-Shift-", L"Ctrl-Alt-", L"Ctrl-Alt-Shift-",
};

namespace {

// Splits at every tab and keeps empty fields: "a\t\tb" gives a, empty and b, and a line with no
// tab gives one field.
std::vector<std::wstring> Fields(const std::wstring& line) {
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find(L'\t', start);
        fields.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos) return fields;
        start = tab + 1;
    }
}

KeyTableData Read(bool current) {
    KeyTableData data;
    data.current = current;
    bool tableFound = false;
    bool aliasesFound = false;
    bool listFound = false;
    const char* const generation = current ? "current" : "legacy";
    const std::string folder = "tests/data/";
    for (const std::wstring& line :
         ReadSourceLines((folder + "key-table-" + generation + ".txt").c_str(), tableFound)) {
        const std::vector<std::wstring> fields = Fields(line);
        data.keys.push_back(fields[0]);
        std::vector<int32_t> row;
        for (size_t i = 1; i < fields.size(); ++i) {
            // Base 0 lets a cell be written in decimal, in hex with 0x, or in octal with a leading
            // 0.
            row.push_back(static_cast<int32_t>(std::stol(fields[i], nullptr, 0)));
        }
        for (const int32_t cell : row) {
            // Only positive cells are codes; a zero or negative cell marks a column with no key.
            if (cell > 0) data.codes.push_back(cell);
        }
        data.cells.push_back(row);
    }
    for (const std::wstring& line :
         ReadSourceLines((folder + "key-aliases-" + generation + ".txt").c_str(), aliasesFound)) {
        const std::vector<std::wstring> fields = Fields(line);
        data.aliases.emplace_back(fields[0], fields.size() > 1 ? fields[1] : L"");
    }
    for (const std::wstring& line : ReadSourceLines((folder + "hotkeys-" + generation + ".txt").c_str(), listFound)) {
        // Every line, including the last, gets CRLF.
        data.list += line + L"\r\n";
    }
    for (size_t row = 0; row < data.cells.size(); ++row) {
        for (size_t column = 0; column < data.cells[row].size(); ++column) {
            // A code found in several cells keeps the name of the last one, in row-then-column
            // order.
            if (data.cells[row][column] > 0) data.names[data.cells[row][column]] = data.DisplayName(row, column);
        }
    }
    // A table file that exists but has no lines still counts as not loaded.
    data.loaded = tableFound && aliasesFound && listFound && !data.keys.empty();
    return data;
}

// The bit of a modifier word (Shift 1, Ctrl 2, Alt 4); 0 for any other text.
int ModifierBit(const std::wstring& token) {
    static const struct {
        const wchar_t* word;
        int bit;
    } modifiers[] = {{L"s", 1},    {L"shift", 1},   {L"c", 2}, {L"ctl", 2},
                     {L"ctrl", 2}, {L"control", 2}, {L"a", 4}, {L"alt", 4}};
    int bit = 0;
    for (const auto& modifier : modifiers) {
        // The whole word must match, ignoring ASCII case, so "Sh" gives 0.
        if (SameIgnoringAsciiCase(token, modifier.word)) bit = modifier.bit;
    }
    return bit;
}

}  // namespace

// The first call reads both generations, and later calls return the same objects.
const KeyTableData& KeyTables(bool current) {
    static const KeyTableData legacy = Read(false);
    static const KeyTableData currentTables = Read(true);
    return current ? currentTables : legacy;
}

std::wstring KeyTableData::DisplayName(size_t row, size_t column) const {
    return std::wstring(ModifierPrefixTexts[column]) + keys[row];
}

std::wstring KeyTableData::NameOf(int32_t code) const {
    if (code == 0) return L"None";
    const auto found = names.find(code);
    return found == names.end() ? std::wstring() : found->second;
}

std::optional<int32_t> KeyTableData::CodeOf(const std::wstring& name) const {
    if (name == L"None") return 0;
    for (const auto& [code, shown] : names) {
        if (shown == name) return code;
    }
    return std::nullopt;
}

bool KeyTableData::IsValid(int32_t code) const {
    // Zero is not valid, even though NameOf names it "None".
    return code > 0 && names.contains(code);
}

int32_t KeyTableData::Parse(const std::wstring& text) const {
    constexpr size_t TokenLimit = 1023;
    int mask = 0;
    std::wstring token;
    for (const wchar_t c : text) {
        if (c == 0) break;
        // A dash closes a word only after some text, so "Ctrl--" gives mask 2 and the key "-".
        if (c == L'-' && !token.empty()) {
            const int bit = ModifierBit(token);
            // An unknown word before a dash rejects the whole text: "Win-A" gives 0.
            if (bit == 0) return 0;
            mask |= bit;
            token.clear();
        } else if (token.size() < TokenLimit) {
            token += c;
        }
    }
    if (token.empty()) return 0;
    // Shift 1, Ctrl 2, Alt 4 to the table's column; -1 where no column exists.
    const int columns[8] = {0, 1, 2, 4, 3, -1, 5, current ? 6 : -1};
    const int column = columns[mask];
    if (column < 0) return 0;
    for (const auto& [alias, target] : aliases) {
        // The aliases are tried in order against the token as it stands, so one alias's target can
        // match a later alias.
        if (SameIgnoringAsciiCase(token, alias)) token = target;
    }
    int32_t result = 0;
    for (size_t row = 0; row < keys.size(); ++row) {
        // If no row matches, the result stays 0; if several rows match, the last one wins.
        if (SameIgnoringAsciiCase(token, keys[row])) result = cells[row][static_cast<size_t>(column)];
    }
    return result;
}
