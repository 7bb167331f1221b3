// The host's usage and help requests, answered by the shipped DLL.
#include "tests/support/expected_texts.h"
#include "tests/support/loaded_plugin.h"

#include <string>

namespace {

// Checks the shipped plugin's usage and help entry points against the expected texts, after the
// fixture's setup runs and then calls Initialize with L"30". The usage test checks
// case-insensitive command matching and that output is written only on a match. The help test
// swaps two of the module's user32 imports for local fakes, so the message box is recorded instead
// of shown and its owner is a known handle. Both tests end by expecting Both() to yield empty
// text.
class UsageHelpTest : public ShippedPluginFixture {
protected:
    void SetUp() override {
        ShippedPluginFixture::SetUp();
        Initialize(L"30");
    }
};

// Usage is the help text from its first "CLAVONET" onward.
const std::wstring ExpectedUsage = ExpectedHelp.substr(ExpectedHelp.find(L"CLAVONET"));

TEST_F(UsageHelpTest, UsageAnswersForTheCommandInAnyCase) {
    // clang-format off
    const struct {
        const wchar_t* name;
        int result;
    } cases[] = {
        {L"clavonet", 1}, {L"CLAVONET", 1}, {L"ClAvOnEt", 1}, {L"clavonetx", 0}, {L"clavone", 0},
        {L"", 0},         {L"@clavonet", 0}, {L"_clavonet", 0}, {L"@", 0},       {L"key", 0},
    };
    // clang-format on
    ASSERT_TRUE(ExpectedUsage.rfind(L"CLAVONET /C: /D /E: /K: /L /R /S \r\n", 0) == 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(Visible(c.name));
        // Filling with '#' and terminating at index 1023 gives a known 1023-character text, so a
        // rejected name must leave the buffer unchanged.
        wchar_t out[1024];
        wmemset(out, L'#', 1024);
        out[1023] = 0;
        const std::wstring untouched = out;
        EXPECT_EQ(c.result, Shipped().Usage(c.name, out));
        EXPECT_TEXT_EQ(c.result ? ExpectedUsage : untouched, out);
    }
    EXPECT_TEXT_EQ(L"", Both());
}

struct MessageBoxCall {
    int calls = 0;
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    // Starts at 0xFFFF so an unset type cannot pass as MB_OK, which is zero.
    UINT type = 0xFFFF;
};
// Global, because the hook is a plain function that cannot capture state; each case resets it.
MessageBoxCall Box;
const HWND Foreground = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x12340));

HWND WINAPI FakeForegroundWindow() {
    return Foreground;
}

int WINAPI RecordMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    ++Box.calls;
    Box.owner = owner;
    Box.text = text;
    Box.caption = caption;
    Box.type = type;
    return IDOK;
}

TEST_F(UsageHelpTest, HelpShowsTheWholeTextInABoxOverTheForegroundWindow) {
    const ImportHook box(Shipped().module, "user32.dll", "MessageBoxW", reinterpret_cast<void*>(&RecordMessageBox));
    const ImportHook window(Shipped().module, "user32.dll", "GetForegroundWindow",
                            reinterpret_cast<void*>(&FakeForegroundWindow));
    ASSERT_NE(nullptr, box.original());
    ASSERT_NE(nullptr, window.original());
    const struct {
        const wchar_t* name;
        int result;
    } cases[] = {{L"clavonet", 1}, {L"Clavonet", 1}, {L"CLAVONET", 1}, {L"clavonets", 0}, {L"", 0}, {L"help", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Visible(c.name));
        Box = MessageBoxCall{};
        EXPECT_EQ(c.result, Shipped().Help(c.name));
        // Exactly one box per accepted name, none for the rest.
        EXPECT_EQ(c.result, Box.calls);
        if (!c.result) continue;
        EXPECT_EQ(Foreground, Box.owner);
        EXPECT_TEXT_EQ(ExpectedHelp, Box.text);
        EXPECT_TEXT_EQ(L"Clavonet Plugin Help", Box.caption);
        EXPECT_EQ(static_cast<UINT>(MB_OK), Box.type);
    }
    EXPECT_TEXT_EQ(L"", Both());
}

}  // namespace
