// A host may unload the plug-in at any moment: right after a hotkey copy,
// while the copy's sound still plays on winmm's own thread. This program
// loads, starts, copies and unloads the shipped DLL again and again, with
// every kind of sound, and fails if anything faults afterwards. It links
// neither winmm.dll nor the plug-in's code, so the plug-in's own import is
// the only reference to winmm.dll, as in a host that never plays a sound.
// Then, which sounds an unload stops (only the plug-in's built-in sound,
// while it may still play), and the pin of winmm.dll tried again after it
// failed.
#include "base/base.h"
#include "sounds/built_in_sound.h"
#include "standin/import_patch/import_patch.h"
#include "standin/program_folder.h"
#include "standin/takecmd/standin.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/test_main.h"
#include "tests/support/visible_text.h"
#include "tests/support/wave_file.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The shipped DLL as a host drives it: load, start, copy, stop, unload.
class HostedPlugin {
public:
    HostedPlugin() : exports_(FindExports(LoadLibraryW((ProgramFolder() + L"clavonet.dll").c_str()))) {}
    ~HostedPlugin() { Unload(); }
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    HMODULE module() const { return exports_.module; }
    bool Ready() const { return exports_.Complete(); }
    void Start() const {
        exports_.GetPluginInfo();
        exports_.InitializePlugin();
    }
    // Chooses the success sound and copies with Alt-C; false if the option
    // was refused or the key not taken.
    bool CopyWithSound(const std::wstring& soundOption) const {
        std::wstring arguments = L"/K:Alt-C /C:" + soundOption;
        if (exports_.clavonet(arguments.data()) != 0) return false;
        wchar_t line[] = L"dir /s";
        const bool taken = PressAltC(exports_, line);
        StandinClearCapturedOutput();
        return taken;
    }
    // ShutdownPlugin's result, then FreeLibrary.
    int Unload() {
        if (!exports_.module) return 0;
        const int result = exports_.ShutdownPlugin();
        FreeLibrary(exports_.module);
        exports_.module = nullptr;
        return result;
    }

private:
    ShippedExports exports_;
};

// Load, start, choose the success sound, copy with Alt-C, wait, stop, unload.
void CopyThenUnload(const std::wstring& soundOption, DWORD delay) {
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.Ready()) << "clavonet.dll did not load";
    plugin.Start();
    ASSERT_TRUE(plugin.CopyWithSound(soundOption)) << StandinCapturedOutput(2);
    if (delay) Sleep(delay);
    EXPECT_EQ(0, plugin.Unload());
}

std::wstring TemporaryFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

TEST(Unload, RightAfterACopyWithEveryKindOfSound) {
    ASSERT_EQ(nullptr, GetModuleHandleW(L"winmm.dll")) << "this program must not load winmm.dll itself";
    StandinCaptureOutput(1);
    StandinSetVariable(L"noloadmsg", L"1");

    const std::wstring tone = TemporaryFile(L"clavonet-unload-tone.wav");
    ASSERT_TRUE(WriteToneFile(tone, 1000));

    const struct {
        const char* what;
        std::wstring option;
    } sounds[] = {
        {"the built-in sound", L"Success"},
        {"a system sound", L"Asterisk"},
        {"the default sound", L"Default"},
        {"a .WAV file", L"\"" + tone + L"\""},
    };
    // Mostly an unload at once, while winmm's thread is still winding down
    // after the sound was stopped; some well into the sound, followed by a
    // pause before the next load maps the DLL again.
    const struct {
        DWORD beforeUnload;
        DWORD afterUnload;
    } timings[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {2, 0}, {5, 0}, {21, 60}, {55, 60}};
    constexpr int Rounds = 100;
    for (const auto& sound : sounds) {
        for (int round = 0; round < Rounds; ++round) {
            const auto& timing = timings[static_cast<size_t>(round) % std::size(timings)];
            SCOPED_TRACE(std::string(sound.what) + ", round " + std::to_string(round));
            // A fault on any thread, also after the test body has returned,
            // ends the program with this in its message.
            std::snprintf(FaultContext, sizeof FaultContext, "after %s, round %d, delay %lu ms", sound.what, round,
                          timing.beforeUnload);
            CopyThenUnload(sound.option, timing.beforeUnload);
            if (HasFatalFailure()) return;
            if (timing.afterUnload) Sleep(timing.afterUnload);
        }
    }
    // A thread left running in unmapped code faults within moments.
    Sleep(500);
    // winmm's threads may still run after the last unload: winmm.dll must
    // stay mapped for them, though nothing but the plug-in ever loaded it.
    EXPECT_NE(nullptr, GetModuleHandleW(L"winmm.dll")) << "winmm.dll was unloaded with the plug-in";
    StandinCaptureOutput(0);
    DeleteFileW(tone.c_str());
}

// ---- Which sounds ShutdownPlugin stops ------------------------------------
// These run after the test above: their host loads winmm.dll itself, as a
// host that plays sounds of its own does.

// A sound of the process is still playing: with SND_NOSTOP, PlaySoundW
// starts nothing and answers FALSE. When nothing plays, the probe (a short
// silence) starts and is stopped again.
bool SomethingPlays(decltype(&PlaySoundW) play, const std::wstring& probe) {
    if (!play(probe.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP)) return true;
    play(nullptr, nullptr, 0);
    return false;
}

TEST(Unload, OnlyThePluginsOwnSoundIsStopped) {
    StandinCaptureOutput(1);
    StandinSetVariable(L"noloadmsg", L"1");
    const HMODULE winmm = LoadLibraryW(L"winmm.dll");
    ASSERT_NE(nullptr, winmm);
    const auto play =
        reinterpret_cast<decltype(&PlaySoundW)>(reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")));
    ASSERT_NE(nullptr, play);
    const std::wstring tone = TemporaryFile(L"clavonet-unload-plugin.wav");
    const std::wstring hostTone = TemporaryFile(L"clavonet-unload-host.wav");
    const std::wstring probe = TemporaryFile(L"clavonet-unload-probe.wav");
    ASSERT_TRUE(WriteToneFile(tone, 1000));
    ASSERT_TRUE(WriteToneFile(hostTone, 4000));
    ASSERT_TRUE(WriteToneFile(probe, 100, true));
    ASSERT_FALSE(SomethingPlays(play, probe));

    // The built-in sound lasts a second; past that and the margin, it has
    // ended whatever the load.
    constexpr DWORD BuiltInEnded = 1000 + BuiltInSoundMarginMs + 300;
    const struct {
        const char* what;
        std::vector<std::wstring> sounds;  // the plug-in's, in order
        DWORD wait;                        // after them
        bool hostPlays;                    // the host's own sound, started next
        bool playsAfterUnload;
    } cases[] = {
        {"no sound of the plug-in", {}, 0, true, true},
        {"after a system sound", {L"Asterisk"}, 0, true, true},
        {"after a file", {L"\"" + tone + L"\""}, 0, true, true},
        {"after the built-in sound and then a system sound", {L"Success", L"Exclamation"}, 0, true, true},
        {"after the built-in sound ended", {L"Success"}, BuiltInEnded, true, true},
        {"while the built-in sound plays", {L"Success"}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::snprintf(FaultContext, sizeof FaultContext, "unloading %s", c.what);
        HostedPlugin plugin;
        ASSERT_TRUE(plugin.Ready());
        plugin.Start();
        for (const std::wstring& sound : c.sounds) EXPECT_TRUE(plugin.CopyWithSound(sound));
        if (c.wait) Sleep(c.wait);
        if (c.hostPlays) {
            ASSERT_TRUE(play(hostTone.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
            Sleep(50);
        }
        EXPECT_EQ(0, plugin.Unload());
        EXPECT_EQ(c.playsAfterUnload, SomethingPlays(play, probe))
            << (c.playsAfterUnload ? "the host's sound was cut off" : "the built-in sound plays on");
        play(nullptr, nullptr, 0);
    }
    FaultContext[0] = 0;
    FreeLibrary(winmm);
    StandinCaptureOutput(0);
    for (const std::wstring& file : {tone, hostTone, probe}) DeleteFileW(file.c_str());
}

// The plug-in pins winmm.dll at a sound; while the pin fails, it is tried
// again at every sound, and once it holds, never again.
int PinCalls = 0;
int PinFailuresLeft = 0;
DWORD PinFlags = 0;
std::wstring PinnedName;
decltype(&GetModuleHandleExW) RealGetModuleHandleEx = nullptr;

BOOL WINAPI FailingPin(DWORD flags, LPCWSTR name, HMODULE* module) {
    ++PinCalls;
    PinFlags = flags;
    PinnedName = name ? name : L"";
    if (PinFailuresLeft > 0) {
        --PinFailuresLeft;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return RealGetModuleHandleEx(flags, name, module);
}

BOOL WINAPI QuietPlaySound(LPCWSTR, HMODULE, DWORD) {
    return TRUE;
}

TEST(Unload, AFailedPinOfWinmmIsTriedAgainAtTheNextSound) {
    StandinCaptureOutput(1);
    StandinSetVariable(L"noloadmsg", L"1");
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.Ready());
    {
        const ImportHook pin(plugin.module(), "kernel32.dll", "GetModuleHandleExW",
                             reinterpret_cast<void*>(&FailingPin));
        const ImportHook sound(plugin.module(), "winmm.dll", "PlaySoundW", reinterpret_cast<void*>(&QuietPlaySound));
        RealGetModuleHandleEx = pin.originalAs<decltype(RealGetModuleHandleEx)>();
        ASSERT_NE(nullptr, RealGetModuleHandleEx);
        ASSERT_NE(nullptr, sound.original());
        plugin.Start();
        PinFailuresLeft = 2;

        // None and the host's beep play nothing through winmm.dll.
        const struct {
            const wchar_t* sound;
            int calls;  // of GetModuleHandleExW so far
        } steps[] = {{L"None", 0},    {L"Error", 0},    {L"Asterisk", 1}, {L"Success", 2},
                     {L"Default", 3}, {L"Asterisk", 3}, {L"Success", 3}};
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << "after " << Visible(step.sound));
            EXPECT_TRUE(plugin.CopyWithSound(step.sound));
            EXPECT_EQ(step.calls, PinCalls);
        }
        EXPECT_EQ(static_cast<DWORD>(GET_MODULE_HANDLE_EX_FLAG_PIN), PinFlags);
        EXPECT_TEXT_EQ(L"winmm.dll", PinnedName);
    }
    EXPECT_EQ(0, plugin.Unload());
    StandinCaptureOutput(0);
}

}  // namespace
