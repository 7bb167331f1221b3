#include "tests/support/process_holdings.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// ---- Handles and threads --------------------------------------------------

// Every handle of the process, from the system's list of handles: one call,
// where asking GetHandleInformation about every value takes one call to the
// Wine server each, which a playing sound keeps busy. False if the list
// could not be read.
bool ListHandles(ProcessHoldings& holdings) {
    using Query = LONG(NTAPI*)(int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr int SystemHandleInformation = 16;
    constexpr auto LengthMismatch = static_cast<LONG>(0xC0000004);
    struct Entry {
        ULONG process;
        UCHAR type;
        UCHAR flags;
        USHORT value;
        void* object;
        ACCESS_MASK access;
    };
    struct List {
        ULONG count;
        Entry entries[1];
    };
    std::vector<unsigned char, ProbeAllocator<unsigned char>> buffer(1 << 16);
    LONG status = LengthMismatch;
    while (query && status == LengthMismatch && buffer.size() < (1U << 28)) {
        status = query(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), nullptr);
        if (status == LengthMismatch) buffer.resize(buffer.size() * 2);
    }
    if (!query || status < 0) return false;
    const auto* list = reinterpret_cast<const List*>(buffer.data());
    const size_t room = (buffer.size() - offsetof(List, entries)) / sizeof(Entry);
    for (size_t i = 0; i < list->count && i < room; ++i) {
        const Entry& entry = list->entries[i];
        if (entry.process == GetCurrentProcessId()) {
            holdings.handles.set(entry.value / 4);
        }
    }
    return true;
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
    const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer);
    std::string type;
    for (USHORT i = 0; i < name->Length / 2; ++i) type += static_cast<char>(name->Buffer[i]);
    return type;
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

// ---- Memory -----------------------------------------------------------------

// The busy blocks of every heap of the process, and their bytes.
void WalkHeaps(ProcessHoldings& holdings) {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(static_cast<DWORD>(std::size(heaps)), heaps);
    for (DWORD i = 0; i < count && i < std::size(heaps); ++i) {
        if (heaps[i] == ProbeHeap() || !HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
            ++holdings.heapBlocks;
            holdings.heapBytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
}

// Private memory, committed (heaps, thread stacks, VirtualAlloc) and only
// reserved, but the probe's own heap.
void WalkAddressSpace(ProcessHoldings& holdings) {
    MEMORY_BASIC_INFORMATION region{};
    const char* at = nullptr;
    while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.Type == MEM_PRIVATE && region.AllocationBase != ProbeHeap()) {
            const auto bytes = static_cast<long long>(region.RegionSize);
            if (region.State == MEM_COMMIT) holdings.committedBytes += bytes;
            if (region.State == MEM_RESERVE) holdings.reservedBytes += bytes;
        }
        at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
}

// ---- The loader's modules -----------------------------------------------------

// The start of the loader's record of a module on x64, as far as its load
// count (the field that Windows 8 and later renamed ObsoleteLoadCount, and
// that Wine keeps): 0xFFFF for a module pinned for the life of the process.
struct LoaderEntry {
    LIST_ENTRY inLoadOrder;
    LIST_ENTRY inMemoryOrder;
    LIST_ENTRY inInitializationOrder;
    void* base;
    void* entryPoint;
    ULONG imageSize;
    UNICODE_STRING fullName;
    UNICODE_STRING baseName;
    ULONG flags;
    USHORT loadCount;
};
static_assert(offsetof(LoaderEntry, loadCount) == 0x6C);

void ReadLoaderModules(ProcessHoldings& holdings) {
    using Lock = LONG(NTAPI*)(ULONG, ULONG*, ULONG_PTR*);
    using Unlock = LONG(NTAPI*)(ULONG, ULONG_PTR);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto lock = reinterpret_cast<Lock>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrLockLoaderLock")));
    const auto unlock = reinterpret_cast<Unlock>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrUnlockLoaderLock")));
    ULONG_PTR cookie = 0;
    if (!lock || !unlock || lock(0, nullptr, &cookie) < 0) return;
    LIST_ENTRY* const head = &NtCurrentTeb()->ProcessEnvironmentBlock->Ldr->InMemoryOrderModuleList;
    for (LIST_ENTRY* link = head->Flink; link != head; link = link->Flink) {
        const auto* entry = CONTAINING_RECORD(link, LoaderEntry, inMemoryOrder);
        ProbeText name(entry->baseName.Buffer, entry->baseName.Length / sizeof(wchar_t));
        CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
        holdings.modules[name] = static_cast<SHORT>(entry->loadCount);
    }
    unlock(0, cookie);
}

// ---- Atoms, windows, window classes ---------------------------------------

// Atoms are handed out from 0xC000 up, each at the lowest free value: past
// this many free values in a row after the last atom there is none.
constexpr unsigned AtomGap = 256;

template <typename NameOf> ProbeMap<ATOM, ProbeText> ReadAtoms(NameOf nameOf) {
    ProbeMap<ATOM, ProbeText> atoms;
    wchar_t name[256];
    for (unsigned value = 0xC000, lastFound = 0xC000; value <= 0xFFFF && value - lastFound <= AtomGap; ++value) {
        const UINT length = nameOf(static_cast<ATOM>(value), name, static_cast<int>(std::size(name)));
        if (!length) continue;
        atoms[static_cast<ATOM>(value)] = ProbeText(name, length);
        lastFound = value;
    }
    return atoms;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) reinterpret_cast<ProbeSet<HWND>*>(windows)->insert(window);
    return TRUE;
}

// The process's top-level and message-only windows and their children.
ProbeSet<HWND> ReadWindows() {
    ProbeSet<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        CollectWindow(window, reinterpret_cast<LPARAM>(&windows));
    }
    ProbeSet<HWND> children;
    for (HWND window : windows) EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&children));
    windows.merge(children);
    return windows;
}

ProbeText Hex(ULONG_PTR value) {
    wchar_t text[24];
    std::swprintf(text, std::size(text), L"%#llx", static_cast<unsigned long long>(value));
    return text;
}

// Class names are global atoms under Wine; the names a module registered
// are probed too, for a system that keeps them elsewhere. A class that every
// module sees (the system's Button, or one registered as global) is one
// class, whichever module asks: the plug-in's later load addresses, which
// the earlier probe could not ask with, find it too, and it is no new class.
ProbeSet<ProbeText> ReadWindowClasses(const ProbeMap<ATOM, ProbeText>& atoms, const ClassPlaces& places) {
    ProbeSet<ProbeText> names;
    for (const std::wstring& name : places.names) names.emplace(name.begin(), name.end());
    for (const auto& atom : atoms) names.insert(atom.second);
    std::vector<HMODULE> instances{GetModuleHandleW(nullptr)};
    instances.insert(instances.end(), places.instances.begin(), places.instances.end());
    ProbeSet<ProbeText> classes;
    for (const ProbeText& name : names) {
        WNDCLASSEXW found{};
        found.cbSize = sizeof found;
        if (GetClassInfoExW(nullptr, name.c_str(), &found)) {
            classes.insert(name + L", every module");
            continue;
        }
        for (HMODULE instance : instances) {
            if (GetClassInfoExW(instance, name.c_str(), &found)) {
                classes.insert(name + L", " + Hex(reinterpret_cast<ULONG_PTR>(instance)));
            }
        }
    }
    return classes;
}

// ---- Slots and GDI objects ----------------------------------------------------

// Free slots: taken until none is left, then given back.
template <typename Take, typename Give> int CountFreeSlots(Take take, Give give, DWORD none, int most) {
    std::vector<DWORD> taken;
    for (DWORD slot = take(); slot != none && static_cast<int>(taken.size()) < most; slot = take()) {
        taken.push_back(slot);
    }
    for (DWORD slot : taken) give(slot);
    return static_cast<int>(taken.size());
}

// The PEB's GdiSharedHandleTable on x64: one 24-byte entry per GDI handle
// index, its object type at byte 14, 0 for a free entry. Under Wine the
// table is the process's own.
int CountGdiObjects() {
    constexpr size_t TableOffset = 0xF8;
    constexpr size_t EntrySize = 24;
    constexpr size_t TypeOffset = 14;
    const auto* peb = reinterpret_cast<const unsigned char*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    const unsigned char* table = nullptr;
    std::memcpy(&table, peb + TableOffset, sizeof table);
    MEMORY_BASIC_INFORMATION region{};
    if (!table || VirtualQuery(table, &region, sizeof region) != sizeof region || region.State != MEM_COMMIT) {
        return 0;
    }
    const auto* end = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize;
    const size_t entries = static_cast<size_t>(end - table) / EntrySize;
    int count = 0;
    for (size_t i = 0; i < entries; ++i) count += table[i * EntrySize + TypeOffset] != 0;
    return count;
}

// ---- Growth -----------------------------------------------------------------

std::string Narrow(std::wstring_view text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// The first ten of a list of items, and how many more.
std::string FirstTen(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size() && i < 10; ++i) list += " " + items[i];
    if (items.size() > 10) list += " and " + std::to_string(items.size() - 10) + " more";
    return list;
}

// The atoms of later that earlier has not, or has with another name.
std::vector<std::string> NewAtoms(const ProbeMap<ATOM, ProbeText>& earlier, const ProbeMap<ATOM, ProbeText>& later) {
    std::vector<std::string> items;
    for (const auto& [atom, name] : later) {
        const auto before = earlier.find(atom);
        if (before == earlier.end() || before->second != name) {
            items.push_back(Narrow(Hex(atom)) + " \"" + Narrow(name) + "\"");
        }
    }
    return items;
}

void Grew(std::string& report, const char* kind, long long earlier, long long later, long long allowance,
          const std::string& detail = {}) {
    if (later - earlier <= allowance) return;
    report += std::string(kind) + ": " + std::to_string(earlier) + " -> " + std::to_string(later);
    if (allowance) report += " (allowed " + std::to_string(allowance) + " more)";
    report += detail + "\n";
}

}  // namespace

// One fixed reservation, which starts at the heap's handle: the walk of the
// address space leaves it out too.
HANDLE ProbeHeap() {
    static const HANDLE heap = HeapCreate(0, 0, 64 << 20);
    return heap;
}

ProcessHoldings ProbeHandlesAndThreads() {
    ProcessHoldings holdings;
    holdings.handlesListed = ListHandles(holdings);
    holdings.threads = CountThreads();
    return holdings;
}

ProcessHoldings ProbeProcess(const ClassPlaces& classes) {
    ProcessHoldings holdings = ProbeHandlesAndThreads();
    ReadLoaderModules(holdings);
    holdings.globalAtoms = ReadAtoms(GlobalGetAtomNameW);
    holdings.localAtoms = ReadAtoms(GetAtomNameW);
    holdings.windows = ReadWindows();
    holdings.windowClasses = ReadWindowClasses(holdings.globalAtoms, classes);
    holdings.freeTlsSlots = CountFreeSlots(TlsAlloc, TlsFree, TLS_OUT_OF_INDEXES, 1 << 16);
    holdings.freeFlsSlots = CountFreeSlots([] { return FlsAlloc(nullptr); }, FlsFree, FLS_OUT_OF_INDEXES, 1 << 16);
    holdings.gdiObjects = CountGdiObjects();
    // Last: the probes above may take heap blocks of their own the first time.
    WalkHeaps(holdings);
    WalkAddressSpace(holdings);
    return holdings;
}

std::string Growth(const ProcessHoldings& earlier, const ProcessHoldings& later, const Allowances& allowances) {
    std::string report;
    if (!later.handlesListed) report += "handles: the system's list of handles could not be read\n";
    std::vector<std::string> handles;
    for (size_t i = 0; i < later.handles.size(); ++i) {
        if (later.handles[i] && !earlier.handles[i]) {
            handles.push_back(Narrow(Hex(i * 4)) + " (" + HandleType(i * 4) + ")");
        }
    }
    Grew(report, "handles", static_cast<long long>(earlier.handles.count()),
         static_cast<long long>(later.handles.count()), 0, FirstTen(handles));
    Grew(report, "threads", earlier.threads, later.threads, 0);
    Grew(report, "heap blocks", earlier.heapBlocks, later.heapBlocks, allowances.heapBlocks);
    Grew(report, "heap bytes", earlier.heapBytes, later.heapBytes, allowances.heapBytes);
    Grew(report, "committed private memory, bytes", earlier.committedBytes, later.committedBytes,
         allowances.committedBytes);
    Grew(report, "reserved private memory, bytes", earlier.reservedBytes, later.reservedBytes,
         allowances.reservedBytes);

    // A pin ranks above every count.
    const auto rank = [](int count) { return count == -1 ? INT_MAX : count; };
    std::vector<std::string> modules;
    for (const auto& [name, count] : later.modules) {
        const auto before = earlier.modules.find(name);
        if (before != earlier.modules.end() && rank(count) <= rank(before->second)) continue;
        modules.push_back(Narrow(name) + " (load count " +
                          (before == earlier.modules.end() ? std::string("none") : std::to_string(before->second)) +
                          " -> " + std::to_string(count) + ")");
    }
    if (!modules.empty()) report += "module references:" + FirstTen(modules) + "\n";
    const auto globalAtoms = NewAtoms(earlier.globalAtoms, later.globalAtoms);
    if (!globalAtoms.empty()) {
        report += "global atoms (or clipboard formats or window classes):" + FirstTen(globalAtoms) + "\n";
    }
    const auto localAtoms = NewAtoms(earlier.localAtoms, later.localAtoms);
    if (!localAtoms.empty()) report += "local atoms:" + FirstTen(localAtoms) + "\n";

    std::vector<std::string> windows;
    for (HWND window : later.windows) {
        if (earlier.windows.contains(window)) continue;
        wchar_t name[256] = {};
        GetClassNameW(window, name, static_cast<int>(std::size(name)));
        windows.push_back(Narrow(Hex(reinterpret_cast<ULONG_PTR>(window))) + " (" + Narrow(name) + ")");
    }
    Grew(report, "windows", static_cast<long long>(earlier.windows.size()),
         static_cast<long long>(later.windows.size()), 0, FirstTen(windows));
    std::vector<std::string> classes;
    for (const ProbeText& found : later.windowClasses) {
        if (!earlier.windowClasses.contains(found)) classes.push_back("\"" + Narrow(found) + "\"");
    }
    if (!classes.empty()) report += "window classes:" + FirstTen(classes) + "\n";
    Grew(report, "TLS slots in use", -earlier.freeTlsSlots, -later.freeTlsSlots, 0);
    Grew(report, "FLS slots in use", -earlier.freeFlsSlots, -later.freeFlsSlots, 0);
    Grew(report, "GDI objects", earlier.gdiObjects, later.gdiObjects, 0);
    return report;
}

std::string Summary(const ProcessHoldings& holdings) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%zu handles, %d threads, %lld heap blocks of %lld bytes, %lld KB committed and %lld KB reserved, "
                  "%zu modules, %zu global and %zu local atoms, %zu windows, %zu window classes, %d free TLS and "
                  "%d free FLS slots, %d GDI objects",
                  holdings.handles.count(), holdings.threads, holdings.heapBlocks, holdings.heapBytes,
                  holdings.committedBytes / 1024, holdings.reservedBytes / 1024, holdings.modules.size(),
                  holdings.globalAtoms.size(), holdings.localAtoms.size(), holdings.windows.size(),
                  holdings.windowClasses.size(), holdings.freeTlsSlots, holdings.freeFlsSlots, holdings.gdiObjects);
    return line;
}
