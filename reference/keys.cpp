#include "reference/keys.h"

#include "reference/characters.h"

#include <algorithm>
#include <map>
#include <set>

namespace reference {

const char16_t* const ModifierPrefixes[7] = {
    u"", u"Shift-", u"Ctrl-", u"Alt-", u"Ctrl-Shift-", u"Ctrl-Alt-", u"Ctrl-Alt-Shift-",
};

namespace {

// A word keeps at most this many characters; the rest compare as if absent.
constexpr size_t WordLimit = 1023;

struct ModifierWord {
    const char16_t* word;
    int bit;  // Shift 1, Ctrl 2, Alt 4
};
// clang-format off
constexpr ModifierWord ModifierWords[] = {
    {u"s", 1}, {u"shift", 1},
    {u"c", 2}, {u"ctl",   2}, {u"ctrl", 2}, {u"control", 2},
    {u"a", 4}, {u"alt",   4},
};
// clang-format on

// The column a set of modifiers names, by mask; -1: none. The seventh
// column exists only in the current generation.
constexpr int ColumnOfMask[8] = {0, 1, 2, 4, 3, -1, 5, 6};

// The words of a name, one after another: each runs to the next dash, and
// a dash that would begin a word belongs to it; one dash stands between two
// words. (No word is kept anywhere but here: the benchmark times this
// reading as the plain one.)
class Words {
public:
    explicit Words(std::u16string_view text) : text_(text) {}

    // The next word, cut to the characters a word keeps; false after the last.
    bool Next(std::u16string_view& word) {
        if (done_) return false;
        const size_t from = start_ < text_.size() && text_[start_] == u'-' ? start_ + 1 : start_;
        const size_t dash = std::min(text_.find(u'-', from), text_.size());
        word = text_.substr(start_, dash - start_).substr(0, WordLimit);
        done_ = dash == text_.size();
        start_ = dash + 1;
        return true;
    }

private:
    std::u16string_view text_;
    size_t start_ = 0;
    bool done_ = false;
};

// The column's prefix and the row's name.
std::u16string DisplayName(const KeyTable& table, size_t row, size_t column) {
    return ModifierPrefixes[column] + table.names[row];
}

int ModifierBit(std::u16string_view word) {
    for (const ModifierWord& modifier : ModifierWords) {
        if (EqualsFolded(word, modifier.word)) return modifier.bit;
    }
    return 0;
}

}  // namespace

int32_t ParseHotkeyName(std::u16string_view text, bool current) {
    text = text.substr(0, text.find(u'\0'));
    // Every word before the last is a modifier word; the last names the key.
    Words words(text);
    std::u16string_view key;
    words.Next(key);
    int mask = 0;
    for (std::u16string_view next; words.Next(next); key = next) {
        const int bit = ModifierBit(key);
        if (bit == 0) return 0;
        mask |= bit;
    }
    const KeyTable& table = KeyTableOf(current);
    const int column = ColumnOfMask[mask];
    if (key.empty() || column < 0 || column >= table.columns) return 0;

    for (const auto& [alias, target] : table.aliases) {
        if (EqualsFolded(key, alias)) key = target;
    }
    int32_t cell = 0;
    for (size_t row = 0; row < table.names.size(); ++row) {
        if (EqualsFolded(key, table.names[row])) cell = table.cells[row][static_cast<size_t>(column)];
    }
    return cell;
}

HotkeyName FormatHotkeyName(int32_t code, bool current) {
    if (code == 0) return {0, u"None"};
    const KeyTable& table = KeyTableOf(current);
    std::u16string name;
    for (size_t row = 0; code > 0 && row < table.names.size(); ++row) {
        for (size_t column = 0; column < table.cells[row].size(); ++column) {
            if (table.cells[row][column] == code) name = DisplayName(table, row, column);
        }
    }
    if (name.empty()) return {-1, u"(unknown)"};
    return {0, name};
}

bool IsValidHotkey(int32_t code, bool current) {
    if (code <= 0) return false;
    for (const auto& cells : KeyTableOf(current).cells) {
        for (const int32_t cell : cells) {
            if (cell == code) return true;
        }
    }
    return false;
}

const std::vector<int32_t>& HotkeyCodes(bool current) {
    static const auto codesOf = [](bool generation) {
        std::vector<int32_t> codes;
        std::set<int32_t> seen;
        for (const auto& cells : KeyTableOf(generation).cells) {
            for (const int32_t cell : cells) {
                if (cell > 0 && seen.insert(cell).second) codes.push_back(cell);
            }
        }
        return codes;
    };
    static const std::vector<int32_t> codes[2] = {codesOf(false), codesOf(true)};
    return codes[current ? 1 : 0];
}

std::optional<int32_t> CodeOfDisplayName(std::u16string_view name, bool current) {
    static const auto codesOf = [](bool generation) {
        std::map<std::u16string, int32_t, std::less<>> codes{{u"None", 0}};
        for (const int32_t code : HotkeyCodes(generation)) codes[FormatHotkeyName(code, generation).text] = code;
        return codes;
    };
    static const std::map<std::u16string, int32_t, std::less<>> names[2] = {codesOf(false), codesOf(true)};
    const auto& known = names[current ? 1 : 0];
    const auto found = known.find(name);
    if (found == known.end()) return std::nullopt;
    return found->second;
}

std::u16string HotkeyList(bool current) {
    std::u16string list;
    for (const std::u16string& line : KeyTableOf(current).listLines) list += line + u"\r\n";
    return list;
}

}  // namespace reference
