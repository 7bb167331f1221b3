/*
 * Reads the tab-separated files under the test data folder into two KeyTable objects, one for each
 * generation. ReadTestData decodes a whole file from UTF-8, splits it into lines at LF, dropping a
 * CR before the LF, and splits each line into fields at tabs. Read turns three such files into one
 * table's names, integer cells, alias pairs and list lines. KeyTableOf builds both tables on its
 * first call and then only hands them out.
 */
#include "reference/test_data.h"

#include <fstream>
#include <iterator>

namespace reference {

namespace {

// Text of the Basic Multilingual Plane, UTF-8 to UTF-16.
std::u16string Utf16(const std::string& utf8) {
    std::u16string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // A lead byte below 0x80 takes no continuation bytes, one below 0xE0 takes one, and any
        // other takes two. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A sequence cut short by
        // the end of the input keeps only the bits it read.
        const size_t extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : 2;
        unsigned unit = extra == 0 ? byte : extra == 1 ? byte & 0x1Fu : byte & 0x0Fu;
        for (size_t j = 1; j <= extra && i + j < utf8.size(); ++j) {
            unit = unit << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3Fu);
        }
        text += static_cast<char16_t>(unit);
        i += extra + 1;
    }
    return text;
}

// The folder's path as the program opens it: a Windows program under Wine
// reaches a Unix folder through drive Z:.
std::string PathOf(const char* name) {
    std::string path = std::string(CLAVONET_TEST_DATA) + "/" + name;
#ifdef _WIN32
    if (path[0] == '/') path.insert(0, "Z:");
#endif
    return path;
}

std::vector<std::u16string> Fields(const std::u16string& line) {
    std::vector<std::u16string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find(u'\t', start);
        // A line with n tabs yields n+1 fields, empty ones included, so an empty line gives one
        // empty field and fields[0] always exists.
        fields.push_back(line.substr(start, tab == std::u16string::npos ? std::u16string::npos : tab - start));
        if (tab == std::u16string::npos) return fields;
        start = tab + 1;
    }
}

int32_t Cell(const std::u16string& text) {
    const std::string ascii(text.begin(), text.end());
    // Base 0 accepts decimal, 0x hex or leading-0 octal; each UTF-16 unit is narrowed to one char,
    // so only ASCII cells read as written.
    return static_cast<int32_t>(std::stol(ascii, nullptr, 0));
}

// The lines of a UTF-8 file under tests/data/, without line ends, split at
// tabs; false when it cannot be read.
bool ReadTestData(const char* name, std::vector<std::vector<std::u16string>>& lines) {
    std::ifstream file(PathOf(name), std::ios::binary);
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::u16string text = Utf16(bytes);
    // The loop stops once start reaches the end, so a final line end adds no empty line and an
    // empty file gives no lines.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        const size_t stop = end > start && text[end - 1] == u'\r' ? end - 1 : end;
        lines.push_back(Fields(text.substr(start, stop - start)));
        start = end + 1;
    }
    return true;
}

KeyTable Read(const std::string& generation) {
    KeyTable table;
    std::vector<std::vector<std::u16string>> rows;
    std::vector<std::vector<std::u16string>> aliases;
    std::vector<std::vector<std::u16string>> list;
    // The && short-circuits, so after one unreadable file the later ones are not read; an empty
    // key table also leaves loaded false, yet the rows that were read are still stored.
    table.loaded = ReadTestData(("key-table-" + generation + ".txt").c_str(), rows) &&
                   ReadTestData(("key-aliases-" + generation + ".txt").c_str(), aliases) &&
                   ReadTestData(("hotkeys-" + generation + ".txt").c_str(), list) && !rows.empty();
    for (const auto& fields : rows) {
        table.names.push_back(fields[0]);
        std::vector<int32_t> cells;
        for (size_t i = 1; i < fields.size(); ++i) cells.push_back(Cell(fields[i]));
        // Set on every row, so columns ends up as the cell count of the last row.
        table.columns = static_cast<int>(cells.size());
        table.cells.push_back(cells);
    }
    // An alias line without a tab maps to an empty key name.
    for (const auto& fields : aliases) table.aliases.emplace_back(fields[0], fields.size() > 1 ? fields[1] : u"");
    for (const auto& fields : list) table.listLines.push_back(fields[0]);
    return table;
}

}  // namespace

const KeyTable& KeyTableOf(bool current) {
    // Both statics are initialised on the first call whichever table it asks for: legacy first,
    // then current.
    static const KeyTable legacy = Read("legacy");
    static const KeyTable currentTable = Read("current");
    return current ? currentTable : legacy;
}

}  // namespace reference
