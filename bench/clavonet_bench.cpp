// Times the shipped clavonet.dll under the stand-in host. Every figure is
// set beside a baseline measured in the same run: the two take turns, each
// pair of runs gives a ratio, and the median ratio is what counts, so that a
// busy moment of the machine hits both. Every limit is one on such a ratio
// (and one on the DLL's size): the times themselves are printed, and vary
// several times over with the machine's load, but never fail the run.
// Exits 1 when a limit is missed.
#include "command/arguments.h"
#include "plugin/plugin.h"
#include "reference/keys.h"
#include "standin/import_patch/import_patch.h"
#include "standin/program_folder.h"
#include "standin/takecmd/standin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// Nanoseconds per call of body, over one run of calls calls.
template <typename Body> double Time(int calls, Body body) {
    static const double ticks = TicksPerNanosecond();
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < calls; ++i) body();
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) / ticks / calls;
}

bool AllWithin = true;

// The limits, on ratios to the baselines below. A keystroke that is not the
// hotkey: 1.1 to 1.5, idle or with both cores loaded five times over; a name
// read or a table scan on every keystroke costs more than another baseline.
// A key reported by name: 0.08 to 0.15 against the reference's reading
// (reference/keys.h), which cuts the name into words before it scans the
// tables; reading the name by a scan of the tables again, as the plug-in
// once did, was 0.55 to 0.66 (measured beside it).
constexpr double KeyRatioLimit = 1.7;
constexpr double NamedKeyRatioLimit = 0.3;

// 21 runs of the plug-in and of its baseline, in turns. Prints both medians,
// in nanoseconds divided by scale, and the median ratio, which must be at
// most ratioLimit when one is given.
template <typename Plugin, typename Baseline>
void Compare(const char* what, const char* baselineWhat, const char* unit, double scale, int calls, Plugin plugin,
             Baseline baseline, double ratioLimit = 0) {
    std::vector<double> mine;
    std::vector<double> floor;
    std::vector<double> ratio;
    for (int run = 0; run < 21; ++run) {
        mine.push_back(Time(calls, plugin) / scale);
        floor.push_back(Time(calls, baseline) / scale);
        ratio.push_back(mine.back() / floor.back());
    }
    const double value = MedianOf(mine);
    const double times = MedianOf(ratio);
    std::printf("%-60s %10.3f %s\n", what, value, unit);
    std::printf("  baseline: %-49s %10.3f %s\n", baselineWhat, MedianOf(floor), unit);
    if (ratioLimit <= 0) {
        std::printf("  ratio to the baseline %49.3f x\n", times);
        return;
    }
    const bool within = times <= ratioLimit;
    AllWithin = AllWithin && within;
    std::printf("  ratio to the baseline %49.3f x          (limit %.3g x: %s)\n", times, ratioLimit,
                within ? "ok" : "MISSED");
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

// The same keystroke with its name read by the reference, a plain reading
// of the tables.
int PlainNamedKey(KeyEventRecord* record) {
    int32_t code = record->keyCode;
    if (code == 0) code = reference::ParseHotkeyName(reinterpret_cast<const char16_t*>(record->keyName), true);
    if (code == 0) return 0;
    record->keyCode = code;
    return BaselineKey(record);
}

// What a copy cannot do without: the memory, the text in it, and the
// clipboard's own calls.
void BaselineCopy(const std::wstring& text) {
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (OpenClipboard(GetConsoleWindow())) {
        EmptyClipboard();
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        CloseClipboard();
    } else {
        GlobalFree(memory);
    }
}

// Reading each character once and storing it, cutting at blanks.
wchar_t CopyBuffer[MAX_ARG_LEN];
volatile int CopyArguments = 0;
void BaselineSplit(const std::wstring& text) {
    int arguments = 0;
    for (size_t i = 0; i < text.size() && i < MAX_ARG_LEN; ++i) {
        const wchar_t c = text[i];
        CopyBuffer[i] = c == L' ' ? L'\0' : c;
        arguments += c == L' ';
    }
    CopyArguments = arguments;
}

// The host's output calls that the command's report makes.
void BaselineReport() {
    Printf(L"\r\nClavonet v%u.%u.%u options:\r\n\n", 1u, 0u, 5u);
    Printf(L"    Clavonet hotkey . . . . . . . /K : %s\r\n", L"Ctrl-Alt-F5");
    Printf(L"    Clavonet success sound  . . . /C : %s\r\n", L"None");
    Printf(L"    Clavonet error sound  . . . . /E : %s\r\n", L"Hand");
}

// The registry and host calls InitializePlugin has to make when nothing is
// saved and the host asks for quiet.
void BaselineInitialize() {
    wchar_t buffer[TextCapacity] = L"%_4ver";
    ExpandVariables(buffer, 1);
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, L"Software\\Tarnwick\\Clavonet", 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
    }
    lstrcpyW(buffer, L"%[_transient]%[_pipe]%[noloadmsg]");
    ExpandVariables(buffer, 1);
}

template <typename F> F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

int main() {
    const std::wstring dll = ProgramFolder() + L"clavonet.dll";
    StandinSetVariable(L"noloadmsg", L"1");
    StandinCaptureOutput(1);

    std::printf("Clavonet benchmark: medians of 21 runs, each beside a run of its baseline, under Wine\n\n");

    Compare(
        "load, initialize and unload the DLL", "LoadLibrary and FreeLibrary alone", "us", 1000, 20,
        [&] {
            const HMODULE module = LoadLibraryW(dll.c_str());
            Export<PluginInfo* (*)()>(module, "GetPluginInfo")();
            Export<int (*)()>(module, "InitializePlugin")();
            Export<int (*)()>(module, "ShutdownPlugin")();
            FreeLibrary(module);
        },
        [&] { FreeLibrary(LoadLibraryW(dll.c_str())); });

    const HMODULE module = LoadLibraryW(dll.c_str());
    if (!module) {
        std::printf("cannot load %ls\n", dll.c_str());
        return 1;
    }
    const auto initialize = Export<int (*)()>(module, "InitializePlugin");
    const auto key = Export<int (*)(KeyEventRecord*)>(module, "key");
    const auto command = Export<int (*)(wchar_t*)>(module, "clavonet");
    Compare(
        "InitializePlugin (defaults, then the registry)", "its host and registry calls", "us", 1000, 200,
        [&] { initialize(); }, [] { BaselineInitialize(); });

    const ImportHook keyState(module, "user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&NoKeyHeld));
    const ImportHook sound(module, "winmm.dll", "PlaySoundW", reinterpret_cast<void*>(&Silent));

    wchar_t line[] = L"dir /s";
    wchar_t name[16] = {};
    KeyEventRecord record{};
    record.commandLine = line;
    record.keyName = name;
    int (*const volatile baseline)(KeyEventRecord*) = &BaselineKey;
    int (*const volatile plainNamed)(KeyEventRecord*) = &PlainNamedKey;
    Compare(
        "key, not the hotkey", "three queries and one comparison", "ns/call", 1, 1000000,
        [&] {
            record.keyCode = 0x1003F;
            key(&record);
        },
        [&] {
            record.keyCode = 0x1003F;
            baseline(&record);
        },
        KeyRatioLimit);

    Compare(
        "key by name (current host, code 0, \"Ctrl-Alt-F5\")", "the same with a plain scan of the tables", "ns/call", 1,
        100000,
        [&] {
            record.keyCode = 0;
            lstrcpyW(name, L"Ctrl-Alt-F5");
            key(&record);
        },
        [&] {
            record.keyCode = 0;
            lstrcpyW(name, L"Ctrl-Alt-F5");
            plainNamed(&record);
        },
        NamedKeyRatioLimit);

    // The default hotkey, Alt-C, with no modifier reported held.
    std::wstring copy(8000, L'x');
    int copied = 0;
    Compare(
        "copy an 8,000-character line to the clipboard", "its memory and clipboard calls", "us/call", 1000, 50,
        [&] {
            record.keyCode = 0x1002E;
            record.commandLine = copy.data();
            key(&record);
            copied += record.keyCode == 0;
        },
        [&] { BaselineCopy(copy); });
    if (copied != 21 * 50) {
        std::printf("the hotkey was not taken: the copy was not measured\n");
        AllWithin = false;
    }

    std::wstring longText;
    while (longText.size() < 8180) longText += L"/C:\"a b\"/K:x ";
    const auto characters = static_cast<double>(longText.size());
    Compare(
        "TokenizeArguments, 8,180 characters", "each character read and stored once", "ns/char", characters, 200,
        [&] { TokenizeArguments(longText.c_str()); }, [&] { BaselineSplit(longText); });

    const std::wstring options = L"/K:Ctrl-Alt-F5 /C:none /E:hand";
    std::vector<wchar_t> text;
    Compare(
        "clavonet /K:Ctrl-Alt-F5 /C:none /E:hand (report included)", "the host's output of the report", "us/call", 1000,
        2000,
        [&] {
            text.assign(options.begin(), options.end());
            text.push_back(0);
            command(text.data());
            StandinClearCapturedOutput();
        },
        [&] {
            BaselineReport();
            StandinClearCapturedOutput();
        });

    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExW(dll.c_str(), GetFileExInfoStandard, &attributes);
    const auto kilobytes = attributes.nFileSizeLow / 1024.0;
    const bool small = kilobytes <= 256;
    AllWithin = AllWithin && small;
    std::printf("%-60s %10.3f KB       (limit 256: %s)\n", "clavonet.dll file size", kilobytes,
                small ? "ok" : "MISSED");

    StandinCaptureOutput(0);
    std::printf("\n%s\n", AllWithin ? "All limits met." : "A limit was missed.");
    return AllWithin ? 0 : 1;
}
