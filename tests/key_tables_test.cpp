// The key tables of both generations: every cell against the reference
// dumps in tests/data and against the keyboard's rules, the invariants the
// name operations rely on, what differs between the generations, and the
// accessor that picks the generation in force.
#include "keys/key_tables.h"
#include "plugin/plugin.h"
#include "reference/keys.h"
#include "tests/support/ascii_case.h"
#include "tests/support/key_generation.h"
#include "tests/support/utf16.h"
#include "tests/support/visible_text.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One key table generation as the tests expect it: current picks the table, and rows, columns and
// aliases are the sizes that both the accessors and the reference dump must report.
struct Generation {
    bool current;
    int rows;
    int columns;
    int aliases;
};

// Legacy first, then current; every test that loops over these runs its checks once per entry,
// labelled by GenerationLabel.
constexpr Generation Generations[] = {
    {false, 74, 6, 17},
    {true, 72, 7, 25},
};
// The tables are as long as their rows: a row or an alias dropped, or one
// too many, stops the build here.
static_assert(Generations[0].rows == LegacyKeyCount && Generations[0].aliases == LegacyAliasCount);
static_assert(Generations[1].rows == CurrentKeyCount && Generations[1].aliases == CurrentAliasCount);

// The plug-in's modifier bits that the key handler adds for each column.
const KeyCode ColumnModifierBits[7] = {0, 0, 0, 0, 0x20000, 0x40000, 0x60000};

// Finds the row whose name matches exactly, case included, in the generation in force; an unknown
// name records a failure but lets the test go on with row 0, which is F1.
int Row(const wchar_t* name) {
    for (int row = 0; row < KeyCount(); ++row) {
        if (std::wstring(KeyName(row)) == name) return row;
    }
    ADD_FAILURE() << "no key " << Visible(name);
    return 0;
}

// Gathers each distinct code above zero from every cell of one generation; non-positive cells are
// left out, and a code held by two cells counts once.
std::set<KeyCode> PositiveCodes(bool current) {
    KeyGenerationScope generation(current);
    std::set<KeyCode> codes;
    for (int row = 0; row < KeyCount(); ++row) {
        for (int column = 0; column < KeyColumnCount(); ++column) {
            if (KeyCell(row, column) > 0) codes.insert(KeyCell(row, column));
        }
    }
    return codes;
}

// ---- Every cell against the reference dumps ----------------------------

TEST(KeyTableCells, EveryNameAndCellMatchesTheReferenceDump) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        const reference::KeyTable& dump = reference::KeyTableOf(gen.current);
        // Without the dump there is nothing to compare, so the whole test stops here instead of
        // failing cell by cell.
        ASSERT_TRUE(dump.loaded);
        // The sizes are asserted before any indexing, so a short table or dump ends the test
        // instead of being read past its end.
        ASSERT_EQ(static_cast<size_t>(gen.rows), dump.names.size());
        ASSERT_EQ(gen.rows, KeyCount());
        ASSERT_EQ(gen.columns, KeyColumnCount());
        for (int row = 0; row < gen.rows; ++row) {
            const std::vector<int32_t>& cells = dump.cells[static_cast<size_t>(row)];
            ASSERT_EQ(static_cast<size_t>(gen.columns), cells.size()) << "dump line " << row;
            // The dump holds narrow names, which are widened before the comparison.
            EXPECT_TEXT_EQ(Wide(dump.names[static_cast<size_t>(row)]), KeyName(row)) << "row " << row;
            for (int column = 0; column < gen.columns; ++column) {
                const KeyCode expected = cells[static_cast<size_t>(column)];
                EXPECT_EQ(expected, KeyCell(row, column))
                    << "row " << row << " (" << Visible(KeyName(row)) << ") column " << column << ": expected 0x"
                    << std::hex << expected << ", found 0x" << KeyCell(row, column);
            }
        }
    }
}

TEST(KeyTableCells, EveryAliasMatchesTheReferenceListInOrder) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        const reference::KeyTable& dump = reference::KeyTableOf(gen.current);
        // Aliases are compared by index, so the count and the order must both match the dump.
        ASSERT_EQ(static_cast<size_t>(gen.aliases), dump.aliases.size());
        ASSERT_EQ(gen.aliases, ActiveAliasCount());
        for (int i = 0; i < gen.aliases; ++i) {
            EXPECT_TEXT_EQ(Wide(dump.aliases[static_cast<size_t>(i)].first), ActiveAlias(i)) << "alias " << i;
            EXPECT_TEXT_EQ(Wide(dump.aliases[static_cast<size_t>(i)].second), ActiveAliasTarget(i)) << "alias " << i;
        }
    }
}

TEST(KeyTableCells, ModifierPrefixesNameTheSevenColumns) {
    for (int column = 0; column < ModifierColumnCount; ++column) {
        EXPECT_TEXT_EQ(Wide(reference::ModifierPrefixes[column]), ModifierPrefixes[column]) << "column " << column;
    }
    // The capacity fits the Ctrl-Alt-Shift prefix plus its terminating null exactly: one character
    // more or less fails.
    EXPECT_EQ(PrefixCapacity - 1, static_cast<int>(std::wcslen(ModifierPrefixes[ColumnCtrlAltShift])));
}

// ---- The keyboard's rules ----------------------------------------------

TEST(KeyTableRules, FunctionKeys) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        // Rows 0 to 11 are F1 to F12 in both generations.
        for (int n = 0; n < 12; ++n) {
            SCOPED_TRACE(testing::Message() << "F" << n + 1);
            EXPECT_TEXT_EQ(L"F" + std::to_wstring(n + 1), KeyName(n));
            // F1 to F10 count on from one base per column, F11 and F12 from another: F10 (n 9) has
            // 0x1003B + 9 = 0x10044 without modifiers, while F11 (n 10) has 0x10085.
            const KeyCode none = n < 10 ? 0x1003B + n : 0x10085 + (n - 10);
            const KeyCode shift = n < 10 ? 0x10054 + n : 0x10087 + (n - 10);
            const KeyCode ctrl = n < 10 ? 0x1005E + n : 0x10089 + (n - 10);
            const KeyCode alt = n < 10 ? 0x10068 + n : 0x1008B + (n - 10);
            EXPECT_EQ(none, KeyCell(n, ColumnNone));
            EXPECT_EQ(shift, KeyCell(n, ColumnShift));
            EXPECT_EQ(ctrl, KeyCell(n, ColumnCtrl));
            EXPECT_EQ(alt, KeyCell(n, ColumnAlt));
            // Ctrl-Shift is the Shift code with 0x20000 added and Ctrl-Alt is the Ctrl code with
            // 0x40000, the bits the column table gives those columns.
            EXPECT_EQ(shift | 0x20000, KeyCell(n, ColumnCtrlShift));
            EXPECT_EQ(ctrl | 0x40000, KeyCell(n, ColumnCtrlAlt));
            // The legacy table has six columns, so the Ctrl-Alt-Shift column is checked only in
            // the current one, as the Ctrl code with 0x60000.
            if (gen.current) {
                EXPECT_EQ(ctrl | 0x60000, KeyCell(n, ColumnCtrlAltShift));
            }
        }
    }
}

// Set-1 scan codes run along the keyboard's letter rows.
std::map<wchar_t, KeyCode> LetterScanCodes() {
    std::map<wchar_t, KeyCode> codes;
    const struct {
        const wchar_t* letters;
        KeyCode first;
    } rows[] = {{L"QWERTYUIOP", 0x10}, {L"ASDFGHJKL", 0x1E}, {L"ZXCVBNM", 0x2C}};
    // Each letter gets its row's first code plus its place in that row: Q is 0x10, P 0x19, A 0x1E,
    // Z 0x2C, M 0x32.
    for (const auto& keyboardRow : rows) {
        for (int i = 0; keyboardRow.letters[i]; ++i) codes[keyboardRow.letters[i]] = keyboardRow.first + i;
    }
    return codes;
}

TEST(KeyTableRules, Letters) {
    const std::map<wchar_t, KeyCode> scanCodes = LetterScanCodes();
    // The three strings hold 10, 9 and 7 letters, so 26 entries means no letter is missing or
    // repeated.
    ASSERT_EQ(26u, scanCodes.size());
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        for (int place = 1; place <= 26; ++place) {
            // The letters fill rows 22 to 47 in alphabetical order: A at 22, M at 34, Z at 47.
            const int row = 21 + place;
            const auto letter = static_cast<wchar_t>(L'A' + place - 1);
            SCOPED_TRACE(static_cast<char>(letter));
            ASSERT_TEXT_EQ(std::wstring(1, letter), KeyName(row));
            // Ctrl has no code for C and S in either generation, and none for M only in the legacy
            // one.
            const bool noCtrl = letter == L'C' || letter == L'S' || (letter == L'M' && !gen.current);
            const bool noCtrlShift = letter == L'C' || letter == L'I' || letter == L'S';
            const KeyCode alt = 0x10000 | scanCodes.at(letter);
            EXPECT_EQ(KeyNotAllowed, KeyCell(row, ColumnNone));
            EXPECT_EQ(KeyNotAllowed, KeyCell(row, ColumnShift));
            // Ctrl with a letter gives the letter's place in the alphabet: A is 1, Z is 26 (0x1A).
            EXPECT_EQ(noCtrl ? KeyInvalid : place, KeyCell(row, ColumnCtrl));
            EXPECT_EQ(alt, KeyCell(row, ColumnAlt));
            EXPECT_EQ(noCtrlShift ? KeyInvalid : (place | 0x20000), KeyCell(row, ColumnCtrlShift));
            EXPECT_EQ(alt | 0x40000, KeyCell(row, ColumnCtrlAlt));
            if (gen.current) {
                // B is the one exception: its scan code 0x30 would give 0x70030, but the table
                // holds 0x7003E.
                const KeyCode expected = letter == L'B' ? 0x7003E : (alt | 0x60000);
                EXPECT_EQ(expected, KeyCell(row, ColumnCtrlAltShift));
            }
        }
    }
}

TEST(KeyTableRules, Digits) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        for (int i = 0; i < 10; ++i) {
            // The digits take rows 48 to 57 in keyboard order, 1 to 9 and then 0, hence the name
            // (i + 1) % 10: i 9 is named 0.
            const int row = 48 + i;
            // Codes count up from 0xE2: row 48 (1) has 0xE2 and row 57 (0) has 0xEB.
            const KeyCode ctrl = 0xE2 + i;
            ASSERT_TEXT_EQ(std::wstring(1, static_cast<wchar_t>(L'0' + (i + 1) % 10)), KeyName(row));
            EXPECT_EQ(KeyNotAllowed, KeyCell(row, ColumnNone)) << "row " << row;
            EXPECT_EQ(KeyNotAllowed, KeyCell(row, ColumnShift)) << "row " << row;
            EXPECT_EQ(ctrl | 0x10000, KeyCell(row, ColumnAlt)) << "row " << row;
            // Only the current generation gives digits Ctrl codes; its Ctrl-Alt and Ctrl-Alt-Shift
            // cells keep the Alt code's 0x10000 bit, hence 0x50000 and 0x70000.
            if (gen.current) {
                EXPECT_EQ(ctrl, KeyCell(row, ColumnCtrl)) << "row " << row;
                EXPECT_EQ(ctrl | 0x20000, KeyCell(row, ColumnCtrlShift)) << "row " << row;
                EXPECT_EQ(ctrl | 0x50000, KeyCell(row, ColumnCtrlAlt)) << "row " << row;
                EXPECT_EQ(ctrl | 0x70000, KeyCell(row, ColumnCtrlAltShift)) << "row " << row;
            } else {
                EXPECT_EQ(KeyInvalid, KeyCell(row, ColumnCtrl)) << "row " << row;
                EXPECT_EQ(KeyInvalid, KeyCell(row, ColumnCtrlShift)) << "row " << row;
                EXPECT_EQ(KeyInvalid, KeyCell(row, ColumnCtrlAlt)) << "row " << row;
            }
        }
    }
}

// The first 48 rows, F1 through Z, are read straight from both arrays and compared in the legacy
// columns only, as the current table's extra column has no legacy counterpart.
TEST(KeyTableRules, RowsUpToZAreSharedButForCtrlM) {
    for (int row = 0; row < 48; ++row) {
        EXPECT_TEXT_EQ(CurrentKeyTable[row].name, LegacyKeyTable[row].name) << "row " << row;
        for (int column = 0; column < LegacyColumnCount; ++column) {
            // Row 34 is M: the current table gives Ctrl-M the code 0xD, its place 13, where the
            // legacy one marks it invalid.
            const bool ctrlM = row == 34 && column == ColumnCtrl;
            if (ctrlM) continue;
            EXPECT_EQ(CurrentKeyTable[row].cells[column], LegacyKeyTable[row].cells[column])
                << "row " << row << " column " << column;
        }
    }
    EXPECT_EQ(0xD, CurrentKeyTable[34].cells[ColumnCtrl]);
    EXPECT_EQ(KeyInvalid, LegacyKeyTable[34].cells[ColumnCtrl]);
}

TEST(KeyTableRules, LegacyNumPlusWithCtrlShiftRepeatsNumMinus) {
    KeyGenerationScope generation(false);
    // In the legacy table both keys give 0x3004A with Ctrl-Shift, while Num+ keeps codes of its
    // own with Ctrl and Ctrl-Alt.
    EXPECT_EQ(0x3004A, KeyCell(Row(L"Num-"), ColumnCtrlShift));
    EXPECT_EQ(0x3004A, KeyCell(Row(L"Num+"), ColumnCtrlShift));
    EXPECT_EQ(0x1004E, KeyCell(Row(L"Num+"), ColumnCtrl));
    EXPECT_EQ(0x5004E, KeyCell(Row(L"Num+"), ColumnCtrlAlt));
}

// ---- Invariants --------------------------------------------------------

TEST(KeyTableInvariants, KeyNamesAreUniqueIgnoringCaseAndFitTheirSlots) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        const size_t slot = gen.current ? CurrentNameCapacity : LegacyNameCapacity;
        std::set<std::wstring> seen;
        for (int row = 0; row < KeyCount(); ++row) {
            // AsciiLower folds only ASCII letters, so names differing only in ASCII case count as
            // one name.
            EXPECT_TRUE(seen.insert(AsciiLower(KeyName(row))).second) << Visible(KeyName(row));
            // Being strictly shorter than its generation's slot leaves room for the terminating
            // null.
            EXPECT_LT(std::wcslen(KeyName(row)), slot) << Visible(KeyName(row));
            EXPECT_GT(std::wcslen(KeyName(row)), 0u) << "row " << row;
        }
    }
}

TEST(KeyTableInvariants, AliasTargetsAreKeyNamesAndNoneIsALaterAlias) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        for (int i = 0; i < ActiveAliasCount(); ++i) {
            bool isKey = false;
            // A target must match a key name exactly, case included.
            for (int row = 0; row < KeyCount(); ++row) isKey |= std::wstring(KeyName(row)) == ActiveAliasTarget(i);
            EXPECT_TRUE(isKey) << Visible(ActiveAlias(i)) << " -> " << Visible(ActiveAliasTarget(i));
            // Only the aliases after i are checked against its target, ignoring ASCII case; a
            // target that names an earlier alias is not caught here.
            for (int later = i + 1; later < ActiveAliasCount(); ++later) {
                EXPECT_NE(AsciiLower(ActiveAliasTarget(i)), AsciiLower(ActiveAlias(later)))
                    << Visible(ActiveAlias(i)) << " leads to the alias " << Visible(ActiveAlias(later));
            }
        }
    }
}

TEST(KeyTableInvariants, EveryCellIsAMarkOrACodeWithItsColumnsModifierBits) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        for (int row = 0; row < KeyCount(); ++row) {
            bool hasCode = false;
            for (int column = 0; column < KeyColumnCount(); ++column) {
                const KeyCode cell = KeyCell(row, column);
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
                // Both marks may appear in any cell; any other value must be a code above zero,
                // and the assert ends the whole test at the first that is not.
                if (cell == KeyInvalid || cell == KeyNotAllowed) continue;
                ASSERT_GT(cell, 0);
                hasCode = true;
                // Codes use only the low 19 bits, and their 0x60000 pair must be exactly their
                // column's: the digit 1's Ctrl-Alt code 0x500E2 gives 0x40000, which the Ctrl-Alt
                // column requires.
                EXPECT_EQ(0, cell & ~0x7FFFF);
                EXPECT_EQ(ColumnModifierBits[column], cell & 0x60000);
            }
            // Each row needs at least one cell that holds a code.
            EXPECT_TRUE(hasCode) << Visible(KeyName(row)) << " has no hotkey";
        }
    }
}

TEST(KeyTableInvariants, OnlyLegacyCtrlShiftNumMinusAndNumPlusShareACode) {
    for (const Generation& gen : Generations) {
        SCOPED_TRACE(GenerationLabel(gen.current));
        KeyGenerationScope generation(gen.current);
        std::map<KeyCode, std::vector<std::wstring>> cellsOfCode;
        for (int row = 0; row < KeyCount(); ++row) {
            for (int column = 0; column < KeyColumnCount(); ++column) {
                if (KeyCell(row, column) <= 0) continue;
                // Each code keeps its cells as prefix plus key name, so a shared code reports
                // readable names such as Ctrl-Shift-Num-.
                cellsOfCode[KeyCell(row, column)].push_back(std::wstring(ModifierPrefixes[column]) + KeyName(row));
            }
        }
        std::map<KeyCode, std::vector<std::wstring>> shared;
        for (const auto& [code, cells] : cellsOfCode) {
            if (cells.size() > 1) shared[code] = cells;
        }
        std::map<KeyCode, std::vector<std::wstring>> expected;
        // The legacy Num- and Num+ pair under Ctrl-Shift is the only shared code allowed; the
        // current table must have none.
        if (!gen.current) expected[0x3004A] = {L"Ctrl-Shift-Num-", L"Ctrl-Shift-Num+"};
        EXPECT_EQ(expected, shared);
    }
}

// ---- The two generations side by side --------------------------------

TEST(KeyTableGenerations, ElevenLegacyCodesAreMissingFromTheCurrentTable) {
    const std::set<KeyCode> legacy = PositiveCodes(false);
    const std::set<KeyCode> current = PositiveCodes(true);
    std::set<KeyCode> legacyOnly;
    for (const KeyCode code : legacy) {
        // Codes that only the legacy table has; a code that moved to another cell in the current
        // table does not count.
        if (!current.contains(code)) legacyOnly.insert(code);
    }
    const std::set<KeyCode> expected = {0x1C,    0x10029, 0x1004A, 0x1004E, 0x10082, 0x30029,
                                        0x30035, 0x3004A, 0x50029, 0x5004A, 0x5004E};
    EXPECT_EQ(expected, legacyOnly);
}

TEST(KeyTableGenerations, Current135CodesAreMissingFromTheLegacyTableWithEveryCtrlAltShiftCode) {
    const std::set<KeyCode> legacy = PositiveCodes(false);
    const std::set<KeyCode> current = PositiveCodes(true);
    int currentOnly = 0;
    for (const KeyCode code : current) currentOnly += legacy.contains(code) ? 0 : 1;
    EXPECT_EQ(135, currentOnly);
    // Reads the current array directly, whatever the generation in force, and requires every
    // Ctrl-Alt-Shift code in it to be absent from the legacy table.
    for (const auto& row : CurrentKeyTable) {
        const KeyCode cell = row.cells[ColumnCtrlAltShift];
        if (cell > 0) {
            EXPECT_FALSE(legacy.count(cell)) << std::hex << cell;
        }
    }
}

// ---- The generation in force -----------------------------------------

TEST(ActiveKeyTable, FollowsTheFlagAtEveryCall) {
    // The accessors read UseCurrentKeyTable at each call, so setting it directly switches the
    // count, columns, names and cells at once.
    KeyGenerationScope generation(false);
    EXPECT_EQ(74, KeyCount());
    EXPECT_EQ(6, KeyColumnCount());
    // Row 73 is the last legacy row and has no counterpart in the 72-row current table.
    EXPECT_EQ(LegacyKeyTable[73].name, KeyName(73));
    EXPECT_EQ(0x1004E, KeyCell(73, ColumnCtrl));

    UseCurrentKeyTable = true;
    EXPECT_EQ(72, KeyCount());
    EXPECT_EQ(7, KeyColumnCount());
    EXPECT_EQ(CurrentKeyTable[71].name, KeyName(71));
    EXPECT_EQ(0x70034, KeyCell(71, ColumnCtrlAltShift));

    // Back to legacy, the same row numbers again give legacy names.
    UseCurrentKeyTable = false;
    EXPECT_EQ(74, KeyCount());
    EXPECT_EQ(LegacyKeyTable[58].name, KeyName(58));
}

}  // namespace
