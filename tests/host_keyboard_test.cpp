// The stand-in host's keyboard (standin/shell/host_keys.cpp) against the
// plug-in's key tables, two transcriptions of the same keys: every key the
// host reports, with the modifier bits the key handler adds for the keys
// held, is the plug-in's cell for the host's key name, and a current host's
// key name parses to it; every available hotkey of a generation can be
// pressed on the host's keyboard.
#include "keys/key_tables.h"
#include "standin/shell/host_keys.h"
#include "tests/support/key_generation.h"
#include "tests/support/visible_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The left-hand flags get short names; the right-hand Ctrl and Alt flags are written out in
// States.
constexpr DWORD Shift = SHIFT_PRESSED;
constexpr DWORD Ctrl = LEFT_CTRL_PRESSED;
constexpr DWORD Alt = LEFT_ALT_PRESSED;

// Both arrays are indexed by the generation flag, false for legacy and true for current, the same
// bool the tests take as their parameter.
struct ModifierState {
    DWORD controlKeyState;
    bool reported[2];        // legacy, current: does the host report such keys at all
    KeyCode handlerBits[2];  // legacy, current: what the key handler adds
};

// Every combination of Shift, Ctrl and Alt, the right-hand keys included.
// clang-format off
const ModifierState States[] = {
    {0,                                        {true, true},   {0, 0}},
    {Shift,                                    {true, true},   {0, 0}},
    {Ctrl,                                     {true, true},   {0, 0}},
    {RIGHT_CTRL_PRESSED,                       {true, true},   {0, 0}},
    {Alt,                                      {true, true},   {0, 0}},
    {RIGHT_ALT_PRESSED,                        {true, true},   {0, 0}},
    {Shift | Ctrl,                             {true, true},   {0x20000, 0x20000}},
    {Ctrl | Alt,                               {true, true},   {0x40000, 0x40000}},
    {RIGHT_ALT_PRESSED | Ctrl,                 {true, true},   {0x40000, 0x40000}},
    {Shift | Ctrl | Alt,                       {false, true},  {0, 0x60000}},
    {Shift | Alt,                              {false, false}, {0, 0}},
    {Shift | Ctrl | Alt | NUMLOCK_ON | ENHANCED_KEY, {false, true}, {0, 0x60000}},
};
// clang-format on

// The plug-in's cells of the generation in force, by display name.
std::map<std::wstring, KeyCode> CellsByName() {
    // Keys each cell by its column prefix followed by the row's key name, the form in which the
    // host reports key.name.
    std::map<std::wstring, KeyCode> cells;
    for (int row = 0; row < KeyCount(); ++row) {
        for (int column = 0; column < KeyColumnCount(); ++column) {
            cells[std::wstring(ModifierPrefixes[column]) + KeyName(row)] = KeyCell(row, column);
        }
    }
    return cells;
}

class HostKeyboard : public ::testing::TestWithParam<bool> {};

// Covers every modifier state and every virtual key from 1 to 254. Each key the host reports must
// be allowed in that state, carry a positive code within bits 0 to 16, and, with the state's
// handler bits added, equal the plug-in cell of the same name. For example, the host reports
// Ctrl-Shift-F1 as 0x10054 and Shift with Ctrl adds 0x20000, so that cell must hold 0x30054.
TEST_P(HostKeyboard, EveryReportedKeyIsTheCellOfItsName) {
    const bool current = GetParam();
    KeyGenerationScope generation(current);
    const std::map<std::wstring, KeyCode> cells = CellsByName();
    int reported = 0;
    for (const ModifierState& state : States) {
        for (int virtualKey = 1; virtualKey < 255; ++virtualKey) {
            HostKey key;
            if (!HostKeyOf(static_cast<WORD>(virtualKey), state.controlKeyState, current, key)) continue;
            ++reported;
            const std::string where = std::string(GenerationLabel(current)) + " " + Visible(key.name) + " state " +
                                      std::to_string(state.controlKeyState);
            EXPECT_TRUE(state.reported[current]) << where;
            EXPECT_GT(key.code, 0) << where;
            EXPECT_EQ(0, key.code & ~0x1FFFF) << where << ": the host reports bits 0-16 only";
            const KeyCode seen = key.code | state.handlerBits[current];
            const auto cell = cells.find(key.name);
            // ASSERT stops at the first reported name the table lacks, before cell->second would
            // be read through end().
            ASSERT_NE(cells.end(), cell) << where << ": no such key name";
            EXPECT_EQ(cell->second, seen) << where;
            // Only under the current generation must the host's name also parse to the same code.
            if (current) {
                EXPECT_EQ(seen, ParseHotkeyName(key.name.c_str())) << where;
            }
        }
    }
    // Keeps the test from passing on a host that reports nothing at all.
    EXPECT_GT(reported, 0);
}

// Gathers every name the host reports in any state, then requires each cell above 0 of the
// generation in force, built as prefix plus key name, to be among them. Cells of 0 or a negative
// mark are skipped.
TEST_P(HostKeyboard, EveryAvailableHotkeyCanBePressed) {
    const bool current = GetParam();
    KeyGenerationScope generation(current);
    std::map<std::wstring, int> pressable;  // name -> host code
    for (const ModifierState& state : States) {
        for (int virtualKey = 1; virtualKey < 255; ++virtualKey) {
            HostKey key;
            if (HostKeyOf(static_cast<WORD>(virtualKey), state.controlKeyState, current, key)) {
                // Only the name is looked up below; the stored code is never read, so a later
                // state reporting the same name may overwrite it.
                pressable[key.name] = key.code;
            }
        }
    }
    for (int row = 0; row < KeyCount(); ++row) {
        for (int column = 0; column < KeyColumnCount(); ++column) {
            if (KeyCell(row, column) <= 0) continue;
            const std::wstring name = std::wstring(ModifierPrefixes[column]) + KeyName(row);
            SCOPED_TRACE(testing::Message() << GenerationLabel(current) << " " << Visible(name));
            EXPECT_TRUE(pressable.count(name));
        }
    }
}

// Names the two instances by generation label instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothGenerations, HostKeyboard, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(GenerationLabel(info.param));
                         });

// Console events as Wine delivers them in a terminal, and what the host
// reports for them.
TEST(HostKeyboardEvents, ConsoleEventsGiveTheHostsKeys) {
    // Each case is one key event under one generation, and when the host reports no key its code
    // and name go unchecked. The same key can differ by generation: Ctrl-M and Ctrl-Alt-Shift-F1
    // are reported only under current, and Ctrl-Backspace has a different name under each. The
    // host's code leaves out the bits the key handler adds, so Shift-F1 and Ctrl-Shift-F1 share
    // 0x10054.
    struct Case {
        WORD virtualKey;
        DWORD state;
        bool current;
        bool reported;
        int code;
        const wchar_t* name;
    };
    // clang-format off
    const Case cases[] = {
        {'C',     Alt,                false, true,  0x1002E, L"Alt-C"},
        {'C',     Alt,                true,  true,  0x1002E, L"Alt-C"},
        {VK_F5,   0,                  true,  true,  0x1003F, L"F5"},
        {'A',     Ctrl,               true,  true,  0x1,     L"Ctrl-A"},
        {VK_F1,   Shift,              true,  true,  0x10054, L"Shift-F1"},
        {VK_F1,   Shift | Ctrl,       true,  true,  0x10054, L"Ctrl-Shift-F1"},
        {VK_F1,   Shift | Ctrl | Alt, true,  true,  0x1005E, L"Ctrl-Alt-Shift-F1"},
        {VK_F1,   Shift | Ctrl | Alt, false, false, 0,       L""},
        {'B',     Shift | Ctrl | Alt, true,  true,  0x1003E, L"Ctrl-Alt-Shift-B"},
        {'C',     Ctrl | Alt,         true,  true,  0x1002E, L"Ctrl-Alt-C"},
        {VK_BACK, Ctrl,               false, true,  0x7F,    L"Ctrl-BkSp"},
        {VK_BACK, Ctrl,               true,  true,  0x7F,    L"Ctrl-Backspace"},
        {VK_RETURN, Shift,            true,  true,  0x80D,   L"Shift-Enter"},
        {'M',     Ctrl,               false, false, 0,       L""},
        {'M',     Ctrl,               true,  true,  0xD,     L"Ctrl-M"},
        {'C',     Ctrl,               true,  false, 0,       L""},
        {'C',     Shift | Alt,        true,  false, 0,       L""},
        {'A',     0,                  true,  false, 0,       L""},  // typing
        {'A',     Shift,              true,  false, 0,       L""},
        {VK_RETURN, 0,                true,  false, 0,       L""},
        {VK_BACK, 0,                  true,  false, 0,       L""},
        {VK_SHIFT, Shift,             true,  false, 0,       L""},
        {VK_MENU, Alt,                true,  false, 0,       L""},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostKey key;
        const bool reported = HostKeyOf(c.virtualKey, c.state, c.current, key);
        const std::string where = std::string(GenerationLabel(c.current)) + " key " + std::to_string(c.virtualKey) +
                                  " state " + std::to_string(c.state);
        EXPECT_EQ(c.reported, reported) << where;
        // Skips code and name when either side says nothing is reported; a disagreement there has
        // already failed above.
        if (!reported || !c.reported) continue;
        EXPECT_EQ(c.code, key.code) << where;
        EXPECT_TEXT_EQ(c.name, key.name) << where;
    }
}

}  // namespace
