// The shipped key handler: which keystrokes it takes, what reaches the
// clipboard, which sound plays, and that memory is neither leaked nor freed
// twice on any failure path.
#include "copy/clipboard_copy.h"
#include "keys/keys.h"
#include "settings/settings.h"
#include "sounds/sounds.h"
#include "standin/clipboard_holder/busy_clipboard.h"
#include "tests/support/clipboard.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/registry_store.h"
#include "tests/support/watched_calls.h"

#include <mmsystem.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr KeyCode AltC = 0x1002E;
// The flags expected when the success sound is played from a resource in the plug-in's module.
constexpr DWORD ResourceAsync = SND_RESOURCE | SND_ASYNC;
constexpr DWORD AliasAsync = SND_ALIAS_ID | SND_ASYNC;
// With SND_ALIAS_ID, PlaySoundW takes the alias number in place of a string pointer, so the number
// is cast to a pointer to compare against the recorded argument.
const auto HandAlias = reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(SND_ALIAS_SYSTEMHAND));

// The watched calls in the order made.
using Events = std::vector<std::string>;

// A keystroke as the host would report it.
struct Keystroke {
    KeyCode code;
    // The key name the host passes, which the handler may read and overwrite.
    const wchar_t* name;  // null: no name buffer at all
    std::wstring line;
};

// The key code and key name as the handler left them; name is "(null)" when no name buffer was
// passed.
struct Reported {
    KeyCode code;
    std::wstring name;
};

class KeyHandlerTest : public ShippedPluginFixture {
protected:
    void SetUp() override {
        ShippedPluginFixture::SetUp();
        ASSERT_NE(nullptr, Shipped().module);
        DeleteSavedSettings();
        // Watching starts only after the saved settings are deleted, so that deletion is not
        // counted among the plug-in's calls.
        watched_.emplace(Shipped().module);
    }
    void TearDown() override {
        // Watching stops before the fixture tears down, so the plug-in's shutdown is not recorded
        // against this fixture.
        watched_.reset();
        DeleteSettingsKey(HKEY_CURRENT_USER);
        ShippedPluginFixture::TearDown();
    }

    // Starts the plug-in with these settings saved, then forgets the calls
    // start-up made.
    void Start(const wchar_t* version, KeyCode hotkey, SoundCode success = 1, SoundCode failure = 12,
               const std::wstring& successFile = L"", const std::wstring& failureFile = L"") {
        // Only the user set is written, so it is the set that start-up loads.
        WriteSettingsValues(HKEY_CURRENT_USER, hotkey, success, failure, successFile, failureFile);
        Initialize(version);
        // Forgets the calls made during start-up, so that counts and events cover only the
        // keystrokes that follow.
        watched_->reset();
    }

    Reported Press(const Keystroke& keystroke, int held = 0) {
        watched_->hold(held);
        // The command line goes into a writable, zero-terminated buffer because the handler
        // receives a pointer to it, not a copy.
        std::vector<wchar_t> line(keystroke.line.begin(), keystroke.line.end());
        line.push_back(0);
        // A 64-character name buffer; lstrcpynW copies at most 63 characters and a terminator, and
        // the buffer is passed only when the keystroke has a name.
        std::vector<wchar_t> name(64, 0);
        if (keystroke.name) lstrcpynW(name.data(), keystroke.name, 64);
        KeyEventRecord record{};
        record.keyCode = keystroke.code;
        record.commandLine = line.data();
        record.keyName = keystroke.name ? name.data() : nullptr;
        EXPECT_EQ(0, Shipped().key(&record));
        // The modifiers stay held only while the handler runs, so later calls see none pressed.
        watched_->hold(0);
        EXPECT_TEXT_EQ(keystroke.line, line.data()) << "the command line must stay as it was";
        return {record.keyCode, keystroke.name ? std::wstring(name.data()) : L"(null)"};
    }

    CallCounts& calls() { return watched_->counts(); }
    Faults& faults() { return watched_->faults(); }

private:
    std::optional<WatchedCalls> watched_;
};

// The cases expect held modifiers to be folded into the reported code on current hosts: AltC
// 0x1002E with Ctrl and Alt held matches 0x5002E, which adds 0x40000, and Shift-F1 0x10054 with
// Ctrl and Shift held matches 0x30054; under version 23 nothing is added.
TEST_F(KeyHandlerTest, TakesExactlyTheHotkey) {
    struct Case {
        const char* what;
        const wchar_t* version;
        KeyCode hotkey;
        Keystroke key;
        int held;
        bool taken;
        const wchar_t* nameAfter;  // null: "(null)", no name buffer
    };
    // clang-format off
    const Case cases[] = {
        {"Alt-C with Alt held", L"30", AltC, {AltC, L"", L"dir"}, HoldAlt, true, L""},
        {"Alt-C with Ctrl also held becomes Ctrl-Alt-C", L"30", AltC, {AltC, L"", L"dir"}, HoldAlt | HoldCtrl, false, L""},
        {"Shift-F1 with Ctrl and Shift is Ctrl-Shift-F1", L"30", 0x30054, {0x10054, L"", L"dir"}, HoldCtrl | HoldShift, true, L""},
        {"Ctrl-F1 with all three is Ctrl-Alt-Shift-F1", L"30", 0x7005E, {0x1005E, L"", L"dir"}, HoldCtrl | HoldShift | HoldAlt, true, L""},
        {"legacy: all three add nothing", L"23", 0x1005E, {0x1005E, nullptr, L"dir"}, HoldCtrl | HoldShift | HoldAlt, true, nullptr},
        {"legacy: all three never make a current code", L"23", 0x7005E, {0x1005E, nullptr, L"dir"}, HoldCtrl | HoldShift | HoldAlt, false, nullptr},
        {"Shift and Alt add nothing", L"30", AltC, {AltC, L"", L"dir"}, HoldShift | HoldAlt, true, L""},
        {"Ctrl and Alt add 0x40000", L"30", 0x5002E, {AltC, L"", L"dir"}, HoldCtrl | HoldAlt, true, L""},
        {"another key", L"30", AltC, {0x1003F, L"", L"dir"}, 0, false, L""},
        {"by name alone", L"30", AltC, {0, L"Alt-C", L"dir"}, 0, true, L""},
        {"by name, any case", L"30", AltC, {0, L"alt-c", L"dir"}, 0, true, L""},
        {"by name with modifiers held", L"30", 0x5002E, {0, L"Alt-C", L"dir"}, HoldCtrl | HoldAlt, true, L""},
        {"a name that does not parse", L"30", AltC, {0, L"Alt-Q-Z", L"dir"}, 0, false, L"Alt-Q-Z"},
        {"a name for a table mark", L"30", AltC, {0, L"Ctrl-C", L"dir"}, 0, false, L"Ctrl-C"},
        {"code 0 without a name", L"30", AltC, {0, nullptr, L"dir"}, 0, false, nullptr},
        {"legacy: code 0 is ignored even with a name", L"23", AltC, {0, L"Alt-C", L"dir"}, HoldAlt, false, L"Alt-C"},
        {"a code from the host wins over the name", L"30", AltC, {0x1003F, L"Alt-C", L"dir"}, 0, false, L"Alt-C"},
        {"taken by code: the name is emptied", L"30", AltC, {AltC, L"Alt-C", L"dir"}, 0, true, L""},
        {"legacy, taken by code: the name is left", L"23", AltC, {AltC, L"Alt-C", L"dir"}, 0, true, L"Alt-C"},
        {"a reported Ctrl-Shift code with Ctrl and Shift held", L"30", 0x30054, {0x30054, L"", L"dir"}, HoldCtrl | HoldShift, true, L""},
        {"a reported Ctrl-Alt code with Ctrl and Alt held", L"30", 0x5002E, {0x5002E, L"", L"dir"}, HoldCtrl | HoldAlt, true, L""},
        {"a reported Ctrl-Alt-Shift code with Ctrl and Alt held", L"30", 0x7005E, {0x7005E, L"", L"dir"}, HoldCtrl | HoldAlt, true, L""},
        {"a reported Ctrl-Alt-Shift code with all three held", L"30", 0x7005E, {0x7005E, L"", L"dir"}, HoldCtrl | HoldShift | HoldAlt, true, L""},
        {"legacy: a reported Ctrl-Shift code with Ctrl and Shift held", L"23", 0x30054, {0x30054, nullptr, L"dir"}, HoldCtrl | HoldShift, true, nullptr},
        {"hotkey None takes nothing", L"30", 0, {AltC, L"", L"dir"}, HoldAlt, false, L""},
        {"hotkey None and a name", L"30", 0, {0, L"Alt-C", L"dir"}, 0, false, L"Alt-C"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.version, c.hotkey);
        PutOnClipboard(L"before");
        const Reported after = Press(c.key, c.held);
        // A taken keystroke comes back with code 0; one that is not taken keeps the code the host
        // reported.
        EXPECT_EQ(c.taken ? 0 : c.key.code, after.code);
        EXPECT_TEXT_EQ(c.nameAfter ? c.nameAfter : L"(null)", after.name);
        // Only a taken keystroke replaces the clipboard text with the command line "dir".
        EXPECT_EQ(c.taken ? std::optional<std::wstring>(L"dir") : std::optional<std::wstring>(L"before"),
                  ReadClipboardText());
        // Each taken keystroke plays exactly one sound, the success sound; a keystroke that is not
        // taken plays none.
        EXPECT_EQ(c.taken ? 1u : 0u, calls().sounds.size());
    }
}

TEST_F(KeyHandlerTest, CopiesTheWholeLineExactly) {
    Start(L"30", AltC);
    // The lines cover non-ASCII characters, a tab, a surrogate pair and an 8000-character line,
    // none of which may be altered or cut short.
    const std::wstring lines[] = {
        L"x",
        L"copy \"C:\\Program Files\\Ünïcødé ✓\\日本語.txt\" d:\\ /v",
        std::wstring(L"tab\there, a surrogate pair \xD83D\xDE00 and a dot at the end."),
        std::wstring(8000, L'é'),
    };
    for (const std::wstring& line : lines) {
        SCOPED_TRACE(Visible(line.substr(0, 60)));
        // Counts are reset for each line, because Press does not reset them.
        calls() = CallCounts{};
        PutOnClipboard(L"before");
        const Reported after = Press({AltC, L"", line}, HoldAlt);
        EXPECT_EQ(0, after.code);
        EXPECT_EQ(std::optional<std::wstring>(line), ReadClipboardText());
        EXPECT_EQ(static_cast<UINT>(GMEM_MOVEABLE | GMEM_ZEROINIT), calls().allocFlags);
        // One terminator is allocated after the text: "x" needs (1 + 1) * 2 = 4 bytes, and the
        // 8000-character line needs 16002 bytes.
        EXPECT_EQ((line.size() + 1) * sizeof(wchar_t), calls().allocBytes);
        EXPECT_TRUE(calls().freed.empty()) << "the clipboard owns the memory after a hand-over";
        // The block is filled and unlocked before the clipboard is opened, the clipboard is closed
        // after the handover, and the sound comes last.
        EXPECT_EQ((Events{"alloc", "lock", "unlock", "open", "empty", "set", "close", "sound"}), calls().events);
        EXPECT_EQ(WatchedConsoleWindow, calls().clipboardOwner) << "the console window opens the clipboard";
        ASSERT_EQ(1u, calls().sounds.size());
        // Success sound code 1, the Start default, plays resource 101 from the plug-in's own
        // module, asynchronously.
        EXPECT_EQ(MAKEINTRESOURCEW(101), calls().sounds[0].sound);
        EXPECT_EQ(Shipped().module, calls().sounds[0].module);
        EXPECT_EQ(ResourceAsync, calls().sounds[0].flags);
    }
}

TEST_F(KeyHandlerTest, AnEmptyLineIsTakenButNothingIsCopied) {
    Start(L"30", AltC);
    PutOnClipboard(L"before");
    // The host's beep count is taken first so the check below can show the empty line did not make
    // the host beep.
    const int honks = StandinHonkCount();
    const Reported after = Press({AltC, L"Alt-C", L""}, HoldAlt);
    EXPECT_EQ(0, after.code);
    EXPECT_TEXT_EQ(L"", after.name);
    EXPECT_EQ(std::optional<std::wstring>(L"before"), ReadClipboardText());
    // An empty line is consumed, yet neither memory nor the clipboard is touched.
    EXPECT_EQ(0, calls().globalAlloc);
    EXPECT_EQ(0, calls().openClipboard);
    EXPECT_TRUE(calls().sounds.empty());
    EXPECT_EQ(honks, StandinHonkCount());
}

TEST_F(KeyHandlerTest, EveryFailedStepFreesTheMemoryOnceAndPlaysTheFailureSound) {
    struct Case {
        const char* what;
        Faults faults;
        Events events;          // the calls in the order made
        bool clipboardEmptied;  // else it keeps its former text
    };
    // clang-format off
    const Case cases[] = {
        {"GlobalAlloc fails", {.globalAlloc = true}, {"alloc", "sound"}, false},
        {"GlobalLock fails", {.globalLock = true}, {"alloc", "lock", "free", "sound"}, false},
        {"OpenClipboard fails", {.openClipboard = true}, {"alloc", "lock", "unlock", "open", "free", "sound"}, false},
        {"EmptyClipboard fails", {.emptyClipboard = true},
         {"alloc", "lock", "unlock", "open", "empty", "close", "free", "sound"}, false},
        {"SetClipboardData fails", {.setClipboardData = true},
         {"alloc", "lock", "unlock", "open", "empty", "set", "close", "free", "sound"}, true},
    };
    // clang-format on
    Start(L"30", AltC, 1, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutOnClipboard(L"before");
        calls() = CallCounts{};
        // Faults apply only during the press and are cleared at once, so PutOnClipboard and
        // ReadClipboardText still work.
        faults() = c.faults;
        Press({AltC, L"", L"dir"}, HoldAlt);
        faults() = Faults{};
        EXPECT_EQ(c.events, calls().events);
        // When GlobalAlloc fails no block exists, so nothing may be freed.
        if (c.faults.globalAlloc) {
            EXPECT_TRUE(calls().freed.empty());
        } else {
            ASSERT_EQ(1u, calls().allocated.size());
            // The one allocated block appears exactly once among the freed blocks, whichever step
            // failed.
            EXPECT_EQ(calls().allocated, calls().freed) << "the block is freed, once";
        }
        // Only a failure after EmptyClipboard leaves the clipboard empty; earlier failures keep
        // the former text.
        EXPECT_EQ(c.clipboardEmptied ? std::nullopt : std::optional<std::wstring>(L"before"), ReadClipboardText());
        ASSERT_EQ(1u, calls().sounds.size());
        EXPECT_EQ(HandAlias, calls().sounds[0].sound);
        EXPECT_EQ(nullptr, calls().sounds[0].module);
        EXPECT_EQ(AliasAsync, calls().sounds[0].flags);
    }
}

TEST_F(KeyHandlerTest, WhenBothSoundsAreFilesEachOutcomePlaysItsOwn) {
    const std::wstring good = L"C:\\Sounds\\copied.wav";
    const std::wstring bad = L"D:\\Other sounds\\not copied.wav";
    constexpr DWORD FileAsync = SND_FILENAME | SND_ASYNC;
    // Sound code 30 for both outcomes selects the given files, so each outcome must play its own
    // path.
    Start(L"30", AltC, 30, 30, good, bad);
    for (const bool fails : {false, true}) {
        calls() = CallCounts{};
        faults().openClipboard = fails;
        Press({AltC, L"", L"dir"}, HoldAlt);
        faults() = Faults{};
        // Placed after the press, this trace labels only the checks that follow it.
        SCOPED_TRACE(fails ? "failed copy" : "copy");
        ASSERT_EQ(1u, calls().sounds.size());
        ASSERT_NE(nullptr, calls().sounds[0].sound);
        EXPECT_TEXT_EQ(fails ? bad : good, calls().sounds[0].sound);
        EXPECT_EQ(nullptr, calls().sounds[0].module);
        EXPECT_EQ(FileAsync, calls().sounds[0].flags);
    }
}

TEST_F(KeyHandlerTest, ShutdownStopsTheSoundOfTheLastCopy) {
    Start(L"30", AltC);
    // The success sound is recorded first, so the stop call is expected as the second recorded
    // sound.
    Press({AltC, L"", L"dir"}, HoldAlt);
    ASSERT_EQ(1u, calls().sounds.size());
    EXPECT_EQ(0, Shipped().ShutdownPlugin());
    ASSERT_EQ(2u, calls().sounds.size()) << "ShutdownPlugin stops the sound with PlaySoundW(NULL, NULL, 0)";
    EXPECT_EQ(nullptr, calls().sounds[1].sound);
    EXPECT_EQ(nullptr, calls().sounds[1].module);
    EXPECT_EQ(0u, calls().sounds[1].flags);
}

TEST_F(KeyHandlerTest, TheHostsBeepIsTheDefaultFailureSound) {
    // Failure sound code 29 makes a failed copy beep through the host instead of calling
    // PlaySoundW.
    Start(L"30", AltC, 1, 29);
    faults().openClipboard = true;
    const int honks = StandinHonkCount();
    Press({AltC, L"", L"dir"}, HoldAlt);
    EXPECT_EQ(honks + 1, StandinHonkCount());
    EXPECT_TRUE(calls().sounds.empty());
    // The block is freed before the beep, and CloseClipboard is never called because OpenClipboard
    // failed.
    EXPECT_EQ((Events{"alloc", "lock", "unlock", "open", "free", "honk"}), calls().events);
}

TEST_F(KeyHandlerTest, AnotherProgramHoldingTheClipboardMakesTheCopyFail) {
    Start(L"30", AltC, 1, 12);
    PutOnClipboard(L"before");

    // Another program keeps the clipboard open, so the plug-in's OpenClipboard really fails
    // without any injected fault.
    ASSERT_TRUE(HoldClipboard()) << "the holder did not open the clipboard";

    const Reported after = Press({AltC, L"", L"dir"}, HoldAlt);
    EXPECT_EQ(0, after.code) << "the keystroke stays consumed";
    EXPECT_EQ(1, calls().openClipboard);
    // The failed open is never matched by a close.
    EXPECT_EQ(0, calls().closeClipboard);
    EXPECT_EQ(calls().allocated, calls().freed);
    ASSERT_EQ(1u, calls().sounds.size());
    EXPECT_EQ(HandAlias, calls().sounds[0].sound);

    // The clipboard is released before reading it, since the read has to open the clipboard
    // itself.
    ReleaseClipboard();
    EXPECT_EQ(std::optional<std::wstring>(L"before"), ReadClipboardText());
}

// Any keystroke that reaches the hotkey comparison costs three key-state queries, Shift, Ctrl then
// Alt, and no memory, clipboard, registry or sound calls; an unparsable name, or code 0 on a
// legacy host, is rejected before any query.
TEST_F(KeyHandlerTest, AKeystrokeThatIsNotTheHotkeyCostsThreeQueriesAndNothingElse) {
    struct Case {
        const char* what;
        const wchar_t* version;
        Keystroke key;
        int queries;
    };
    const Case cases[] = {
        {"by code", L"30", {0x1003F, L"", L"dir"}, 3},
        {"by code, legacy", L"23", {0x1003F, nullptr, L"dir"}, 3},
        {"by name", L"30", {0, L"F5", L"dir"}, 3},
        {"a name that does not parse", L"30", {0, L"NoSuchKey", L"dir"}, 0},
        {"code 0, legacy", L"23", {0, L"F5", L"dir"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.version, AltC);
        // Ctrl is held so that folding in modifiers still cannot turn these keystrokes into the
        // hotkey.
        Press(c.key, HoldCtrl);
        EXPECT_EQ(c.queries, calls().keyState);
        const std::vector<int> order = {VK_SHIFT, VK_CONTROL, VK_MENU};
        EXPECT_EQ(c.queries ? order : std::vector<int>{}, calls().keysQueried);
        EXPECT_EQ(0, calls().globalAlloc + calls().globalLock + calls().globalFree);
        EXPECT_EQ(0, calls().openClipboard + calls().closeClipboard);
        EXPECT_EQ(0, calls().registry);
        EXPECT_TRUE(calls().sounds.empty());
    }
}

// CopyTextToClipboard itself, in the test program's own copy of the code.
TEST(CopyTextToClipboard, ReportsEachOutcomeWithExactlyOneSound) {
    struct Case {
        const char* what;
        const wchar_t* text;
        Faults faults;
        int result;
        const char* sound;  // "sound", "honk" or null for none
    };
    // Results as the cases expect them: -1 for null text, 0 for empty or copied text, 1 when
    // memory cannot be allocated or locked, and 2 when a clipboard step fails.
    const Case cases[] = {
        {"null text", nullptr, {}, -1, nullptr},
        {"empty text", L"", {}, 0, nullptr},
        {"copied", L"dir", {}, 0, "sound"},
        {"GlobalAlloc fails", L"dir", {.globalAlloc = true}, 1, "honk"},
        {"GlobalLock fails", L"dir", {.globalLock = true}, 1, "honk"},
        {"OpenClipboard fails", L"dir", {.openClipboard = true}, 2, "honk"},
        {"EmptyClipboard fails", L"dir", {.emptyClipboard = true}, 2, "honk"},
        {"SetClipboardData fails", L"dir", {.setClipboardData = true}, 2, "honk"},
    };
    // Default settings choose the sounds used here, with a host beep on failure.
    SetDefaultSettings();
    // Watches the test program's own module, since this call runs the test program's copy of the
    // code, not the plug-in.
    WatchedCalls watched(GetModuleHandleW(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        watched.reset();
        watched.faults() = c.faults;
        EXPECT_EQ(c.result, CopyTextToClipboard(c.text));
        const Events& events = watched.counts().events;
        // Null or empty text returns before any watched call, so no sound is played either.
        if (!c.sound) {
            EXPECT_TRUE(events.empty()) << "nothing is touched";
            continue;
        }
        ASSERT_FALSE(events.empty());
        // Every other outcome ends with its sound, and exactly one sound or beep is made per call.
        EXPECT_EQ(c.sound, events.back());
        EXPECT_EQ(1,
                  std::count(events.begin(), events.end(), "sound") + std::count(events.begin(), events.end(), "honk"));
    }
}

}  // namespace
