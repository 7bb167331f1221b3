// Hotkey names under both key-table generations: parsing, formatting, the
// round trip over every cell, validity, the full hotkey lists against the
// reference files in tests/data, parsing of generated bad input, and the
// name index against the reference reading of the tables (reference/keys.h)
// on every kind of input.
#include "keys/key_tables.h"
#include "plugin/plugin.h"
#include "reference/keys.h"
#include "tests/support/ascii_case.h"
#include "tests/support/key_generation.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/utf16.h"
#include "tests/support/visible_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Loops over this array run legacy first, then current.
const bool BothGenerations[] = {false, true};

std::wstring Repeat(wchar_t c, size_t count) {
    return std::wstring(count, c);
}

// ---- ParseHotkeyName ---------------------------------------------------

struct ParseCase {
    // Holds the expected result under each generation: 0 when the text names no hotkey, otherwise
    // a code or one of the table marks, which the outcome counters below list as -1 and -2.
    std::wstring text;
    KeyCode legacy;
    KeyCode current;
};

// In "c-c" the first "c" stands before a "-" and so is Ctrl, while the last is the key C, and
// Ctrl-C is marked -1 in both tables. In "Alt--" the second "-" would start a token, so it is the
// key "-": 0x10082 under legacy and 0x108BD under current. "Ctrl-M" is a mark in one generation
// (-1) and a code in the other (0xD). A leading or trailing blank, a "+" separator or a missing
// "-" gives 0.
const ParseCase ParseCases[] = {
    // Modifier words in any ASCII case, any order, repeated.
    {L"Alt-C", 0x1002E, 0x1002E},
    {L"alt-c", 0x1002E, 0x1002E},
    {L"A-C", 0x1002E, 0x1002E},
    {L"ALT-c", 0x1002E, 0x1002E},
    {L"Control-Shift-A", 0x20001, 0x20001},
    {L"ctl-f1", 0x1005E, 0x1005E},
    {L"c-F1", 0x1005E, 0x1005E},
    {L"CTRL-F1", 0x1005E, 0x1005E},
    {L"s-f1", 0x10054, 0x10054},
    {L"Shift-F1", 0x10054, 0x10054},
    {L"Shift-Shift-F1", 0x10054, 0x10054},
    {L"Alt-Ctrl-F1", 0x5005E, 0x5005E},
    {L"Ctrl-Alt-F1", 0x5005E, 0x5005E},
    {L"Alt-Alt-Ctrl-Alt-F1", 0x5005E, 0x5005E},
    {L"F1", 0x1003B, 0x1003B},
    {L"f12", 0x10086, 0x10086},
    {L"ctrl-alt-shift-f1", 0, 0x7005E},
    {L"Shift-Alt-Ctrl-F1", 0, 0x7005E},
    {L"s-a-c-f1", 0, 0x7005E},
    {L"Ctrl-Alt-Shift-B", 0, 0x7003E},
    {L"Shift-Alt-F1", 0, 0},
    {L"Alt-Shift-C", 0, 0},
    // A word's place decides: modifier before a "-", key at the end.
    {L"Alt-s", 0x1001F, 0x1001F},
    {L"a-a", 0x1001E, 0x1001E},
    {L"c-c", -1, -1},
    {L"s-s", -2, -2},
    {L"Alt-C-", 0, 0},
    // Marks come straight from the table.
    {L"Alt-PageUp", -1, -1},
    {L"Ctrl-Alt-Del", -1, -1},
    {L"Ctrl-C", -1, -1},
    {L"Ctrl-Shift-I", -1, -1},
    {L"Ctrl-M", -1, 0xD},
    {L"Ctrl-1", -1, 0xE2},
    {L"A", -2, -2},
    {L"s", -2, -2},
    {L"Shift-1", -2, -2},
    {L"Alt-Num-", 0, 0},
    // The key "-": a "-" that would start a token belongs to it.
    {L"-", -2, -2},
    {L"Alt--", 0x10082, 0x108BD},
    {L"Ctrl-Shift--", -1, 0x208BD},
    {L"Shift-Ctrl-Alt--", 0, 0x708BD},
    {L"Alt-Minus", 0x10082, 0x108BD},
    {L"--", 0, 0},
    {L"Alt---", 0, 0},
    {L"-Alt-C", 0, 0},
    // Syntax errors and unknown names.
    {L"", 0, 0},
    {L"Ctrl-", 0, 0},
    {L"Ctrl-Alt-", 0, 0},
    {L"Win-C", 0, 0},
    {L"F13", 0, 0},
    {L"Alt- C", 0, 0},
    {L"Alt-C ", 0, 0},
    {L" Alt-C", 0, 0},
    {L"Alt+C", 0, 0},
    {L"AltC", 0, 0},
    // Aliases of each generation.
    {L"Alt-\u00BD", 0, 0x108BD},
    {L"Ctrl-Shift-\u00DB", 0, 0x208DB},
    {L"Ctrl-\u00DD", 0, 0x8DD},
    {L"Alt-\u00DC", 0, 0x1002B},
    {L"control-pageup", 0x10084, 0x10084},
    {L"Ctrl-PAGEDOWN", 0x10076, 0x10076},
    {L"Shift-insert", -1, -1},
    {L"ctrl-delete", 0x10093, 0x10093},
    {L"ALT-BACKSPACE", 0x1000E, 0x1000E},
    {L"Ctrl-bksp", 0x7F, 0x7F},
    {L"Shift-BkSp", -1, 0x87F},
    {L"alt-backquote", 0x10029, 0},
    {L"Alt-Grave", 0x10029, 0x10860},
    {L"Alt-`", 0, 0x10860},
    {L"Alt-=", 0x10083, 0x10083},
    {L"Alt-Equals", 0x10083, 0x10083},
    {L"Alt-+", 0, 0x10083},
    {L"Ctrl-Plus", 0, 0x8BB},
    {L"Ctrl-Alt-Backslash", 0x5002B, 0x5002B},
    {L"Ctrl-\\", 0x1C, 0x8DC},
    {L"Ctrl-/", -1, 0x835},
    {L"Alt-Slash", 0x10035, 0},
    {L"Alt-Divide", 0, 0x10035},
    {L"Alt-Multiply", 0, 0x1002A},
    {L"Alt-*", 0, 0x1002A},
    {L"Alt-Num*", 0x1002A, 0},
    {L"Ctrl-Alt-semi", 0x50027, 0x50027},
    {L"Ctrl-Alt-Semicolon", 0x50027, 0x50027},
    {L"Alt-apos", 0x10028, 0x10028},
    {L"Alt-Apostrophe", 0x10028, 0x10028},
    {L"Alt-'", 0x10028, 0x10028},
    {L"Ctrl-Alt-Comma", 0x50033, 0x50033},
    {L"Ctrl-.", -1, 0x834},
    {L"Alt-Period", 0x10034, 0x10034},
    {L"Alt-dot", 0x10034, 0x10034},
    {L"Alt-Decimal", 0, 0x10034},
    {L"Ctrl-Shift-Enter", 0, 0x2080D},
    {L"Alt-Enter", 0, -1},
    // The legacy "Num-" ends a token at its own "-".
    {L"Num-", 0, 0},
    {L"Ctrl-Num-", 0, 0},
    {L"Ctrl-Num+", 0x1004E, 0},
    {L"Ctrl-Shift-Num+", 0x3004A, 0},
    {L"Ctrl-Shift-Num/", 0x30035, 0},
    // Only A-Z and a-z fold; every other character compares exactly.
    {L"Alt-\u00FC", 0, 0},
    {L"Alt-\u212A", 0, 0},
    {L"\u017F-F1", 0, 0},
    {L"Alt-\u0130", 0, 0},
    {L"Alt-\uFF23", 0, 0},
    // Overlong tokens are cut to 1023 characters and match nothing.
    {L"Alt-" + Repeat(L'x', 1023), 0, 0},
    {L"Alt-" + Repeat(L'x', 1024), 0, 0},
    {L"Alt-" + Repeat(L'x', 1023) + L"C", 0, 0},
    {L"Alt-C" + Repeat(L'x', 5000), 0, 0},
    {Repeat(L'x', 1023) + L"-C", 0, 0},
    {Repeat(L'x', 3000) + L"-Alt-C", 0, 0},
    {L"Alt-" + Repeat(L'-', 2000), 0, 0},
    {Repeat(L'\u00B7', 1500), 0, 0},
};

// Every case runs under both generations, and the trace cuts the text to 80 characters because
// some cases run to thousands. Passing a copy's c_str and comparing the copy with the case
// afterwards shows the parser writes nothing into the text it is given.
TEST(ParseHotkeyName, CasesUnderEachGeneration) {
    for (const bool current : BothGenerations) {
        KeyGenerationScope generation(current);
        for (const ParseCase& c : ParseCases) {
            const std::wstring text = c.text;
            SCOPED_TRACE(testing::Message() << GenerationLabel(current) << ": " << Visible(text.substr(0, 80)));
            EXPECT_EQ(current ? c.current : c.legacy, ParseHotkeyName(text.c_str()));
            EXPECT_EQ(c.text, text) << "the text was changed";
        }
    }
}

// Flips UseCurrentKeyTable directly between calls inside one scope, so a parser that kept the
// generation from an earlier call fails. Ctrl-Alt-Shift-F1 exists only under current, and "Alt--"
// gives a different code under each generation.
TEST(ParseHotkeyName, ReadsTheGenerationAtEveryCall) {
    KeyGenerationScope generation(true);
    EXPECT_EQ(0x7005E, ParseHotkeyName(L"Ctrl-Alt-Shift-F1"));
    UseCurrentKeyTable = false;
    EXPECT_EQ(0, ParseHotkeyName(L"Ctrl-Alt-Shift-F1"));
    EXPECT_EQ(0x10082, ParseHotkeyName(L"Alt--"));
    UseCurrentKeyTable = true;
    EXPECT_EQ(0x108BD, ParseHotkeyName(L"Alt--"));
}

// ---- FormatHotkeyName ------------------------------------------------

struct FormatCase {
    // Holds the expected text under each generation; "(unknown)" also means the call must return
    // -1.
    KeyCode code;
    const wchar_t* legacy;
    const wchar_t* current;
};

// 0 formats as "None", and a code the generation's table does not hold formats as "(unknown)". One
// code can format differently per generation, as 0x7F does with Ctrl-BkSp and Ctrl-Backspace. A
// known code with one more bit, 0x1002E | 0x80000, is unknown.
const FormatCase FormatCases[] = {
    {0, L"None", L"None"},
    {0x1002E, L"Alt-C", L"Alt-C"},
    {0x1, L"Ctrl-A", L"Ctrl-A"},
    {0x10084, L"Ctrl-PgUp", L"Ctrl-PgUp"},
    {0x7005E, L"(unknown)", L"Ctrl-Alt-Shift-F1"},
    {0x7003E, L"(unknown)", L"Ctrl-Alt-Shift-B"},
    {0x70030, L"(unknown)", L"(unknown)"},
    {0x3004A, L"Ctrl-Shift-Num+", L"(unknown)"},
    {0x1004A, L"Ctrl-Num-", L"(unknown)"},
    {0x5004A, L"Ctrl-Alt-Num-", L"(unknown)"},
    {0x7F, L"Ctrl-BkSp", L"Ctrl-Backspace"},
    {0x10083, L"Alt-=", L"Alt-Plus"},
    {0x10035, L"Alt-/", L"Alt-Divide"},
    {0x10034, L"Alt-.", L"Alt-Decimal"},
    {0x10037, L"Ctrl-Num*", L"Ctrl-*"},
    {0x1002A, L"Alt-Num*", L"Alt-*"},
    {0x1C, L"Ctrl-\\", L"(unknown)"},
    {0x10082, L"Alt--", L"(unknown)"},
    {0x108BD, L"(unknown)", L"Alt-Minus"},
    {0x80D, L"(unknown)", L"Shift-Enter"},
    {0xD, L"(unknown)", L"Ctrl-M"},
    {0x10029, L"Alt-Grave", L"(unknown)"},
    {0x10860, L"(unknown)", L"Alt-`"},
    {0x1002E | 0x80000, L"(unknown)", L"(unknown)"},
    {0x2E, L"(unknown)", L"(unknown)"},
    {INT_MAX, L"(unknown)", L"(unknown)"},
    // The table marks name no hotkey.
    {KeyInvalid, L"(unknown)", L"(unknown)"},
    {KeyNotAllowed, L"(unknown)", L"(unknown)"},
    {INT_MIN, L"(unknown)", L"(unknown)"},
};

// The buffer is filled with '#' first, so text left unterminated shows in the comparison. The
// vector's storage is viewed as an array of TextCapacity characters to match the parameter's type.
// The result is -1 exactly when the text is "(unknown)" and 0 otherwise, "None" included.
TEST(FormatHotkeyName, CasesUnderEachGeneration) {
    for (const bool current : BothGenerations) {
        KeyGenerationScope generation(current);
        for (const FormatCase& c : FormatCases) {
            SCOPED_TRACE(testing::Message() << GenerationLabel(current) << " 0x" << std::hex << c.code);
            const std::wstring expected = current ? c.current : c.legacy;
            std::vector<wchar_t> out(TextCapacity, L'#');
            const int result = FormatHotkeyName(c.code, *reinterpret_cast<wchar_t(*)[TextCapacity]>(out.data()));
            EXPECT_TEXT_EQ(expected, out.data());
            EXPECT_EQ(expected == L"(unknown)" ? -1 : 0, result);
        }
    }
}

// Parsing accepts aliases, any ASCII case and any modifier order, while formatting writes the
// table's spelling with modifiers in the order Ctrl, Alt, Shift. So "a-c-s-bksp" comes back as
// "Ctrl-Alt-Shift-Backspace" under current.
TEST(FormatHotkeyName, ParsingThenFormattingGivesTheCanonicalName) {
    // clang-format off
    const struct {
        bool current;
        const wchar_t* text;
        const wchar_t* canonical;
    } cases[] = {
        {true, L"control-pageup", L"Ctrl-PgUp"},       {false, L"control-pageup", L"Ctrl-PgUp"},
        {false, L"alt-backquote", L"Alt-Grave"},       {true, L"alt-grave", L"Alt-`"},
        {true, L"a-c-s-bksp", L"Ctrl-Alt-Shift-Backspace"}, {false, L"a-c-backspace", L"Ctrl-Alt-BkSp"},
        {true, L"ctl-\u00DC", L"Ctrl-\\"},             {true, L"alt-=", L"Alt-Plus"},
        {false, L"SHIFT-CONTROL-num+", L"Ctrl-Shift-Num+"}, {true, L"alt-dot", L"Alt-Decimal"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << GenerationLabel(c.current) << ": " << Visible(c.text));
        KeyGenerationScope generation(c.current);
        wchar_t out[TextCapacity];
        EXPECT_EQ(0, FormatHotkeyName(ParseHotkeyName(c.text), out));
        EXPECT_TEXT_EQ(c.canonical, out);
    }
}

// ---- Every cell, named and read back ---------------------------------

// Column prefixes as the hotkey list shows them.
const wchar_t* const Prefixes[] = {L"", L"Shift-", L"Ctrl-", L"Alt-", L"Ctrl-Shift-", L"Ctrl-Alt-", L"Ctrl-Alt-Shift-"};

// For every cell: its own name parses to it in either ASCII case (0 where
// the legacy "Num-" cannot be written), and a positive cell formats to its
// name (the later cell's name for the one shared code) and back again.
TEST(HotkeyNameRoundTrip, EveryCellOfBothTables) {
    // Reads each generation's own table directly, so rows and columns are that table's own counts.
    // Each prefix plus key name must parse to its cell, also with ASCII case swapped, and cells of
    // 0 or below are not formatted.
    for (const bool current : BothGenerations) {
        SCOPED_TRACE(GenerationLabel(current));
        KeyGenerationScope generation(current);
        const int rows = current ? CurrentKeyCount : LegacyKeyCount;
        const int columns = current ? CurrentColumnCount : LegacyColumnCount;
        int positive = 0;
        for (int row = 0; row < rows; ++row) {
            const std::wstring key = current ? CurrentKeyTable[row].name : LegacyKeyTable[row].name;
            // The legacy key "Num-" cannot be written, because its own "-" ends the token, so
            // every name built on it parses to 0.
            const bool unnameable = !current && key == L"Num-";
            for (int column = 0; column < columns; ++column) {
                const KeyCode cell = current ? CurrentKeyTable[row].cells[column] : LegacyKeyTable[row].cells[column];
                const std::wstring name = Prefixes[column] + key;
                SCOPED_TRACE(Visible(name));
                EXPECT_EQ(unnameable ? 0 : cell, ParseHotkeyName(name.c_str()));
                EXPECT_EQ(unnameable ? 0 : cell, ParseHotkeyName(SwapAsciiCase(name).c_str()));
                if (cell <= 0) continue;
                ++positive;
                // Under legacy, 0x3004A is held by two cells and formats as Ctrl-Shift-Num+
                // wherever it appears.
                const bool shared = !current && cell == 0x3004A;
                wchar_t out[TextCapacity];
                ASSERT_EQ(0, FormatHotkeyName(cell, out));
                EXPECT_TEXT_EQ(shared ? L"Ctrl-Shift-Num+" : name, out);
                // A formatted name ending in "Num-", such as Ctrl-Num- for 0x1004A, cannot be read
                // back and must give 0.
                const bool formatsToNumMinus = std::wstring(out).ends_with(L"Num-");
                EXPECT_EQ(formatsToNumMinus ? 0 : cell, ParseHotkeyName(out));
                EXPECT_EQ(1, IsValidHotkey(cell));
            }
        }
        // Counts cells above 0: 384 in the current table and 261 in the legacy one.
        EXPECT_EQ(current ? 384 : 261, positive);
    }
}

// ---- IsValidHotkey ---------------------------------------------------

TEST(IsValidHotkey, CasesUnderEachGeneration) {
    // clang-format off
    const struct {
        KeyCode code;
        int legacy;
        int current;
    } cases[] = {
        {0, 0, 0},           {KeyInvalid, 0, 0},    {KeyNotAllowed, 0, 0}, {INT_MIN, 0, 0},
        {0x1002E, 1, 1},     {0x7005E, 0, 1},       {0x3004A, 1, 0},       {0x1C, 1, 0},
        {0x87F, 0, 1},       {0xD, 0, 1},           {0x1, 1, 1},           {0x7003E, 0, 1},
        {0x70030, 0, 0},     {0x1002E | 0x80000, 0, 0}, {0x2E, 0, 0},      {INT_MAX, 0, 0},
    };
    // clang-format on
    for (const bool current : BothGenerations) {
        KeyGenerationScope generation(current);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << GenerationLabel(current) << " 0x" << std::hex << c.code);
            // Expects 1 for a code held by a positive cell of the generation in force and 0 for 0,
            // the marks and anything else. 0x3004A and 0x1C count only under legacy, while 0x87F,
            // 0xD and 0x7005E count only under current.
            EXPECT_EQ(current ? c.current : c.legacy, IsValidHotkey(c.code));
        }
    }
}

// ---- ListHotkeys -----------------------------------------------------

class ListHotkeysTest : public HostFixture {
protected:
    // Every QPuts the checked code makes, in order.
    static std::vector<std::wstring>& Calls() {
        // A function-local static, so RecordingQPuts, a plain function the import hook can point
        // at and which captures nothing, can reach the record.
        static std::vector<std::wstring> calls;
        return calls;
    }
    // Records the text and returns 0 without passing it on, so nothing reaches the host's output
    // while the hook is in place.
    static int RecordingQPuts(const wchar_t* text) {
        Calls().emplace_back(text);
        return 0;
    }
};

// The current list has 72 lines and the legacy list 74. The whole output is compared with the
// reference lines, each followed by CR LF, then split and compared line by line so a failure names
// the first differing line. The error stream must stay empty.
TEST_F(ListHotkeysTest, EachGenerationMatchesItsReferenceList) {
    const struct {
        bool current;
        size_t lines;
    } lists[] = {{true, 72}, {false, 74}};
    for (const auto& list : lists) {
        SCOPED_TRACE(GenerationLabel(list.current));
        const reference::KeyTable& tables = reference::KeyTableOf(list.current);
        ASSERT_TRUE(tables.loaded);
        std::vector<std::wstring> expected;
        for (const std::u16string& line : tables.listLines) expected.push_back(Wide(line));
        ASSERT_EQ(list.lines, expected.size());

        KeyGenerationScope generation(list.current);
        ClearOutput();
        EXPECT_EQ(0, ListHotkeys());
        const std::wstring out = Out();
        EXPECT_TEXT_EQ(L"", Err());

        std::wstring whole;
        for (const std::wstring& line : expected) whole += line + L"\r\n";
        EXPECT_TEXT_EQ(whole, out);

        std::vector<std::wstring> lines;
        // Each line must end with CR LF; output whose last line lacks it fails at the assertion
        // below instead of being taken as a line.
        for (size_t start = 0; start < out.size();) {
            const size_t end = out.find(L"\r\n", start);
            ASSERT_NE(std::wstring::npos, end) << "the list does not end with a line end";
            lines.push_back(out.substr(start, end - start));
            start = end + 2;
        }
        ASSERT_EQ(expected.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_TEXT_EQ(expected[i], lines[i]) << "line " << i + 1;
    }
}

// For each generation, ListHotkeys must call QPuts twice per line: first with the non-empty line
// text, free of CR and LF, then with "\r\n" alone. The hook lives in an inner block so it is gone
// before the assertions run, and the empty output at the end shows every line went through the
// hooked QPuts.
TEST_F(ListHotkeysTest, WritesEachLineThenItsLineEndThroughQPuts) {
    for (const bool current : BothGenerations) {
        SCOPED_TRACE(GenerationLabel(current));
        KeyGenerationScope generation(current);
        Calls().clear();
        {
            ImportHook hook(GetModuleHandleW(nullptr), "TakeCmd.dll", "QPuts",
                            reinterpret_cast<void*>(&RecordingQPuts));
            ASSERT_NE(nullptr, hook.original());
            ListHotkeys();
        }
        // Expects one call pair per list line, 72 under current and 74 under legacy, matching the
        // reference list counts.
        const size_t rows = current ? 72 : 74;
        ASSERT_EQ(2 * rows, Calls().size());
        for (size_t i = 0; i < Calls().size(); i += 2) {
            EXPECT_EQ(std::wstring::npos, Calls()[i].find_first_of(L"\r\n")) << "call " << i;
            EXPECT_FALSE(Calls()[i].empty()) << "call " << i;
            EXPECT_TEXT_EQ(L"\r\n", Calls()[i + 1]) << "call " << i + 1;
        }
    }
    EXPECT_TEXT_EQ(L"", Out());
}

// ---- Generated bad input ---------------------------------------------

// Pieces that names are made of: modifier words and near misses, key names
// and aliases of both generations, dashes, blanks and non-ASCII characters.
std::vector<std::wstring> NamePieces() {
    // clang-format off
    std::vector<std::wstring> pieces = {
        L"s", L"shift", L"c", L"ctl", L"ctrl", L"control", L"a", L"alt", L"sh", L"alt2", L"win", L"ctrll",
        L"-", L"--", L"---", L" ", L"\t", L"+", L"", L"\u00B7", L"\u00BD", L"\u00DB", L"\u00DD", L"\u00DC",
        L"\u00FC", L"\u0130", L"\u212A", L"\u017F", L"\uFFFF", L"\u3000", L"\uFEFF",
        std::wstring(1, wchar_t(0xD800)), std::wstring(1, wchar_t(0xDC00)),
        L"\u00A0", L"\x7F", L"\x1",
    };
    // clang-format on
    for (const LegacyKeyRow& row : LegacyKeyTable) pieces.emplace_back(row.name);
    // Key names and aliases of both generations join the odd characters above, so a name valid in
    // one generation also reaches the parser under the other.
    for (const CurrentKeyRow& row : CurrentKeyTable) pieces.emplace_back(row.name);
    for (const LegacyKeyAlias& alias : LegacyKeyAliases) pieces.emplace_back(alias.alias);
    for (const CurrentKeyAlias& alias : CurrentKeyAliases) pieces.emplace_back(alias.alias);
    return pieces;
}

// Passes each character through SwapAsciiCase on a coin flip.
std::wstring RandomCase(std::wstring text, std::mt19937& random) {
    for (wchar_t& c : text) {
        if (random() % 2 != 0) c = SwapAsciiCase(c);
    }
    return text;
}

// The eight modifier spellings the parse cases accept.
const wchar_t* const ModifierWords[] = {L"s", L"shift", L"c", L"ctl", L"ctrl", L"control", L"a", L"alt"};

// Half of the names are modifier words and a key, some of them damaged; the
// other half are any pieces, long tokens and characters run together.
std::wstring GeneratedName(const std::vector<std::wstring>& pieces, std::mt19937& random) {
    // The modifier branch writes 0 to 3 random-case words, each followed by "-", then one
    // random-case piece; one name in four gets a further piece inserted anywhere from position 0
    // to the end. The free branch has 0 to 6 parts: one draw in 20 gives a long run of one
    // character, one gives a single character from 1 to 0xFFFF, and the rest give a piece. Seven
    // parts in 10 are followed by "-".
    std::wstring text;
    if (random() % 2 == 0) {
        for (unsigned i = random() % 4; i > 0; --i) {
            text += RandomCase(ModifierWords[random() % std::size(ModifierWords)], random) + L"-";
        }
        text += RandomCase(pieces[random() % pieces.size()], random);
        if (random() % 4 == 0) {
            const size_t at = random() % (text.size() + 1);
            text.insert(at, pieces[random() % pieces.size()]);
        }
        return text;
    }
    const unsigned count = random() % 7;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned kind = random() % 20;
        if (kind == 0) {
            // A token around the 1023-character cut, or far beyond it.
            const size_t length = random() % 4 == 0 ? 1000 + random() % 3000 : 1019 + random() % 8;
            // The fill character is '!' plus up to 0xFEFF, so 0x21 through 0xFF20.
            text += std::wstring(length, static_cast<wchar_t>(L'!' + random() % 0xFF00));
        } else if (kind == 1) {
            text += static_cast<wchar_t>(1 + random() % 0xFFFF);
        } else {
            text += RandomCase(pieces[random() % pieces.size()], random);
        }
        if (random() % 10 < 7) text += L'-';
    }
    return text;
}

// Collects the distinct codes of all cells above 0 in one generation's table.
std::set<KeyCode> PositiveCells(bool current) {
    std::set<KeyCode> codes;
    if (current) {
        for (const CurrentKeyRow& row : CurrentKeyTable) {
            for (const KeyCode cell : row.cells) {
                if (cell > 0) codes.insert(cell);
            }
        }
    } else {
        for (const LegacyKeyRow& row : LegacyKeyTable) {
            for (const KeyCode cell : row.cells) {
                if (cell > 0) codes.insert(cell);
            }
        }
    }
    return codes;
}

// The checked build traps on any out-of-bounds access; every result must be
// a table mark, 0, or a code of the generation in force.
TEST(ParseHotkeyName, GeneratedBadInputGivesOnlyTableResults) {
    const std::vector<std::wstring> pieces = NamePieces();
    const std::set<KeyCode> codes[2] = {PositiveCells(false), PositiveCells(true)};
    std::mt19937 random(20240517);
    int outcomes[4] = {};  // 0, -1, -2, a code
    for (int i = 0; i < 200000; ++i) {
        const bool current = i % 2 == 1;
        KeyGenerationScope generation(current);
        const std::wstring text = GeneratedName(pieces, random);
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the text before the call, kept to compare
        const std::wstring copy = text;
        const KeyCode code = ParseHotkeyName(text.c_str());
        if (code == 0) {
            ++outcomes[0];
        } else if (code == KeyInvalid) {
            ++outcomes[1];
        } else if (code == KeyNotAllowed) {
            ++outcomes[2];
        } else {
            ++outcomes[3];
            // ASSERT stops at the first stray code instead of repeating the failure over the
            // remaining names.
            ASSERT_TRUE(code > 0 && codes[current].contains(code))
                << GenerationLabel(current) << ": " << Visible(text.substr(0, 200)) << " gave " << code;
        }
        ASSERT_EQ(copy, text) << "the text was changed";
    }
    for (const int count : outcomes) {
        EXPECT_GT(count, 1000) << "results 0, -1, -2, codes: " << outcomes[0] << ", " << outcomes[1] << ", "
                               << outcomes[2] << ", " << outcomes[3];
    }
}

// ---- The name index against the reference --------------------------------

// Every key name and alias of both generations, each once.
std::vector<std::wstring> EveryName() {
    // A set merges names the generations share and orders them, and the vector lets callers
    // iterate and append.
    std::set<std::wstring> names;
    for (const LegacyKeyRow& row : LegacyKeyTable) names.insert(row.name);
    for (const LegacyKeyAlias& alias : LegacyKeyAliases) names.insert(alias.alias);
    for (const CurrentKeyRow& row : CurrentKeyTable) names.insert(row.name);
    for (const CurrentKeyAlias& alias : CurrentKeyAliases) names.insert(alias.alias);
    return {names.begin(), names.end()};
}

// Compares the two on each text under both generations; stops at the first
// few disagreements.
class Agreement {
public:
    // Parses the text under each generation with both the reference, which takes UTF-16, and the
    // plug-in, counting every comparison. Only disagreements 1 to 10 are reported; after that,
    // further mismatches are counted but not reported.
    void Check(const std::wstring& text) {
        for (const bool current : BothGenerations) {
            KeyGenerationScope generation(current);
            const KeyCode expected = reference::ParseHotkeyName(Utf16(text), current);
            const KeyCode got = ParseHotkeyName(text.c_str());
            ++checked_;
            if (expected == got || ++disagreements_ > 10) continue;
            ADD_FAILURE() << GenerationLabel(current) << " " << Visible(text.substr(0, 100)) << " (" << text.size()
                          << " characters): the reference gives " << expected << ", the plug-in " << got;
        }
    }
    long checked() const { return checked_; }

private:
    long checked_ = 0;
    int disagreements_ = 0;
};

// Sets each character to upper or lower ASCII case on a coin flip, through one-character strings.
std::wstring RandomAsciiCase(std::wstring text, std::mt19937& random) {
    for (wchar_t& c : text) {
        if (random() % 2) {
            c = AsciiUpper(std::wstring(1, c))[0];
        } else {
            c = AsciiLower(std::wstring(1, c))[0];
        }
    }
    return text;
}

// For each name, checks it bare and in random case, then under 8 one-word, 64 two-word and 512
// three-word modifier sequences: 586 texts, each under both generations. The three-word texts also
// get random case.
TEST(NameIndex, AgreesWithTheReferenceOnEveryNameWithEveryModifierSequence) {
    const wchar_t* const spellings[] = {L"s", L"shift", L"c", L"ctl", L"ctrl", L"control", L"a", L"alt"};
    std::mt19937 random(7);
    Agreement agreement;
    for (const std::wstring& name : EveryName()) {
        agreement.Check(name);
        agreement.Check(RandomAsciiCase(name, random));
        // Every sequence of up to three modifier words: each spelling,
        // repeated, in any order.
        for (const wchar_t* first : spellings) {
            const std::wstring one = std::wstring(first) + L"-";
            agreement.Check(one + name);
            for (const wchar_t* second : spellings) {
                const std::wstring two = one + second + L"-";
                agreement.Check(two + name);
                for (const wchar_t* third : spellings) {
                    agreement.Check(RandomAsciiCase(two + third + L"-" + name, random));
                }
            }
        }
    }
    // 586 texts times 2 generations make 1172 checks per name, so the bound of 117000 is passed
    // with 100 names or more.
    EXPECT_GT(agreement.checked(), 2 * 100 * 585);  // over a hundred names
}

// Covers each name alone, after "Ctrl-" and after "a-c-s-". For each, every one-character
// deletion, every insertion of an alphabet character at each position, and every one-character
// replacement is checked.
TEST(NameIndex, AgreesWithTheReferenceOnEveryOneCharacterEdit) {
    // What an edit may put in: ASCII, the characters the tables hold beyond
    // it, and neighbours of the letters under other foldings.
    std::wstring alphabet;
    // Printable ASCII, 0x20 to 0x7E, gives 95 characters, and 13 more follow.
    for (wchar_t c = 0x20; c < 0x7F; ++c) alphabet += c;
    alphabet += L"\u00BD\u00DB\u00DC\u00DD\u00FB\u00FC\u00FD\u00B7\u0130\u0131\u017F\u212A\uFF21";
    Agreement agreement;
    for (const std::wstring& name : EveryName()) {
        for (const std::wstring& text : {name, L"Ctrl-" + name, L"a-c-s-" + name}) {
            for (size_t at = 0; at <= text.size(); ++at) {
                if (at < text.size()) agreement.Check(text.substr(0, at) + text.substr(at + 1));
                for (const wchar_t c : alphabet) {
                    agreement.Check(text.substr(0, at) + c + text.substr(at));
                    if (at < text.size()) agreement.Check(text.substr(0, at) + c + text.substr(at + 1));
                }
            }
        }
    }
    EXPECT_GT(agreement.checked(), 900000);
}

// The beginning of a longer name or modifier word names only what the
// reference finds, on its own, after a modifier and as a modifier.
TEST(NameIndex, AgreesWithTheReferenceOnTheBeginningOfEveryName) {
    // Every proper beginning, from one character to all but the last, of each name and each longer
    // modifier word is checked alone, after "Alt-", and before "-F5", where it stands as a
    // modifier.
    std::vector<std::wstring> texts = EveryName();
    for (const wchar_t* word : {L"shift", L"ctl", L"ctrl", L"control", L"alt"}) texts.emplace_back(word);
    Agreement agreement;
    for (const std::wstring& text : texts) {
        for (size_t length = 1; length < text.size(); ++length) {
            const std::wstring beginning = text.substr(0, length);
            agreement.Check(beginning);
            agreement.Check(L"Alt-" + beginning);
            agreement.Check(beginning + L"-F5");
        }
    }
    EXPECT_GT(agreement.checked(), 1000);
}

TEST(NameIndex, AgreesWithTheReferenceAtTheTokenLimit) {
    Agreement agreement;
    // 5 lengths, 4 fill characters and 7 shapes make 140 texts, or 280 checks over both
    // generations. The two texts below add 4 more, past the bound of 250.
    for (const size_t length : {1022u, 1023u, 1024u, 1025u, 5000u}) {
        for (const wchar_t fill : {L'a', L'F', L'-', L'\u00DC'}) {
            const std::wstring run(length, fill);
            for (const std::wstring& text :
                 {run, L"Ctrl-" + run, run + L"-F5", run + L"-", L"alt-" + run + L"-c", L"F5" + run, run + L"F5"}) {
                agreement.Check(text);
            }
        }
    }
    // A modifier word or a name that would match if cut at 1023.
    agreement.Check(std::wstring(1022, L'x') + L"ctrl-F5");
    // The key token here is 1023 'F' characters and a '5', 1024 in all, one past the cut.
    agreement.Check(L"ctrl-" + std::wstring(1023, L'F') + L"5");
    EXPECT_GT(agreement.checked(), 250);
}

}  // namespace
