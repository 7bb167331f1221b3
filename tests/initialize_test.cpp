// Start-up of the shipped plug-in: the "loaded" line, and which saved
// settings win.
#include "reference/texts.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/registry_store.h"
#include "tests/support/utf16.h"

#include <functional>
#include <string>

namespace {

// Each test starts and ends with no saved settings, so values left behind by another test or an
// earlier run cannot decide which hotkey wins.
class InitializeTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Stops the test at once if the shipped module is missing, since every check below calls
        // into it.
        ASSERT_NE(nullptr, Shipped().module);
        DeleteSavedSettings();
    }
    void TearDown() override {
        DeleteSavedSettings();
        HostFixture::TearDown();
    }
};

// Builds the expected "loaded" line from the reference text for one hotkey name, passing the name
// through UTF-16 and back to a wide string.
std::wstring Loaded(const std::wstring& hotkey) {
    return Wide(reference::LoadedLine(Utf16(hotkey)));
}

TEST_F(InitializeTest, AnnouncesTheHotkeyThatWins) {
    struct Case {
        const char* what;
        const wchar_t* version;
        std::function<void()> store;
        std::wstring out;
    };
    // Each case saves a hotkey, a success sound and a failure sound, then sets the host version;
    // the expectations put the line between legacy and current hosts between versions 23 and 24.
    const Case cases[] = {
        {"nothing saved", L"30", [] {}, Loaded(L"Alt-C")},
        {"nothing saved, legacy host", L"12", [] {}, Loaded(L"Alt-C")},
        {"saved hotkey 0", L"30", [] { WriteSettingsValues(HKEY_CURRENT_USER, 0, 1, 29); }, Loaded(L"None")},
        {"user settings win", L"30",
         [] {
             WriteSettingsValues(HKEY_CURRENT_USER, 0x1003F, 1, 29);
             // The machine set differs only in its hotkey, so an announced F5 rather than F6 shows
             // the user set was chosen.
             WriteSettingsValues(HKEY_LOCAL_MACHINE, 0x10040, 1, 29);
         },
         Loaded(L"F5")},
        {"machine settings when the user's are invalid", L"30",
         [] {
             // A success sound of 31 makes the user set invalid, so start-up falls back to the
             // machine set and announces F6.
             WriteSettingsValues(HKEY_CURRENT_USER, 0x1003F, 31, 29);
             WriteSettingsValues(HKEY_LOCAL_MACHINE, 0x10040, 1, 29);
         },
         Loaded(L"F6")},
        {"machine settings alone", L"30", [] { WriteSettingsValues(HKEY_LOCAL_MACHINE, 0x10041, 1, 29); },
         Loaded(L"F7")},
        {"an incomplete user set and nothing else: defaults", L"30",
         [] {
             WriteSettingsValues(HKEY_CURRENT_USER, 0x1003F, 1, 29);
             // Removing one value leaves the user set incomplete; with no machine set either,
             // start-up falls back to the default Alt-C.
             DeleteValue(HKEY_CURRENT_USER, FailureSoundValue);
         },
         Loaded(L"Alt-C")},
        {"a current-only hotkey under a legacy host", L"23",
         [] { WriteSettingsValues(HKEY_CURRENT_USER, 0x7005E, 1, 29); }, Loaded(L"Alt-C")},
        {"a current-only hotkey under a current host", L"24",
         [] { WriteSettingsValues(HKEY_CURRENT_USER, 0x7005E, 1, 29); }, Loaded(L"Ctrl-Alt-Shift-F1")},
        {"a legacy name for the same code", L"23", [] { WriteSettingsValues(HKEY_CURRENT_USER, 0x7F, 1, 29); },
         Loaded(L"Ctrl-BkSp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for every case so that one case's saved values never reach the next.
        DeleteSavedSettings();
        c.store();
        SetVariable(L"_4ver", c.version);
        // Output is cleared just before start-up so that Out and Err hold only this start-up's
        // text.
        ClearOutput();
        EXPECT_EQ(0, Shipped().InitializePlugin());
        EXPECT_TEXT_EQ(c.out, Out());
        EXPECT_TEXT_EQ(L"", Err());
    }
}

TEST_F(InitializeTest, QuietWhenTransientPipedOrAskedTo) {
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } quiet[] = {{L"noloadmsg", L"1"}, {L"noloadmsg", L"anything"}, {L"_transient", L"1"}, {L"_pipe", L"1"}};
    // Written once, before the loop, and kept by every iteration, so each quiet start-up must
    // still read it.
    WriteSettingsValues(HKEY_CURRENT_USER, 0x1003F, 1, 29);
    for (const auto& variable : quiet) {
        SCOPED_TRACE(Visible(variable.name));
        // Clears the variable set in the previous iteration so that each run tests one quiet
        // variable on its own.
        StandinResetVariables();
        SetVariable(variable.name, variable.value);
        ClearOutput();
        EXPECT_EQ(0, Shipped().InitializePlugin());
        EXPECT_TEXT_EQ(L"", Both());

        // The settings were loaded all the same: F5 is the hotkey now.
        wchar_t line[] = L"dir";
        KeyEventRecord record{};
        record.keyCode = 0x1003F;
        record.commandLine = line;
        Shipped().key(&record);
        // A zeroed key code means the handler took the keystroke, which it does only if the saved
        // hotkey was loaded.
        EXPECT_EQ(0, record.keyCode);
    }
}

}  // namespace
