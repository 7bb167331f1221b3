// The leak guard: a host keeps the plug-in for weeks. After a warm-up, the
// shipped DLL runs thousands of copies and commands with Win32 failures
// injected and its sounds really playing, then hundreds of load/unload
// cycles with every kind of sound, and the process must hold no more than
// before.
//
// Two views that do not depend on each other. The plug-in's imports are
// counted kind by kind from its first instruction, DllMain's included
// (tests/support/resource_ledger.h): every step and every cycle must give
// back all it took. And the process itself (tests/support/process_holdings.h)
// must hold exactly as many handles, threads, modules and load counts,
// atoms, windows, window classes, TLS and FLS slots and GDI objects as
// before, and heap blocks and bytes and private memory within small
// allowances. After every FreeLibrary, clavonet.dll must be gone.
#include "base/base.h"
#include "standin/program_folder.h"
#include "standin/takecmd/standin.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/process_holdings.h"
#include "tests/support/registry_store.h"
#include "tests/support/resource_ledger.h"
#include "tests/support/robustness_inputs.h"
#include "tests/support/wave_file.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Win32 calls made to fail -----------------------------------------------

// The Win32 calls a step may make fail, one at a time.
enum class Failing {
    Nothing,
    GlobalAlloc,
    GlobalLock,
    OpenClipboard,
    EmptyClipboard,
    SetClipboardData,
    RegOpenKeyEx,
    RegQueryValueEx,
    RegCreateKeyEx,
    RegSetValueEx,
    FormatMessage,
    PlaySound,
    GetModuleHandleEx,
    FindResource,
    Count,
};
Failing Fail = Failing::Nothing;

// What a hook's slot held before it: the ledger's counting hook, or the
// system's function.
template <auto Hook> decltype(Hook) Next = nullptr;

// A function of this type that fails, with this result and last error,
// while Fail names it, and otherwise calls through.
template <typename Function> struct Failable;
template <typename Result, typename... Arguments> struct Failable<Result(WINAPI*)(Arguments...)> {
    template <Failing Which, Result Failure, DWORD Error> static Result WINAPI Call(Arguments... arguments) {
        if (Fail != Which) return Next<&Failable::Call<Which, Failure, Error>>(arguments...);
        if (Error) SetLastError(Error);
        return Failure;
    }
};

struct FailingCall {
    Failing which;
    ExtraHook hook;
};

template <typename Function, Failing Which, auto Failure, DWORD Error = 0>
FailingCall CanFail(const char* dll, const char* function) {
    constexpr auto Hook = &Failable<Function>::template Call<Which, Failure, Error>;
    return {Which, {dll, function, reinterpret_cast<void*>(Hook), [](void* original) {
                        Next<Hook> = reinterpret_cast<decltype(Hook)>(original);
                    }}};
}

const std::vector<FailingCall>& FailingCalls() {
    static const std::vector<FailingCall> calls = {
        CanFail<decltype(&GlobalAlloc), Failing::GlobalAlloc, nullptr, ERROR_NOT_ENOUGH_MEMORY>("kernel32.dll",
                                                                                                "GlobalAlloc"),
        CanFail<decltype(&GlobalLock), Failing::GlobalLock, nullptr, ERROR_INVALID_HANDLE>("kernel32.dll",
                                                                                           "GlobalLock"),
        CanFail<decltype(&OpenClipboard), Failing::OpenClipboard, FALSE, ERROR_ACCESS_DENIED>("user32.dll",
                                                                                              "OpenClipboard"),
        CanFail<decltype(&EmptyClipboard), Failing::EmptyClipboard, FALSE, ERROR_ACCESS_DENIED>("user32.dll",
                                                                                                "EmptyClipboard"),
        CanFail<decltype(&SetClipboardData), Failing::SetClipboardData, nullptr, ERROR_NOT_ENOUGH_MEMORY>(
            "user32.dll", "SetClipboardData"),
        CanFail<decltype(&RegOpenKeyExW), Failing::RegOpenKeyEx, ERROR_ACCESS_DENIED>("advapi32.dll", "RegOpenKeyExW"),
        CanFail<decltype(&RegQueryValueExW), Failing::RegQueryValueEx, ERROR_ACCESS_DENIED>("advapi32.dll",
                                                                                            "RegQueryValueExW"),
        CanFail<decltype(&RegCreateKeyExW), Failing::RegCreateKeyEx, ERROR_ACCESS_DENIED>("advapi32.dll",
                                                                                          "RegCreateKeyExW"),
        CanFail<decltype(&RegSetValueExW), Failing::RegSetValueEx, ERROR_DISK_FULL>("advapi32.dll", "RegSetValueExW"),
        CanFail<decltype(&FormatMessageW), Failing::FormatMessage, 0, ERROR_MR_MID_NOT_FOUND>("kernel32.dll",
                                                                                              "FormatMessageW"),
        CanFail<decltype(&PlaySoundW), Failing::PlaySound, FALSE>("winmm.dll", "PlaySoundW"),
        CanFail<decltype(&GetModuleHandleExW), Failing::GetModuleHandleEx, FALSE, ERROR_MOD_NOT_FOUND>(
            "kernel32.dll", "GetModuleHandleExW"),
        CanFail<decltype(&FindResourceW), Failing::FindResource, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND>(
            "kernel32.dll", "FindResourceW"),
    };
    return calls;
}

const char* FailingName(Failing failing) {
    for (const FailingCall& call : FailingCalls()) {
        if (call.which == failing) return call.hook.function;
    }
    return "none";
}

// One of the calls above, in percent of the draws; else none.
Failing AnyFailure(Dice& dice, int percent) {
    if (!dice.Chance(percent)) return Failing::Nothing;
    return static_cast<Failing>(dice.Between(1, static_cast<int>(Failing::Count) - 1));
}

// ---- One loaded clavonet.dll ----------------------------------------------

// Every load of clavonet.dll in this process, counted and made to fail from
// its first instruction; made by the test suite's set-up.
std::unique_ptr<ImportWatch> Watch;

class Plugin {
public:
    Plugin() : exports_(FindExports(LoadLibraryW((ProgramFolder() + L"clavonet.dll").c_str()))) {}
    ~Plugin() { Unload(); }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Watched from its load on, and every export found.
    bool Ready() const { return exports_.Complete() && Watch->Watching(exports_.module); }
    void Start() const {
        exports_.GetPluginInfo();
        exports_.InitializePlugin();
    }
    int Command(const std::wstring& arguments) const {
        std::vector<wchar_t> text(arguments.begin(), arguments.end());
        text.push_back(0);
        return exports_.clavonet(text.data());
    }
    void Copy(std::wstring& line) const { PressAltC(exports_, line.data()); }
    void AskUsageAndHelp() const {
        wchar_t usage[TextCapacity] = {};
        exports_.Usage(L"clavonet", usage);
        exports_.Help(L"clavonet");
    }
    // ShutdownPlugin, then FreeLibrary: DllMain's detaching is counted too.
    void Unload() {
        if (!exports_.module) return;
        exports_.ShutdownPlugin();
        FreeLibrary(exports_.module);
        exports_.module = nullptr;
    }
    HMODULE module() const { return exports_.module; }

private:
    ShippedExports exports_;
};

// ---- The runs ---------------------------------------------------------------

class LeakGuard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<ExtraHook> hooks;
        for (const FailingCall& call : FailingCalls()) hooks.push_back(call.hook);
        Watch = std::make_unique<ImportWatch>(L"clavonet.dll", hooks);
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        Tone = std::wstring(folder) + L"clavonet-leak-tone.wav";
        Quiet = std::wstring(folder) + L"clavonet-leak-quiet.wav";
        ASSERT_TRUE(WriteToneFile(Tone, 300));
        ASSERT_TRUE(WriteToneFile(Quiet, 100, true));
    }
    static void TearDownTestSuite() {
        Watch.reset();
        DeleteFileW(Tone.c_str());
        DeleteFileW(Quiet.c_str());
    }

    void SetUp() override {
        StandinResetVariables();
        StandinSetVariable(L"noloadmsg", L"1");
        StandinCaptureOutput(1);
        DeleteSavedSettings();
    }
    void TearDown() override {
        Fail = Failing::Nothing;
        StandinCaptureOutput(0);
        DeleteSavedSettings();
    }

    // What was taken since before must have been given back, kind by kind.
    void ExpectBalanced(const Ledger& before, const char* what, long step, Failing failing) {
        if (Held() == before || ++unbalanced_ > 3) return;
        ADD_FAILURE() << what << " " << step << " (failing: " << FailingName(failing)
                      << ") left, counted at the plug-in's imports: " << LedgerDifference(before, Held());
    }

    // Copies of lines up to 100,000 characters, every kind of command, and
    // restarts, one loaded DLL; a Win32 call fails in one step of three.
    // The sounds play: the built-in one, system sounds, a WAVE file.
    void Mix(Plugin& plugin, Dice& dice, long steps) {
        const std::wstring quotedTone = L"\"" + Tone + L"\"";
        const std::wstring commands[] = {
            L"",
            L"/K:F5 /K:Alt-C",
            L"/C:none /E:none",
            L"/C:success /E:hand",
            L"/C:" + quotedTone + L" /E:" + quotedTone,
            L"/C:asterisk /E:error /S",
            L"/C:" + quotedTone + L" /S!",
            L"/E:" + quotedTone + L" /S",
            L"/R",
            L"/D",
            L"/D /S",
            L"/L",
            L"/?",
            L"/??",
            L"/X",
            L"/K:NoSuchKey",
            L"/C:beep",
            L"/C:nothere.wav",
            L"/D /R",
            L"/L /K:F5",
            L"/K:" + std::wstring(9000, L'x'),
        };
        for (long step = 0; step < steps; ++step) {
            Fail = AnyFailure(dice, 33);
            const Ledger before = Held();
            const int kind = dice.Below(100);
            if (kind < 55) {
                const size_t length = dice.Chance(1)   ? 100000
                                      : dice.Chance(5) ? static_cast<size_t>(dice.Between(1000, 20000))
                                                       : static_cast<size_t>(dice.Below(200));
                std::wstring line(length, L'x');
                plugin.Copy(line);
            } else if (kind < 95) {
                plugin.Command(commands[dice.Below(static_cast<int>(std::size(commands)))]);
            } else if (kind < 98) {
                plugin.Start();
            } else {
                plugin.AskUsageAndHelp();
            }
            StandinClearCapturedOutput();
            ExpectBalanced(before, "step", step, Fail);
        }
        Fail = Failing::Nothing;
    }

    // Load, start, choose a sound, copy, stop, unload: every kind of sound,
    // really played; the unload comes at once or while the sound plays.
    void Cycle(Dice& dice, long cycles) {
        const std::wstring sounds[] = {L"Success", L"Asterisk", L"Default", L"\"" + Tone + L"\"", L"None", L"Error"};
        for (long cycle = 0; cycle < cycles; ++cycle) {
            const Ledger before = Held();
            Failing failing = Failing::Nothing;
            {
                Plugin plugin;
                ASSERT_TRUE(plugin.Ready()) << "cycle " << cycle;
                failing = AnyFailure(dice, 25);
                Fail = failing;
                plugin.Start();
                plugin.Command(L"/C:" + sounds[static_cast<size_t>(cycle) % std::size(sounds)] +
                               (cycle % 7 ? L"" : L" /S"));
                std::wstring line = L"dir /s";
                plugin.Copy(line);
                if (cycle % 10 == 9) Sleep(static_cast<DWORD>(dice.Between(1, 30)));
                Fail = Failing::Nothing;
                StandinClearCapturedOutput();
                const HMODULE base = plugin.module();
                plugin.Unload();
                // Its address may go to other memory at once, but not to an image.
                MEMORY_BASIC_INFORMATION region{};
                VirtualQuery(base, &region, sizeof region);
                if (GetModuleHandleW(L"clavonet.dll") || (region.State != MEM_FREE && region.Type == MEM_IMAGE)) {
                    ADD_FAILURE() << "clavonet.dll is still mapped after FreeLibrary, cycle " << cycle;
                    return;
                }
            }
            ExpectBalanced(before, "cycle", cycle, failing);
        }
    }

    // A sound of the process is still playing: with SND_NOSTOP, PlaySoundW
    // starts nothing and answers FALSE. When nothing plays, the probe (a
    // short silence) starts and is stopped again.
    static bool SomethingPlays() {
        if (!PlaySoundW(Quiet.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP)) return true;
        PlaySoundW(nullptr, nullptr, 0);
        return false;
    }

    // Every sound stopped and ended, and winmm's threads with them: the
    // handles and threads are taken once they come down to limit's, or,
    // without a limit, once they hold still; a minute at most, as a sound's
    // thread may end late on a busy machine. Then everything else.
    static ProcessHoldings Settle(const ProcessHoldings* limit = nullptr) {
        PlaySoundW(nullptr, nullptr, 0);
        const ULONGLONG deadline = GetTickCount64() + 60000;
        while (SomethingPlays() && GetTickCount64() < deadline) Sleep(20);
        ProcessHoldings last = ProbeHandlesAndThreads();
        while (GetTickCount64() < deadline) {
            Sleep(50);
            const ProcessHoldings now = ProbeHandlesAndThreads();
            const bool within = limit && now.handles.count() <= limit->handles.count() && now.threads <= limit->threads;
            const bool still = !limit && now.handles == last.handles && now.threads == last.threads;
            last = now;
            if (within || still) break;
        }
        return ProbeProcess({Watch->ClassNames(), Watch->Bases()});
    }

    static void ExpectNoGrowth(const ProcessHoldings& earlier, const ProcessHoldings& later, const char* phase,
                               ULONGLONG started) {
        const std::string growth = Growth(earlier, later, Allowed);
        EXPECT_EQ("", growth) << "the process holds more after " << phase << ":\n" << growth;
        std::printf("%s, %llu ms\n  before: %s\n  after:  %s\n", phase, GetTickCount64() - started,
                    Summary(earlier).c_str(), Summary(later).c_str());
    }

    // Another thread can open the clipboard: nobody left it open.
    static bool ClipboardIsFree() {
        const HANDLE thread = CreateThread(
            nullptr, 0,
            [](void*) -> DWORD {
                if (!OpenClipboard(nullptr)) return 1;
                CloseClipboard();
                return 0;
            },
            nullptr, 0, nullptr);
        if (!thread) return false;
        WaitForSingleObject(thread, 60000);
        DWORD code = 1;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        return code == 0;
    }

    // A leak of one block, or of one byte, at each of the hundreds of starts
    // or thousands of copies and commands goes past these.
    static constexpr Allowances Allowed = {
        .heapBlocks = 48,
        .heapBytes = 4LL * 1024,
        .committedBytes = 256LL * 1024,
        .reservedBytes = 1024LL * 1024,
    };
    static std::wstring Tone;
    static std::wstring Quiet;

private:
    int unbalanced_ = 0;
};
std::wstring LeakGuard::Tone;
std::wstring LeakGuard::Quiet;

TEST_F(LeakGuard, ThousandsOfCallsAndHundredsOfReloadsHoldNothingMore) {
    // gtest starts a thread of its own at a thread's first trace or failure:
    // here, before anything is counted.
    SCOPED_TRACE("leak guard");
    Dice dice(20261213);
    const Ledger start = Held();
    {
        Plugin plugin;
        ASSERT_TRUE(plugin.Ready()) << "clavonet.dll did not load, or was not watched from its load on";
        plugin.Start();
        // The warm-up: every command and failure at least once, the largest
        // copies and outputs, every kind of sound and a few reloads.
        Mix(plugin, dice, 400);
    }
    EXPECT_TRUE(start == Held()) << "the first load left, counted at the plug-in's imports: "
                                 << LedgerDifference(start, Held());
    Cycle(dice, 24);
    ClipboardIsFree();  // the probes, too, once
    ASSERT_FALSE(HasFailure());

    const ProcessHoldings before = Settle();
    ULONGLONG started = GetTickCount64();
    {
        Plugin plugin;
        ASSERT_TRUE(plugin.Ready());
        plugin.Start();
        Mix(plugin, dice, 4000);
    }
    EXPECT_TRUE(start == Held()) << "the mixed load left, counted at the plug-in's imports: "
                                 << LedgerDifference(start, Held());
    const ProcessHoldings afterMix = Settle(&before);
    ExpectNoGrowth(before, afterMix, "4000 copies and commands", started);
    EXPECT_TRUE(ClipboardIsFree()) << "the clipboard is left open";

    // Taken again after the checks: a failure that gtest reports leaves
    // handles of its own.
    const ProcessHoldings beforeCycles = Settle();
    started = GetTickCount64();
    Cycle(dice, 300);
    const ProcessHoldings afterCycles = Settle(&beforeCycles);
    ExpectNoGrowth(beforeCycles, afterCycles, "300 load/unload cycles", started);
    EXPECT_TRUE(ClipboardIsFree()) << "the clipboard is left open";
}

}  // namespace
