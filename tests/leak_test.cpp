// The leak guard: a host keeps the plug-in for weeks. After a warm-up, the
// shipped DLL runs thousands of copies and commands with Win32 failures
// injected, then hundreds of load/unload cycles with every kind of sound,
// and the process must hold no more than before: handles, threads, the
// plug-in's global blocks, locks, open clipboards and registry keys
// exactly; heap and private memory within a small fixed total. After every
// FreeLibrary, clavonet.dll must be gone from the process.
//
// Under Wine 8 GetProcessHandleCount and PrivateUsage always answer 0, so
// handles are counted by probing handle values, threads by a Toolhelp
// snapshot, the heap by walking every heap and private memory by walking
// the address space.
#include "base/base.h"
#include "standin/import_patch/import_patch.h"
#include "standin/program_folder.h"
#include "standin/takecmd/standin.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/registry_store.h"
#include "tests/support/robustness_inputs.h"
#include "tests/support/wave_file.h"

#include <gtest/gtest.h>

#include <mmsystem.h>
#include <tlhelp32.h>

#include <bitset>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- What the process holds ---------------------------------------------

// Handle values below this: far more than this process ever holds.
constexpr ULONG_PTR HandleValues = 0x10000;

struct Holdings {
    int handles = 0;
    std::bitset<HandleValues / 4> valid;  // which handle values are
    int threads = 0;
    long long heapBytes = 0;
    long long privateBytes = 0;
};

void ProbeHandles(Holdings& holdings) {
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < HandleValues; value += 4) {
        if (!GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) continue;
        holdings.valid.set(value / 4);
        ++holdings.handles;
    }
}

// The kind of object a handle stands for ("Event", "Key", "Thread", ...).
std::string HandleType(ULONG_PTR value) {
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    constexpr int ObjectTypeInformation = 2;
    alignas(8) unsigned char buffer[1024] = {};
    if (!query || query(reinterpret_cast<HANDLE>(value), ObjectTypeInformation, buffer, sizeof buffer, nullptr) < 0) {
        return "?";
    }
    struct Counted {
        USHORT length;
        USHORT capacity;
        const wchar_t* text;
    };
    const auto* name = reinterpret_cast<const Counted*>(buffer);
    std::string type;
    for (USHORT i = 0; i < name->length / 2; ++i) type += static_cast<char>(name->text[i]);
    return type;
}

// The handles held now that were not before, with their kinds: the first
// ten of them.
std::string NewHandles(const Holdings& earlier, const Holdings& later) {
    std::string list;
    int listed = 0;
    for (size_t i = 0; i < later.valid.size(); ++i) {
        if (!later.valid[i] || earlier.valid[i] || ++listed > 10) continue;
        char item[64];
        std::snprintf(item, sizeof item, " %#zx (%s)", i * 4, HandleType(i * 4).c_str());
        list += item;
    }
    return listed > 10 ? list + " and " + std::to_string(listed - 10) + " more" : list;
}

int CountThreads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// The bytes of every busy block of every heap of the process.
long long HeapBytes() {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(static_cast<DWORD>(std::size(heaps)), heaps);
    long long bytes = 0;
    for (DWORD i = 0; i < count && i < std::size(heaps); ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

// Committed private memory: heaps, thread stacks, VirtualAlloc.
long long PrivateBytes() {
    long long bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    const char* at = nullptr;
    while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            bytes += static_cast<long long>(region.RegionSize);
        }
        at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    return bytes;
}

Holdings Measure() {
    Holdings holdings;
    ProbeHandles(holdings);
    holdings.threads = CountThreads();
    holdings.heapBytes = HeapBytes();
    holdings.privateBytes = PrivateBytes();
    return holdings;
}

// Sounds still playing end, and winmm's threads with them; then the
// holdings are taken once they stop falling (or fall to the limit given).
Holdings Settle(const Holdings* limit = nullptr) {
    PlaySoundW(nullptr, nullptr, 0);
    Holdings last = Measure();
    for (int wait = 0; wait < 60; ++wait) {
        Sleep(50);
        const Holdings now = Measure();
        const bool within = limit && now.handles <= limit->handles && now.threads <= limit->threads;
        const bool steady = !limit && now.handles == last.handles && now.threads == last.threads;
        last = now;
        if (within || steady) break;
    }
    return last;
}

// ---- The plug-in's own resources, counted at its imports -------------------

struct Balances {
    long globalBlocks = 0;  // allocated, neither freed nor handed to the clipboard
    long locks = 0;
    long clipboardOpens = 0;
    long registryKeys = 0;
    bool operator==(const Balances&) const = default;
};
Balances Held;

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
const char* const FailingNames[] = {
    "none",
    "GlobalAlloc",
    "GlobalLock",
    "OpenClipboard",
    "EmptyClipboard",
    "SetClipboardData",
    "RegOpenKeyExW",
    "RegQueryValueExW",
    "RegCreateKeyExW",
    "RegSetValueExW",
    "FormatMessageW",
    "PlaySoundW",
    "GetModuleHandleExW",
    "FindResourceW",
};
static_assert(std::size(FailingNames) == static_cast<size_t>(Failing::Count));
Failing Fail = Failing::Nothing;

// One of the calls above, in percent of the draws; else none.
Failing AnyFailure(Dice& dice, int percent) {
    if (!dice.Chance(percent)) return Failing::Nothing;
    return static_cast<Failing>(dice.Between(1, static_cast<int>(Failing::Count) - 1));
}
// Whether the sounds really play, or are only taken as played.
bool SoundsPlay = true;

// The function each hook replaced, kept for the hook itself.
template <auto Replacement> decltype(Replacement) Real = nullptr;

HGLOBAL WINAPI CountGlobalAlloc(UINT flags, SIZE_T bytes) {
    if (Fail == Failing::GlobalAlloc) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const HGLOBAL memory = Real<&CountGlobalAlloc>(flags, bytes);
    if (memory) ++Held.globalBlocks;
    return memory;
}

LPVOID WINAPI CountGlobalLock(HGLOBAL memory) {
    if (Fail == Failing::GlobalLock) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    LPVOID locked = Real<&CountGlobalLock>(memory);
    if (locked) ++Held.locks;
    return locked;
}

BOOL WINAPI CountGlobalUnlock(HGLOBAL memory) {
    --Held.locks;
    return Real<&CountGlobalUnlock>(memory);
}

HGLOBAL WINAPI CountGlobalFree(HGLOBAL memory) {
    const HGLOBAL result = Real<&CountGlobalFree>(memory);
    if (!result) --Held.globalBlocks;
    return result;
}

BOOL WINAPI CountOpenClipboard(HWND owner) {
    if (Fail == Failing::OpenClipboard) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const BOOL opened = Real<&CountOpenClipboard>(owner);
    if (opened) ++Held.clipboardOpens;
    return opened;
}

BOOL WINAPI CountEmptyClipboard() {
    if (Fail == Failing::EmptyClipboard) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return Real<&CountEmptyClipboard>();
}

HANDLE WINAPI CountSetClipboardData(UINT format, HANDLE memory) {
    if (Fail == Failing::SetClipboardData) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const HANDLE set = Real<&CountSetClipboardData>(format, memory);
    if (set) --Held.globalBlocks;  // the clipboard's now
    return set;
}

BOOL WINAPI CountCloseClipboard() {
    --Held.clipboardOpens;
    return Real<&CountCloseClipboard>();
}

LSTATUS WINAPI CountRegOpenKeyEx(HKEY root, LPCWSTR path, DWORD options, REGSAM access, PHKEY key) {
    if (Fail == Failing::RegOpenKeyEx) return ERROR_ACCESS_DENIED;
    const LSTATUS status = Real<&CountRegOpenKeyEx>(root, path, options, access, key);
    if (status == ERROR_SUCCESS) ++Held.registryKeys;
    return status;
}

LSTATUS WINAPI CountRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (Fail == Failing::RegQueryValueEx) return ERROR_ACCESS_DENIED;
    return Real<&CountRegQueryValueEx>(key, name, reserved, type, data, size);
}

LSTATUS WINAPI CountRegCreateKeyEx(HKEY root, LPCWSTR path, DWORD reserved, LPWSTR cls, DWORD options, REGSAM access,
                                   LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) {
    if (Fail == Failing::RegCreateKeyEx) return ERROR_ACCESS_DENIED;
    const LSTATUS status =
        Real<&CountRegCreateKeyEx>(root, path, reserved, cls, options, access, security, key, disposition);
    if (status == ERROR_SUCCESS) ++Held.registryKeys;
    return status;
}

LSTATUS WINAPI CountRegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    if (Fail == Failing::RegSetValueEx) return ERROR_DISK_FULL;
    return Real<&CountRegSetValueEx>(key, name, reserved, type, data, size);
}

LSTATUS WINAPI CountRegCloseKey(HKEY key) {
    --Held.registryKeys;
    return Real<&CountRegCloseKey>(key);
}

DWORD WINAPI CountFormatMessage(DWORD flags, LPCVOID source, DWORD id, DWORD language, LPWSTR buffer, DWORD size,
                                va_list* arguments) {
    if (Fail == Failing::FormatMessage) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    return Real<&CountFormatMessage>(flags, source, id, language, buffer, size, arguments);
}

BOOL WINAPI CountPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    if (Fail == Failing::PlaySound) return FALSE;
    return SoundsPlay ? Real<&CountPlaySound>(sound, module, flags) : TRUE;
}

BOOL WINAPI CountGetModuleHandleEx(DWORD flags, LPCWSTR name, HMODULE* module) {
    if (Fail == Failing::GetModuleHandleEx) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return Real<&CountGetModuleHandleEx>(flags, name, module);
}

HRSRC WINAPI CountFindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (Fail == Failing::FindResource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return Real<&CountFindResource>(module, name, type);
}

// ---- One loaded clavonet.dll ----------------------------------------------

template <auto Replacement>
void Hook(std::vector<std::unique_ptr<ImportHook>>& hooks, HMODULE module, const char* dll, const char* name) {
    hooks.push_back(std::make_unique<ImportHook>(module, dll, name, reinterpret_cast<void*>(Replacement)));
    Real<Replacement> = hooks.back()->originalAs<decltype(Replacement)>();
}

class Plugin {
public:
    Plugin() : module_(LoadLibraryW((ProgramFolder() + L"clavonet.dll").c_str())) {
        if (!module_) return;
        Hook<&CountGlobalAlloc>(hooks_, module_, "kernel32.dll", "GlobalAlloc");
        Hook<&CountGlobalLock>(hooks_, module_, "kernel32.dll", "GlobalLock");
        Hook<&CountGlobalUnlock>(hooks_, module_, "kernel32.dll", "GlobalUnlock");
        Hook<&CountGlobalFree>(hooks_, module_, "kernel32.dll", "GlobalFree");
        Hook<&CountOpenClipboard>(hooks_, module_, "user32.dll", "OpenClipboard");
        Hook<&CountEmptyClipboard>(hooks_, module_, "user32.dll", "EmptyClipboard");
        Hook<&CountSetClipboardData>(hooks_, module_, "user32.dll", "SetClipboardData");
        Hook<&CountCloseClipboard>(hooks_, module_, "user32.dll", "CloseClipboard");
        Hook<&CountRegOpenKeyEx>(hooks_, module_, "advapi32.dll", "RegOpenKeyExW");
        Hook<&CountRegQueryValueEx>(hooks_, module_, "advapi32.dll", "RegQueryValueExW");
        Hook<&CountRegCreateKeyEx>(hooks_, module_, "advapi32.dll", "RegCreateKeyExW");
        Hook<&CountRegSetValueEx>(hooks_, module_, "advapi32.dll", "RegSetValueExW");
        Hook<&CountRegCloseKey>(hooks_, module_, "advapi32.dll", "RegCloseKey");
        Hook<&CountFormatMessage>(hooks_, module_, "kernel32.dll", "FormatMessageW");
        Hook<&CountPlaySound>(hooks_, module_, "winmm.dll", "PlaySoundW");
        Hook<&CountGetModuleHandleEx>(hooks_, module_, "kernel32.dll", "GetModuleHandleExW");
        Hook<&CountFindResource>(hooks_, module_, "kernel32.dll", "FindResourceW");
        exports_ = FindExports(module_);
    }
    ~Plugin() { Unload(); }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Every import patched and every export found.
    bool Ready() const {
        bool hooked = true;
        for (const auto& hook : hooks_) hooked = hooked && hook->original();
        return hooked && exports_.Complete();
    }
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
    // ShutdownPlugin, then FreeLibrary; the hooks go first, while the
    // module they patch is still there.
    void Unload() {
        if (!module_) return;
        exports_.ShutdownPlugin();
        hooks_.clear();
        FreeLibrary(module_);
        module_ = nullptr;
    }
    HMODULE module() const { return module_; }

private:
    HMODULE module_;
    std::vector<std::unique_ptr<ImportHook>> hooks_;
    ShippedExports exports_{};
};

// ---- The runs ---------------------------------------------------------------

class LeakGuard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        Tone = std::wstring(folder) + L"clavonet-leak-tone.wav";
        ASSERT_TRUE(WriteToneFile(Tone, 300));
    }
    static void TearDownTestSuite() { DeleteFileW(Tone.c_str()); }

    void SetUp() override {
        StandinResetVariables();
        StandinSetVariable(L"noloadmsg", L"1");
        StandinCaptureOutput(1);
        DeleteSavedSettings();
    }
    void TearDown() override {
        Fail = Failing::Nothing;
        SoundsPlay = true;
        StandinCaptureOutput(0);
        DeleteSavedSettings();
    }

    // Each step's balances must come back to where they were.
    void ExpectBalanced(const Balances& before, const char* what, long step, Failing failing) {
        if (Held == before || ++unbalanced_ > 3) return;
        ADD_FAILURE() << what << " " << step << " (failing: " << FailingNames[static_cast<int>(failing)] << ") left "
                      << Held.globalBlocks - before.globalBlocks << " global blocks, " << Held.locks - before.locks
                      << " locks, " << Held.clipboardOpens - before.clipboardOpens << " open clipboards, "
                      << Held.registryKeys - before.registryKeys << " registry keys";
    }

    // Copies of lines up to 100,000 characters, every kind of command, and
    // restarts, one loaded DLL; a Win32 call fails in one step of three.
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
        SoundsPlay = false;
        for (long step = 0; step < steps; ++step) {
            Fail = AnyFailure(dice, 33);
            const Balances before = Held;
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
        SoundsPlay = true;
    }

    // Load, start, choose a sound, copy, stop, unload: every kind of sound,
    // really played; the unload comes at once or while the sound plays.
    void Cycle(Dice& dice, long cycles) {
        const std::wstring sounds[] = {L"Success", L"Asterisk", L"Default", L"\"" + Tone + L"\"", L"None", L"Error"};
        for (long cycle = 0; cycle < cycles; ++cycle) {
            const Balances before = Held;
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

    static void ExpectNoGrowth(const Holdings& earlier, const Holdings& later, const char* phase, ULONGLONG started) {
        EXPECT_EQ(earlier.handles, later.handles)
            << "handles, after " << phase << "; new:" << NewHandles(earlier, later);
        EXPECT_EQ(earlier.threads, later.threads) << "threads, after " << phase;
        EXPECT_LE(later.heapBytes - earlier.heapBytes, HeapAllowance) << "heap bytes, after " << phase;
        EXPECT_LE(later.privateBytes - earlier.privateBytes, PrivateAllowance) << "private memory, after " << phase;
        std::printf(
            "%s, %llu ms: handles %d -> %d, threads %d -> %d, heap %lld -> %lld bytes, private %lld -> %lld KB\n",
            phase, GetTickCount64() - started, earlier.handles, later.handles, earlier.threads, later.threads,
            earlier.heapBytes, later.heapBytes, earlier.privateBytes / 1024, later.privateBytes / 1024);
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
        WaitForSingleObject(thread, 10000);
        DWORD code = 1;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        return code == 0;
    }

    static constexpr long long HeapAllowance = 4LL * 1024;
    static constexpr long long PrivateAllowance = 256LL * 1024;
    static std::wstring Tone;

private:
    int unbalanced_ = 0;
};
std::wstring LeakGuard::Tone;

TEST_F(LeakGuard, ThousandsOfCallsAndHundredsOfReloadsHoldNothingMore) {
    // gtest starts a thread of its own at a thread's first trace or failure:
    // here, before anything is counted.
    SCOPED_TRACE("leak guard");
    Dice dice(20261213);
    {
        Plugin plugin;
        ASSERT_TRUE(plugin.Ready());
        plugin.Start();
        // The warm-up: every command and failure at least once, the largest
        // copies and outputs, every kind of sound and a few reloads.
        Mix(plugin, dice, 400);
    }
    Cycle(dice, 24);
    ClipboardIsFree();  // the probes, too, once
    ASSERT_FALSE(HasFailure());
    const Balances start = Held;

    const Holdings before = Settle();
    ULONGLONG started = GetTickCount64();
    {
        Plugin plugin;
        ASSERT_TRUE(plugin.Ready());
        plugin.Start();
        Mix(plugin, dice, 4000);
    }
    const Holdings afterMix = Settle(&before);
    ExpectNoGrowth(before, afterMix, "4000 copies and commands", started);
    EXPECT_TRUE(ClipboardIsFree()) << "the clipboard is left open";

    // Counted again after the checks: a failure that gtest reports leaves
    // handles of its own.
    const Holdings beforeCycles = Settle();
    started = GetTickCount64();
    Cycle(dice, 300);
    const Holdings afterCycles = Settle(&beforeCycles);
    ExpectNoGrowth(beforeCycles, afterCycles, "300 load/unload cycles", started);
    EXPECT_TRUE(ClipboardIsFree()) << "the clipboard is left open";
    EXPECT_EQ(start, Held) << "the plug-in's global blocks, locks, open clipboards or registry keys";
}

}  // namespace
