// The clavonet command end to end through the shipped DLL: every option,
// every message and result code, byte for byte.
#include "reference/keys.h"
#include "tests/support/expected_texts.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/plugin_output.h"
#include "tests/support/registry_store.h"

#include <functional>
#include <string>

namespace {

// The prefix of every error message outside a batch file.
const std::wstring Prefix = ErrorPrefix();

// Each test starts with no saved settings and a plug-in initialized with "30", and its TearDown
// deletes the saved settings again for the next test.
class CommandTest : public ShippedPluginFixture {
protected:
    void SetUp() override {
        ShippedPluginFixture::SetUp();
        DeleteSavedSettings();
        Initialize(L"30");
    }
    void TearDown() override {
        DeleteSavedSettings();
        ShippedPluginFixture::TearDown();
    }
    // The report the command prints with no arguments.
    static std::wstring ReportNow() {
        // Clears before and after, so that the bare command's report is returned alone and nothing
        // is left for the caller's next check.
        ClearOutput();
        Command(L"");
        std::wstring report = Out();
        ClearOutput();
        return report;
    }
};

// One call of clavonet and everything it must leave behind: the result code, both captured
// streams, and the settings a later bare call reports.
struct CommandCase {
    std::wstring arguments;
    int result;
    std::wstring out;
    std::wstring err;
    std::wstring reportAfter;  // what a following bare clavonet reports
};

// Hands clavonet a writable copy, so the call never touches the case's own text.
int RunCommand(const std::wstring& arguments) {
    std::wstring text = arguments;
    return Shipped().clavonet(text.data());
}

// Before each case it deletes the saved settings, resets the host variables, sets noloadmsg to 1
// and initializes the plug-in again. before runs after that initialization, so any registry values
// it writes are seen only by an option that reads the registry, such as /R.
void RunCases(const CommandCase* begin, const CommandCase* end, const std::function<void()>& before = {}) {
    for (const CommandCase* c = begin; c != end; ++c) {
        DeleteSavedSettings();
        StandinResetVariables();
        StandinSetVariable(L"noloadmsg", L"1");
        Shipped().InitializePlugin();
        if (before) before();
        // Clearing here drops whatever the start-up and before printed, so only the command's own
        // output is compared.
        StandinClearCapturedOutput();
        SCOPED_TRACE(Visible(c->arguments));
        EXPECT_EQ(c->result, RunCommand(c->arguments));
        EXPECT_TEXT_EQ(c->out, StandinCapturedOutput(1));
        EXPECT_TEXT_EQ(c->err, StandinCapturedOutput(2));
        StandinClearCapturedOutput();
        // A second, bare call prints the settings now in force; a DefaultReport here after an
        // error shows that the failing command changed nothing.
        RunCommand(L"");
        EXPECT_TEXT_EQ(c->reportAfter, StandinCapturedOutput(1)) << "the report after";
    }
}

// Options ignore case, take ':', '=' or nothing before their value, and need no space between
// them. A later value of the same option replaces an earlier one, so "/C:none /c=success" ends at
// the default. A quoted blank argument is skipped, and /D prints its restored line before the
// report.
TEST_F(CommandTest, OptionsChangeTheSettingsAndReportThem) {
    const std::wstring f5 = ExpectedReport(L"F5", L"Success", L"Error");
    const CommandCase cases[] = {
        {L"", 0, DefaultReport, L"", DefaultReport},
        {L"   ", 0, DefaultReport, L"", DefaultReport},
        {L"/K:F5", 0, f5, L"", f5},
        {L"/k=ctrl-alt-shift-f1", 0, ExpectedReport(L"Ctrl-Alt-Shift-F1", L"Success", L"Error"), L"",
         ExpectedReport(L"Ctrl-Alt-Shift-F1", L"Success", L"Error")},
        {L"/Kcontrol-pageup", 0, ExpectedReport(L"Ctrl-PgUp", L"Success", L"Error"), L"",
         ExpectedReport(L"Ctrl-PgUp", L"Success", L"Error")},
        {L"/c=none", 0, ExpectedReport(L"Alt-C", L"None", L"Error"), L"", ExpectedReport(L"Alt-C", L"None", L"Error")},
        {L"/C:none /c=success", 0, DefaultReport, L"", DefaultReport},
        {L"/C:none /C:SUCCESS", 0, DefaultReport, L"", DefaultReport},
        {L"/C:none /Csuccess", 0, DefaultReport, L"", DefaultReport},
        {L"/E:!", 0, ExpectedReport(L"Alt-C", L"Success", L"Exclamation"), L"",
         ExpectedReport(L"Alt-C", L"Success", L"Exclamation")},
        {L"/E:ok /C:*", 0, ExpectedReport(L"Alt-C", L"Asterisk", L"Default"), L"",
         ExpectedReport(L"Alt-C", L"Asterisk", L"Default")},
        {L"/K:F5 /K:F6 /E:hand /E:honk", 0, ExpectedReport(L"F6", L"Success", L"Error"), L"",
         ExpectedReport(L"F6", L"Success", L"Error")},
        {L"/K:F5/C:none/E:none", 0, ExpectedReport(L"F5", L"None", L"None"), L"",
         ExpectedReport(L"F5", L"None", L"None")},
        {L"\" \" /K:F5", 0, f5, L"", f5},
        {L"/D /K:F5", 0, L"Default plugin settings restored.\r\n" + f5, L"", f5},
        {L"/d", 0, L"Default plugin settings restored.\r\n" + DefaultReport, L"", DefaultReport},
    };
    RunCases(std::begin(cases), std::end(cases));
}

// Messages quote the offending argument upper-cased, and conversion characters in it are printed
// as typed. In "/K:F5 /k:win-c" the valid /K:F5 is dropped as well, so the report after is the
// default.
TEST_F(CommandTest, ErrorsStopAtTheFirstBadArgumentAndChangeNothing) {
    const CommandCase cases[] = {
        {L"/K", 1, L"", Prefix + L"Unknown key name: \"/K\"\r\n", DefaultReport},
        {L"/K:F5 /k:win-c", 1, L"", Prefix + L"Unknown key name: \"/K:WIN-C\"\r\n", DefaultReport},
        {L"/K:Ctrl-C", 1, L"", Prefix + L"Invalid hotkey: \"/K:CTRL-C\"\r\n", DefaultReport},
        {L"/k:alt-pageup", 1, L"", Prefix + L"Invalid hotkey: \"/K:ALT-PAGEUP\"\r\n", DefaultReport},
        {L"/k=a", 1, L"", Prefix + L"Key not allowed: \"/K=A\"\r\n", DefaultReport},
        {L"/x", 1, L"", Prefix + L"Unknown option: \"/X\"\r\n", DefaultReport},
        {L"/K:F5 foo", 1, L"", Prefix + L"Syntax error: \"FOO\"\r\n", DefaultReport},
        {L"/dr", 1, L"", Prefix + L"Unknown option: \"/DR\"\r\n", DefaultReport},
        {L"/C:beep", 1, L"", Prefix + L"Unknown sound: \"BEEP\"\r\n", DefaultReport},
        {L"/K:F5 /E:", 1, L"", Prefix + L"Missing sound name or filename\r\n", DefaultReport},
        {L"/C:*.wav", 1, L"", Prefix + L"Wildcards not allowed: \"*.WAV\"\r\n", DefaultReport},
        {L"/L /S", 1, L"", Prefix + L"Can't combine /L with other options\r\n", DefaultReport},
        {L"/D /L", 1, L"", Prefix + L"Can't combine /L with other options\r\n", DefaultReport},
        {L"/L /R", 1, L"", Prefix + L"Can't combine /L with other options\r\n", DefaultReport},
        {L"/D /R /K:F5", 1, L"", Prefix + L"Can't combine /D and /R\r\n", DefaultReport},
        {L"/K:%s%n%d", 1, L"", Prefix + L"Unknown key name: \"/K:%S%N%D\"\r\n", DefaultReport},
        {L"%s%n%d%%", 1, L"", Prefix + L"Syntax error: \"%S%N%D%%\"\r\n", DefaultReport},
        {L"/%s", 1, L"", Prefix + L"Unknown option: \"/%S\"\r\n", DefaultReport},
        {L"/C:%s%n.wav", 1, L"", L"", DefaultReport},  // err filled in below
    };
    // The last case is left out here because its message holds a full path that depends on the
    // current directory.
    RunCases(std::begin(cases), std::end(cases) - 1);

    // A file name with conversions in it is quoted as the host resolved it.
    wchar_t full[MAX_PATH];
    GetFullPathNameW(L"%s%n.wav", MAX_PATH, full, nullptr);
    // The file does not exist, so the quoted name keeps the GetFullPathNameW form and its case,
    // unlike the other quoted arguments.
    const CommandCase file = {L"/C:%s%n.wav", 1, L"", Prefix + L"File not found: \"" + full + L"\"\r\n", DefaultReport};
    RunCases(&file, &file + 1);
}

TEST_F(CommandTest, HelpEndsProcessingAtOnce) {
    const std::wstring version = ExpectedVersionLine;
    const CommandCase cases[] = {
        {L"/?", 0, ExpectedHelp, L"", DefaultReport},
        {L"/??", 0, ExpectedHelp + version, L"", DefaultReport},
        {L"/K:F5 /? /K:nonsense", 0, ExpectedHelp, L"", DefaultReport},
        {L"/D /K:F5 /??", 0, ExpectedHelp + version, L"", DefaultReport},
        {L"/x /?", 1, L"", Prefix + L"Unknown option: \"/X\"\r\n", DefaultReport},
        {L"/K:F5/?", 0, ExpectedHelp, L"", DefaultReport},
        {L"/?\u00AD", 1, L"", Prefix + L"Unknown option: \"/?\u00AD\"\r\n", DefaultReport},
        {L"/\u001F", 1, L"", Prefix + L"Unknown option: \"/\u001F\"\r\n", DefaultReport},
        {L"/?\u001F", 1, L"", Prefix + L"Unknown option: \"/?\u001F\"\r\n", DefaultReport},
        {L"/\uFEFF?", 1, L"", Prefix + L"Unknown option: \"/\uFEFF?\"\r\n", DefaultReport},
        {L"/??\u200B", 1, L"", Prefix + L"Unknown option: \"/??\u200B\"\r\n", DefaultReport},
        {L"/?x", 1, L"", Prefix + L"Unknown option: \"/?X\"\r\n", DefaultReport},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST_F(CommandTest, ListShowsEveryHotkeyAndDiscardsTheOtherValues) {
    const std::wstring current = Wide(reference::HotkeyList(true));
    // The expected lists come from reference::HotkeyList; these checks stop an empty reference
    // from matching an empty output.
    ASSERT_FALSE(current.empty());
    // /L discards the other options' values, so the report after stays the default even with /K:F5
    // and /C:none around it.
    const CommandCase cases[] = {
        {L"/L", 0, current, L"", DefaultReport},
        {L"/K:F5 /l /C:none", 0, current, L"", DefaultReport},
    };
    RunCases(std::begin(cases), std::end(cases));

    const std::wstring legacy = Wide(reference::HotkeyList(false));
    ASSERT_FALSE(legacy.empty());
    // With _4ver at 23, below the 24 that CurrentHost in the shell treats as current, /L must
    // print the legacy list.
    StandinSetVariable(L"_4ver", L"23");
    Shipped().InitializePlugin();
    StandinClearCapturedOutput();
    EXPECT_EQ(0, Command(L"/L"));
    EXPECT_TEXT_EQ(legacy, Out());
}

// The user's values are taken when present, and /C:NONE after /R still overrides one of them. In
// the second case the user's set differs in one number and is passed over for the machine's. With
// neither, /R prints its not-found line and leaves the earlier /K:F5 in force.
TEST_F(CommandTest, RestoreTakesTheUsersSettingsThenTheMachinesThenNothing) {
    const std::wstring f6 = ExpectedReport(L"F6", L"None", L"Hand");
    const std::wstring f7 = ExpectedReport(L"F7", L"None", L"Exclamation");
    const CommandCase user = {L"/R /C:NONE", 0, L"Settings restored from the registry (HKCU).\r\n" + f6, L"", f6};
    RunCases(&user, &user + 1, [] {
        WriteSettingsValues(HKEY_CURRENT_USER, 0x10040, 16, 12);
        WriteSettingsValues(HKEY_LOCAL_MACHINE, 0x10041, 17, 16);
    });
    const CommandCase machine = {L"/r/c:none", 0, L"Settings restored from the registry (HKLM).\r\n" + f7, L"", f7};
    RunCases(&machine, &machine + 1, [] {
        WriteSettingsValues(HKEY_CURRENT_USER, 0x10040, 31, 12);
        WriteSettingsValues(HKEY_LOCAL_MACHINE, 0x10041, 17, 16);
    });
    const std::wstring f5 = ExpectedReport(L"F5", L"Success", L"Error");
    const CommandCase neither = {L"/K:F5 /R", 0, L"Settings not found in registry.\r\n" + f5, L"", f5};
    RunCases(&neither, &neither + 1);
}

// /S writes to HKCU and /S! writes to HKLM; only the last one named counts, and the other root
// gets no hotkey value.
TEST_F(CommandTest, SaveWritesToTheLastNamedRoot) {
    const std::wstring f5 = ExpectedReport(L"F5", L"None", L"Error");
    const struct {
        const wchar_t* arguments;
        HKEY root;
        const wchar_t* label;
    } cases[] = {
        {L"/K:F5 /C:none /S", HKEY_CURRENT_USER, L"HKCU"},
        {L"/S! /K:F5 /C:none /S", HKEY_CURRENT_USER, L"HKCU"},
        {L"/s /K:F5 /C:none /s!", HKEY_LOCAL_MACHINE, L"HKLM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Visible(c.arguments));
        DeleteSavedSettings();
        Initialize(L"30");
        EXPECT_EQ(0, Command(c.arguments));
        EXPECT_TEXT_EQ(f5 + L"\r\nSettings saved to the registry (" + c.label + L").\r\n", Out());
        EXPECT_TEXT_EQ(L"", Err());
        const HKEY other = c.root == HKEY_CURRENT_USER ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        // 0x1003F is what /K:F5 stores as the hotkey, and 0 is what /C:none stores as the success
        // sound.
        EXPECT_EQ(0x1003F, ReadValue(c.root, HotkeyValue).number());
        EXPECT_EQ(0, ReadValue(c.root, SuccessSoundValue).number());
        EXPECT_FALSE(ReadValue(other, HotkeyValue).present);

        // What was saved comes back after a restart.
        Initialize(L"30");
        EXPECT_TEXT_EQ(f5, ReportNow());
    }
}

// Shared with the create hook so that each case can choose the error; tests that change it set it
// back to ERROR_ACCESS_DENIED.
LSTATUS Refusal = ERROR_ACCESS_DENIED;
// Answers every RegCreateKeyExW call with Refusal and creates nothing.
LSTATUS WINAPI RefuseToCreate(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD) {
    return Refusal;
}

// The real RegSetValueExW, taken from the hook before RefuseTheHotkey can be called.
decltype(&RegSetValueExW) RealSetValue = nullptr;
// Fails only the write of the hotkey value and passes every other write on to the real function.
LSTATUS WINAPI RefuseTheHotkey(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    if (lstrcmpW(name, HotkeyValue) == 0) return ERROR_WRITE_FAULT;
    return RealSetValue(key, name, reserved, type, data, size);
}

// A failed save returns 2 but keeps the new values in memory. Both shows that the report reaches
// standard output before the error reaches standard error.
TEST_F(CommandTest, AFailedSaveReportsTheSystemErrorAndKeepsTheNewValues) {
    const std::wstring f5 = ExpectedReport(L"F5", L"Success", L"Error");
    {
        // The hook object lives only inside the braces, so the checks after them run without it.
        const ImportHook hook(Shipped().module, "advapi32.dll", "RegCreateKeyExW",
                              reinterpret_cast<void*>(&RefuseToCreate));
        ASSERT_NE(nullptr, hook.original());
        EXPECT_EQ(2, Command(L"/K:F5 /S!"));
    }
    EXPECT_TEXT_EQ(f5 + L"\r\n", Out());
    const std::wstring denied = ExpectedSystemText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(denied.empty());
    EXPECT_TEXT_EQ(Prefix + L"Error saving settings to the registry (HKLM) :\r\n" + denied + L"\r\n", Err());
    EXPECT_TEXT_EQ(f5 + L"\r\n" + Prefix + L"Error saving settings to the registry (HKLM) :\r\n" + denied + L"\r\n",
                   Both());
    EXPECT_TEXT_EQ(f5, ReportNow());

    ClearOutput();
    {
        const ImportHook hook(Shipped().module, "advapi32.dll", "RegSetValueExW",
                              reinterpret_cast<void*>(&RefuseTheHotkey));
        RealSetValue = hook.originalAs<decltype(RealSetValue)>();
        ASSERT_NE(nullptr, RealSetValue);
        // Inside a batch file the message names the file and its line, "C:\save.btm [4]", after
        // the prefix.
        EnterBatchFile(L"C:\\save.btm", L"4");
        EXPECT_EQ(2, Command(L"/C:none /S"));
    }
    const std::wstring saved = ExpectedReport(L"F5", L"None", L"Error");
    EXPECT_TEXT_EQ(saved + L"\r\n", Out());
    EXPECT_TEXT_EQ(Prefix + L"C:\\save.btm [4]  Error saving settings to the registry (HKCU) :\r\n" +
                       ExpectedSystemText(ERROR_WRITE_FAULT) + L"\r\n",
                   Err());
    // Only the hotkey write fails: the success sound is stored while the hotkey value stays
    // absent.
    EXPECT_EQ(0, ReadValue(HKEY_CURRENT_USER, SuccessSoundValue).number()) << "the other values are written";
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, HotkeyValue).present);
}

// Without a system text the number is shown in decimal, and -1 gets its own words; 0x2000FFFF is
// 536870912 + 65535 = 536936447.
TEST_F(CommandTest, ASaveErrorWithoutASystemTextIsShownByItsNumber) {
    const struct {
        LSTATUS code;
        const wchar_t* text;
    } cases[] = {
        {-1, L"Unknown error"},
        {-5, L"Error -5"},
        {0x2000FFFF, L"Error 536936447"},
    };
    const ImportHook hook(Shipped().module, "advapi32.dll", "RegCreateKeyExW",
                          reinterpret_cast<void*>(&RefuseToCreate));
    ASSERT_NE(nullptr, hook.original());
    for (const auto& c : cases) {
        Refusal = c.code;
        ClearOutput();
        EXPECT_EQ(2, Command(L"/S"));
        EXPECT_TEXT_EQ(DefaultReport + L"\r\n", Out());
        EXPECT_TEXT_EQ(Prefix + L"Error saving settings to the registry (HKCU) :\r\n" + c.text + L"\r\n", Err());
    }
    Refusal = ERROR_ACCESS_DENIED;
}

// What the intercepted FormatMessageW answers, and what it was asked.
const wchar_t* SystemText = L"";
// Filled in by FakeFormatMessage so that the test can check the arguments the plug-in passes.
struct FormatRequest {
    DWORD flags;
    LPCVOID source;
    DWORD id;
    DWORD language;
    DWORD size;
} Requested;

// Replaces FormatMessageW in the plug-in's imports. It records the request and answers with
// SystemText, and returns 0, as a failed call would, when the text is empty or does not fit in
// size characters.
DWORD WINAPI FakeFormatMessage(DWORD flags, LPCVOID source, DWORD id, DWORD language, LPWSTR out, DWORD size,
                               va_list* /*arguments*/) {
    Requested = {flags, source, id, language, size};
    const auto length = static_cast<DWORD>(lstrlenW(SystemText));
    if (length == 0 || length >= size) return 0;
    lstrcpynW(out, SystemText, static_cast<int>(size));
    return length;
}

// Trailing tab, vertical tab, form feed, line breaks, spaces, no-break space, em space and
// ideographic space are trimmed; U+0085 and anything inside the text stay. Only a failed lookup
// falls back to "Error 1784"; a text of white space alone is shown as an empty line.
TEST_F(CommandTest, TheSystemsTextLosesEveryKindOfTrailingWhiteSpace) {
    const struct {
        const wchar_t* system;
        const wchar_t* shown;
    } cases[] = {
        {L"Access is denied.", L"Access is denied."},
        {L"Access is denied.\r\n", L"Access is denied."},
        {L"Disk full.\t", L"Disk full."},
        {L"Every kind \t\n\v\f\r \u00A0\u2003\u3000", L"Every kind"},
        {L"Not U+0085\u0085", L"Not U+0085\u0085"},
        {L"Inner\tbreaks\r\nstay \r\n", L"Inner\tbreaks\r\nstay"},
        {L"\r\n\t ", L""},
        {L"", L"Error 1784"},
    };
    const ImportHook refuse(Shipped().module, "advapi32.dll", "RegCreateKeyExW",
                            reinterpret_cast<void*>(&RefuseToCreate));
    const ImportHook format(Shipped().module, "kernel32.dll", "FormatMessageW",
                            reinterpret_cast<void*>(&FakeFormatMessage));
    ASSERT_NE(nullptr, refuse.original());
    ASSERT_NE(nullptr, format.original());
    Refusal = 1784;
    for (const auto& c : cases) {
        SystemText = c.system;
        Requested = {};
        ClearOutput();
        EXPECT_EQ(2, Command(L"/S"));
        EXPECT_TEXT_EQ(Prefix + L"Error saving settings to the registry (HKCU) :\r\n" + c.shown + L"\r\n", Err());
        // The plug-in's exact request: no source, id 1784, language 0 and a 1024-character buffer,
        // with the flags compared as a whole.
        EXPECT_EQ(static_cast<DWORD>(0x12FF), Requested.flags);
        EXPECT_EQ(nullptr, Requested.source);
        EXPECT_EQ(1784u, Requested.id);
        EXPECT_EQ(0u, Requested.language);
        EXPECT_EQ(1024u, Requested.size);
    }
    Refusal = ERROR_ACCESS_DENIED;
}

// The report and the saved value both show the name as GetLongPathNameW gives it, and saving the
// built-in success sound afterwards removes the stored file value.
TEST_F(CommandTest, AFileSoundShowsItsTrueNameInTheReport) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"clavonet-command-ding.wav";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    wchar_t full[MAX_PATH];
    // The expected name is the long-path form of the temporary path, which may differ from the
    // text built from GetTempPathW.
    GetLongPathNameW(path.c_str(), full, MAX_PATH);

    EXPECT_EQ(0, Command(L"/C:\"" + path + L"\" /E:none /S"));
    const std::wstring report = ExpectedReport(L"Alt-C", full, L"None");
    EXPECT_TEXT_EQ(report + L"\r\nSettings saved to the registry (HKCU).\r\n", Out());
    // NOLINTNEXTLINE(readability-redundant-string-cstr): c_str() cuts the stored text at its terminator
    EXPECT_TEXT_EQ(full, ReadValue(HKEY_CURRENT_USER, SuccessFileValue).text().c_str());

    // The name is kept beside code 30 and replaced when the sound changes.
    EXPECT_TEXT_EQ(report, ReportNow());
    EXPECT_EQ(0, Command(L"/C:success /S"));
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, SuccessFileValue).present);
    DeleteFileW(path.c_str());
}

// Each file sound is reported with its own name, both straight after the command and again from a
// bare call.
TEST_F(CommandTest, WhenBothSoundsAreFilesEachShowsItsOwn) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring full[2];
    const wchar_t* const names[] = {L"clavonet-command-copied.wav", L"clavonet-command-failed.wav"};
    for (int i = 0; i < 2; ++i) {
        const std::wstring path = std::wstring(folder) + names[i];
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
        wchar_t trueName[MAX_PATH];
        GetLongPathNameW(path.c_str(), trueName, MAX_PATH);
        full[i] = trueName;
    }
    const std::wstring report = ExpectedReport(L"Alt-C", full[0], full[1]);
    EXPECT_EQ(0, Command(L"/C:\"" + full[0] + L"\" /E:\"" + full[1] + L"\""));
    EXPECT_TEXT_EQ(report, Out());
    EXPECT_TEXT_EQ(report, ReportNow());
    for (const std::wstring& path : full) DeleteFileW(path.c_str());
}

// The file names as the registry may hold them, read at start-up: as the
// plug-in saves them, without their terminators, and of zero bytes, which
// load as empty names do.
TEST_F(CommandTest, StoredFileNamesLoadAtStartUpAsTheirBytesSay) {
    const std::wstring copied = L"C:\\Sounds\\copied.wav";
    const std::wstring failed = L"D:\\Other sounds\\failed.wav";
    const struct {
        const char* what;
        std::function<void(const wchar_t*, const std::wstring&)> store;
        std::wstring report;
    } cases[] = {
        {"as saved",
         [](const wchar_t* name, const std::wstring& text) { WriteTextValue(HKEY_CURRENT_USER, name, text); },
         ExpectedReport(L"F5", copied, failed)},
        {"without terminators",
         [](const wchar_t* name, const std::wstring& text) {
             WriteTextWithoutTerminator(HKEY_CURRENT_USER, name, text);
         },
         ExpectedReport(L"F5", copied, failed)},
        {"of zero bytes",
         [](const wchar_t* name, const std::wstring&) { WriteTextWithoutTerminator(HKEY_CURRENT_USER, name, L""); },
         ExpectedReport(L"F5", L"Success", L"Error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteSavedSettings();
        // 0x1003F is the hotkey the save test stores for F5, and 30 is the code a file name is
        // kept beside, so both names stored next are read at start-up.
        WriteSettingsValues(HKEY_CURRENT_USER, 0x1003F, 30, 30);
        c.store(SuccessFileValue, copied);
        c.store(FailureFileValue, failed);
        Initialize(L"30");
        EXPECT_TEXT_EQ(c.report, ReportNow());
        EXPECT_TEXT_EQ(L"", Err());
    }
}

// 6 + 8192 = 8198 characters exceed the limit. The message reports it, yet the result is still 0,
// and the default report shows that /K:F5 was not applied.
TEST_F(CommandTest, AnOverflowingArgumentTextIsReportedAndNoOptionApplies) {
    const std::wstring text = L"/K:F5 " + std::wstring(8192, L'x');
    EXPECT_EQ(0, Command(text));
    EXPECT_TEXT_EQ(Prefix + L"Buffer overflow: b = 8191, MAX_ARG_LEN = 8192 \r\n", Err());
    EXPECT_TEXT_EQ(DefaultReport, Out());
}

// A null argument text returns 1 and writes nothing to either stream.
TEST_F(CommandTest, ANullArgumentTextIsAUsageErrorWithoutOutput) {
    EXPECT_EQ(1, Shipped().clavonet(nullptr));
    EXPECT_TEXT_EQ(L"", Both());
}

// With codes that have no name the report leaves both sound fields empty, while 0x1002E still
// loads as Alt-C.
TEST_F(CommandTest, SoundCodesWithoutANameShowNothing) {
    WriteSettingsValues(HKEY_CURRENT_USER, 0x1002E, 5, 28);
    Initialize(L"30");
    EXPECT_TEXT_EQ(ExpectedReport(L"Alt-C", L"", L""), ReportNow());
}

}  // namespace
