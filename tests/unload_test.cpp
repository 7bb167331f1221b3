// A host may unload the plug-in at any moment: right after a hotkey copy,
// while the copy's sound still plays on winmm's own thread. This program
// loads, starts, copies and unloads the shipped DLL again and again, with
// every kind of sound, and fails if anything faults afterwards. It links
// neither winmm.dll nor the plug-in's code, so the plug-in's own import is
// the only reference to winmm.dll, as in a host that never plays a sound.
// Then, which sounds an unload stops (every sound of the process, but only
// while the plug-in's built-in sound may still play), and the pin of
// winmm.dll tried again after it failed.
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
    // ShutdownPlugin's result; the DLL stays mapped, and its import table
    // with it, until Unload.
    int Shutdown() {
        if (!exports_.module || shutDown_) return 0;
        shutDown_ = true;
        return exports_.ShutdownPlugin();
    }
    // ShutdownPlugin's result (unless Shutdown ran it), then FreeLibrary.
    int Unload() {
        const int result = Shutdown();
        if (exports_.module) FreeLibrary(exports_.module);
        exports_.module = nullptr;
        return result;
    }

private:
    ShippedExports exports_;
    bool shutDown_ = false;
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

// A sound of the process is still playing: with SND_NOSTOP, PlaySoundW
// starts nothing and answers FALSE. When nothing plays, the probe (a short
// silence) starts and is stopped again.
bool SomethingPlays(decltype(&PlaySoundW) play, const std::wstring& probe) {
    if (!play(probe.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP)) return true;
    play(nullptr, nullptr, 0);
    return false;
}

// Waits until no sound of the process plays: a sound plays for its length
// however busy the machine is, and its thread may start late. False if one
// still plays after a minute.
bool NothingPlaysWithin60Seconds(decltype(&PlaySoundW) play, const std::wstring& probe) {
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (SomethingPlays(play, probe)) {
        if (GetTickCount64() > deadline) return false;
        Sleep(20);
    }
    return true;
}

TEST(Unload, RightAfterACopyWithEveryKindOfSound) {
    ASSERT_EQ(nullptr, GetModuleHandleW(L"winmm.dll")) << "this program must not load winmm.dll itself";
    StandinCaptureOutput(1);
    StandinSetVariable(L"noloadmsg", L"1");

    const std::wstring tone = TemporaryFile(L"clavonet-unload-tone.wav");
    const std::wstring probe = TemporaryFile(L"clavonet-unload-quiet.wav");
    ASSERT_TRUE(WriteToneFile(tone, 1000));
    ASSERT_TRUE(WriteToneFile(probe, 100, true));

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
    // winmm's threads may still run after the last unload: winmm.dll must
    // stay mapped for them, though nothing but the plug-in ever loaded it.
    const HMODULE winmm = GetModuleHandleW(L"winmm.dll");
    ASSERT_NE(nullptr, winmm) << "winmm.dll was unloaded with the plug-in";
    // The last sounds play on to their end: a thread left running in
    // unmapped code faults by then.
    std::snprintf(FaultContext, sizeof FaultContext, "while the last sounds played on");
    const auto play =
        reinterpret_cast<decltype(&PlaySoundW)>(reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")));
    ASSERT_NE(nullptr, play);
    EXPECT_TRUE(NothingPlaysWithin60Seconds(play, probe));
    FaultContext[0] = 0;
    StandinCaptureOutput(0);
    for (const std::wstring& file : {tone, probe}) DeleteFileW(file.c_str());
}

// ---- Which sounds ShutdownPlugin stops ------------------------------------
// These run after the test above: their host loads winmm.dll itself, as a
// host that plays sounds of its own does.

// The plug-in's clock, stopped where a case puts it, so that how long the
// machine takes between a copy and the unload decides nothing.
ULONGLONG PluginTicks = 0;
ULONGLONG WINAPI PluginTickCount64() {
    return PluginTicks;
}

// The plug-in's sounds really play; its calls that stop every sound are
// counted.
int StopCalls = 0;
decltype(&PlaySoundW) RealPlaySound = nullptr;
BOOL WINAPI CountingPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    if (!sound && !module && !flags) ++StopCalls;
    return RealPlaySound(sound, module, flags);
}

TEST(Unload, EverySoundIsStoppedOnlyWhileTheBuiltInSoundMayPlay) {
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
    // Longer than any pause of a busy machine between its start and the
    // check; stopped at the end of each case.
    ASSERT_TRUE(WriteToneFile(hostTone, 60000));
    ASSERT_TRUE(WriteToneFile(probe, 100, true));

    // The plug-in's sounds are played with its clock at 5000; it is at
    // unloadAt when the plug-in unloads.
    constexpr ULONGLONG MayPlayFor = 1000 + BuiltInSoundMarginMs;  // the built-in sound lasts a second
    const struct {
        const char* what;
        std::vector<std::wstring> sounds;  // the plug-in's, in order
        ULONGLONG unloadAt;
        bool hostPlays;  // the host's own sound, started next
        bool stops;      // the unload stops every sound of the process
    } cases[] = {
        {"no sound of the plug-in", {}, 5000, true, false},
        {"after a system sound", {L"Asterisk"}, 5000, true, false},
        {"after a file", {L"\"" + tone + L"\""}, 5000, true, false},
        {"after the built-in sound and then a system sound", {L"Success", L"Exclamation"}, 5000, true, false},
        {"after the built-in sound ended", {L"Success"}, 5000 + MayPlayFor, true, false},
        {"while the built-in sound plays", {L"Success"}, 5000, false, true},
        {"while the built-in sound may play, at the end of its margin",
         {L"Success"},
         5000 + MayPlayFor - 1,
         false,
         true},
        // The host's sound has cut the built-in sound off, but the plug-in
        // cannot know: the host's sound is stopped too.
        {"a host's sound started while the built-in sound may play", {L"Success"}, 5000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::snprintf(FaultContext, sizeof FaultContext, "unloading %s", c.what);
        // Whatever the case before left playing has ended or been stopped.
        ASSERT_TRUE(NothingPlaysWithin60Seconds(play, probe));
        HostedPlugin plugin;
        ASSERT_TRUE(plugin.Ready());
        {
            const ImportHook clock(plugin.module(), "kernel32.dll", "GetTickCount64",
                                   reinterpret_cast<void*>(&PluginTickCount64));
            const ImportHook sound(plugin.module(), "winmm.dll", "PlaySoundW",
                                   reinterpret_cast<void*>(&CountingPlaySound));
            ASSERT_NE(nullptr, clock.original());
            RealPlaySound = sound.originalAs<decltype(RealPlaySound)>();
            ASSERT_NE(nullptr, RealPlaySound);
            plugin.Start();
            PluginTicks = 5000;
            for (const std::wstring& sound : c.sounds) EXPECT_TRUE(plugin.CopyWithSound(sound));
            if (c.hostPlays) {
                ASSERT_TRUE(play(hostTone.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
            }
            PluginTicks = c.unloadAt;
            StopCalls = 0;
            EXPECT_EQ(0, plugin.Shutdown());
            EXPECT_EQ(c.stops ? 1 : 0, StopCalls);
        }
        EXPECT_EQ(0, plugin.Unload());
        // Each case had a sound playing at the unload: the host's, or the
        // built-in sound.
        EXPECT_EQ(!c.stops, SomethingPlays(play, probe))
            << (c.stops ? "the sounds play on" : "the host's sound was cut off");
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
