// Times the shipped clavonet.dll under the stand-in host. Every figure is
// the median over repeated runs; where a baseline exists it is measured in
// the same run and the ratio is what counts. Exits 1 when a limit is missed.
#include "command/command.h"
#include "plugin/plugin.h"
#include "standin/import_patch/import_patch.h"
#include "standin/program_folder.h"
#include "standin/takecmd/standin.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double TicksPerNanosecond() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1e9;
}

double MedianOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Median nanoseconds per call of body over runs runs of calls calls each.
template <typename Body> double Median(int runs, int calls, Body body) {
    static const double ticks = TicksPerNanosecond();
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < calls; ++i) body();
        QueryPerformanceCounter(&end);
        samples.push_back(static_cast<double>(end.QuadPart - start.QuadPart) / ticks / calls);
    }
    return MedianOf(samples);
}

bool AllWithin = true;

void Report(const char* what, double value, const char* unit, double limit = 0) {
    const bool within = limit <= 0 || value <= limit;
    AllWithin = AllWithin && within;
    if (limit > 0)
        std::printf("%-58s %10.3f %-10s (limit %.3g: %s)\n", what, value, unit, limit, within ? "ok" : "MISSED");
    else
        std::printf("%-58s %10.3f %s\n", what, value, unit);
}

SHORT WINAPI NoKeyHeld(int) {
    return 0;
}

BOOL WINAPI Silent(LPCWSTR, HMODULE, DWORD) {
    return TRUE;
}

// The irreducible work of a keystroke that is not the hotkey: three
// modifier queries through a function pointer and one comparison.
using KeyStateFunction = SHORT(WINAPI*)(int);
KeyStateFunction volatile BaselineKeyState = &NoKeyHeld;
volatile int32_t BaselineHotkey = 0x1002E;

int BaselineKey(KeyEventRecord* record) {
    const KeyStateFunction query = BaselineKeyState;
    const int state = ((query(VK_SHIFT) & 0x8000) ? 1 : 0) | ((query(VK_CONTROL) & 0x8000) ? 2 : 0) |
                      ((query(VK_MENU) & 0x8000) ? 4 : 0);
    if ((record->keyCode | state) == BaselineHotkey) record->keyCode = 0;
    return 0;
}

template <typename F> F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

int main() {
    const std::wstring dll = ProgramFolder() + L"clavonet.dll";
    StandinSetVariable(L"noloadmsg", L"1");
    StandinCaptureOutput(1);

    std::printf("Clavonet benchmark: medians of 21 runs, under Wine\n\n");

    // Load: LoadLibrary, GetPluginInfo, InitializePlugin, ShutdownPlugin, FreeLibrary.
    Report("load, initialize and unload the DLL", Median(21, 20, [&] {
               const HMODULE module = LoadLibraryW(dll.c_str());
               Export<PluginInfo* (*)()>(module, "GetPluginInfo")();
               Export<int (*)()>(module, "InitializePlugin")();
               Export<int (*)()>(module, "ShutdownPlugin")();
               FreeLibrary(module);
           }) / 1000, "us");

    const HMODULE module = LoadLibraryW(dll.c_str());
    if (!module) {
        std::printf("cannot load %ls\n", dll.c_str());
        return 1;
    }
    const auto initialize = Export<int (*)()>(module, "InitializePlugin");
    const auto key = Export<int (*)(KeyEventRecord*)>(module, "key");
    const auto command = Export<int (*)(wchar_t*)>(module, "clavonet");
    Report("InitializePlugin (defaults, then the registry)", Median(21, 200, [&] { initialize(); }) / 1000, "us");

    const ImportHook keyState(module, "user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&NoKeyHeld));
    const ImportHook sound(module, "winmm.dll", "PlaySoundW", reinterpret_cast<void*>(&Silent));

    wchar_t line[] = L"dir /s";
    wchar_t name[16] = {};
    KeyEventRecord record{};
    record.commandLine = line;
    record.keyName = name;
    // The plug-in and the baseline take turns, and the ratio of each pair
    // of runs counts, so that a busy moment of the machine hits both.
    int (*const volatile baseline)(KeyEventRecord*) = &BaselineKey;
    std::vector<double> plugin, floor, ratio;
    for (int run = 0; run < 21; ++run) {
        plugin.push_back(Median(1, 1000000, [&] {
            record.keyCode = 0x1003F;
            key(&record);
        }));
        floor.push_back(Median(1, 1000000, [&] {
            record.keyCode = 0x1003F;
            baseline(&record);
        }));
        ratio.push_back(plugin.back() / floor.back());
    }
    Report("key, not the hotkey", MedianOf(plugin), "ns/call");
    Report("  baseline: three queries and one comparison", MedianOf(floor), "ns/call");
    Report("  ratio to the baseline", MedianOf(ratio), "x", 1.3);

    Report("key by name (current host, code 0, \"Ctrl-Alt-F5\")", Median(21, 100000, [&] {
               record.keyCode = 0;
               lstrcpyW(name, L"Ctrl-Alt-F5");
               key(&record);
           }) / 1000, "us/call", 1.0);

    // The default hotkey, Alt-C, with no modifier reported held.
    std::wstring copy(8000, L'x');
    copy.push_back(0);
    int copied = 0;
    Report("copy an 8,000-character line to the clipboard", Median(21, 50, [&] {
               record.keyCode = 0x1002E;
               record.commandLine = copy.data();
               key(&record);
               copied += record.keyCode == 0;
           }) / 1000, "us/call");
    if (copied != 21 * 50) {
        std::printf("the hotkey was not taken: the copy was not measured\n");
        AllWithin = false;
    }

    std::wstring longText;
    while (longText.size() < 8180) longText += L"/C:\"a b\"/K:x ";
    Report("TokenizeArguments, 8,180 characters", Median(21, 200, [&] { TokenizeArguments(longText.c_str()); }) /
               static_cast<double>(longText.size()), "ns/char");

    std::wstring options = L"/K:Ctrl-Alt-F5 /C:none /E:hand";
    std::vector<wchar_t> text;
    Report("clavonet /K:Ctrl-Alt-F5 /C:none /E:hand (report included)", Median(21, 2000, [&] {
               text.assign(options.begin(), options.end());
               text.push_back(0);
               command(text.data());
               StandinClearCapturedOutput();
           }) / 1000, "us/call");


    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExW(dll.c_str(), GetFileExInfoStandard, &attributes);
    Report("clavonet.dll file size", attributes.nFileSizeLow / 1024.0, "KB", 256);

    StandinCaptureOutput(0);
    std::printf("\n%s\n", AllWithin ? "All limits met." : "A limit was missed.");
    return AllWithin ? 0 : 1;
}
