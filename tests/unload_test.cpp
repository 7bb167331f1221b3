// A host may unload the plug-in at any moment: right after a hotkey copy,
// while the copy's sound still plays on winmm's own thread. This program
// loads, starts, copies and unloads the shipped DLL again and again, with
// every kind of sound, and fails if anything faults afterwards. It links
// neither winmm.dll nor the plug-in's code, so the plug-in's own import is
// the only reference to winmm.dll, as in a host that never plays a sound.
#include "base/base.h"
#include "standin/program_folder.h"
#include "standin/takecmd/standin.h"
#include "tests/support/test_main.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One second of a 440 Hz tone, 16-bit mono PCM at 22,050 Hz.
bool WriteToneFile(const std::wstring& path) {
    constexpr uint32_t rate = 22050;
    std::vector<int16_t> samples(rate);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i / 25 % 2) ? 6000 : -6000);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    struct {
        char riff[4] = {'R', 'I', 'F', 'F'};
        uint32_t riffSize = 0;
        char wave[4] = {'W', 'A', 'V', 'E'};
        char fmt[4] = {'f', 'm', 't', ' '};
        uint32_t fmtSize = 16;
        uint16_t format = 1;
        uint16_t channels = 1;
        uint32_t sampleRate = rate;
        uint32_t byteRate = rate * 2;
        uint16_t blockAlign = 2;
        uint16_t bits = 16;
        char data[4] = {'d', 'a', 't', 'a'};
        uint32_t dataSize = 0;
    } header;
    static_assert(sizeof header == 44);
    header.riffSize = 36 + dataBytes;
    header.dataSize = dataBytes;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, &header, sizeof header, &written, nullptr) &&
                    WriteFile(file, samples.data(), dataBytes, &written, nullptr);
    CloseHandle(file);
    return ok;
}

template <typename F> F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Load, start, choose the success sound, copy with Alt-C, wait, stop, unload.
void CopyThenUnload(const std::wstring& dll, const std::wstring& soundOption, DWORD delay) {
    const HMODULE module = LoadLibraryW(dll.c_str());
    ASSERT_NE(nullptr, module) << "clavonet.dll did not load";
    const auto getInfo = Export<void* (*)()>(module, "GetPluginInfo");
    const auto initialize = Export<int (*)()>(module, "InitializePlugin");
    const auto shutdown = Export<int (*)()>(module, "ShutdownPlugin");
    const auto command = Export<int (*)(wchar_t*)>(module, "clavonet");
    const auto key = Export<int (*)(KeyEventRecord*)>(module, "key");
    ASSERT_TRUE(getInfo && initialize && shutdown && command && key);

    getInfo();
    initialize();
    std::wstring arguments = L"/K:Alt-C /C:" + soundOption;
    ASSERT_EQ(0, command(arguments.data())) << StandinCapturedOutput(2);

    wchar_t line[] = L"dir /s";
    wchar_t name[16] = L"Alt-C";
    KeyEventRecord record{};
    record.keyCode = 0x1002E;
    record.commandLine = line;
    record.keyName = name;
    key(&record);
    ASSERT_EQ(0, record.keyCode) << "Alt-C was not taken";

    if (delay) Sleep(delay);
    EXPECT_EQ(0, shutdown());
    FreeLibrary(module);
    StandinClearCapturedOutput();
}

TEST(Unload, RightAfterACopyWithEveryKindOfSound) {
    ASSERT_EQ(nullptr, GetModuleHandleW(L"winmm.dll")) << "this program must not load winmm.dll itself";
    StandinCaptureOutput(1);
    StandinSetVariable(L"noloadmsg", L"1");

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring tone = std::wstring(folder) + L"clavonet-unload-tone.wav";
    ASSERT_TRUE(WriteToneFile(tone));

    const std::wstring dll = ProgramFolder() + L"clavonet.dll";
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
    constexpr int rounds = 100;
    for (const auto& sound : sounds) {
        for (int round = 0; round < rounds; ++round) {
            const auto& timing = timings[static_cast<size_t>(round) % std::size(timings)];
            SCOPED_TRACE(std::string(sound.what) + ", round " + std::to_string(round));
            // A fault on any thread, also after the test body has returned,
            // ends the program with this in its message.
            std::snprintf(FaultContext, sizeof FaultContext, "after %s, round %d, delay %lu ms", sound.what, round,
                          timing.beforeUnload);
            CopyThenUnload(dll, sound.option, timing.beforeUnload);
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

}  // namespace
