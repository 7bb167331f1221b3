// What the whole process holds, probed from outside any module's imports:
// handles, threads, heap blocks, private memory, the loader's modules and
// their load counts, global and local atoms, windows, window classes, TLS
// and FLS slots, GDI objects. A leak checker takes it before and after a
// run and asks what grew.
//
// Under Wine 8 GetProcessHandleCount, PrivateUsage and GetGuiResources
// always answer 0, so none is used: handles are read from the system's list
// of handles, private memory by walking the address space, GDI objects from
// the PEB's GDI handle table. USER objects other than windows have no probe.
#pragma once

#include <windows.h>

#include <bitset>
#include <map>
#include <set>
#include <string>
#include <vector>

// Handle values below this: all that the system's list of handles can name.
inline constexpr ULONG_PTR HandleValueLimit = 0x10000;

// The probe's records live in a heap of their own, which the heap walk
// leaves out: the holdings taken before a run, still alive when those after
// it are taken, are not counted among them.
HANDLE ProbeHeap();
template <typename T> struct ProbeAllocator {
    using value_type = T;  // NOLINT(readability-identifier-naming): the name the standard library asks for
    ProbeAllocator() = default;
    template <typename U> explicit ProbeAllocator(const ProbeAllocator<U>& /*other*/) {}
    T* allocate(size_t count) {
        return static_cast<T*>(HeapAlloc(ProbeHeap(), HEAP_GENERATE_EXCEPTIONS, count * sizeof(T)));
    }
    void deallocate(T* block, size_t /*count*/) { HeapFree(ProbeHeap(), 0, block); }
    bool operator==(const ProbeAllocator& /*other*/) const { return true; }
};
using ProbeText = std::basic_string<wchar_t, std::char_traits<wchar_t>, ProbeAllocator<wchar_t>>;
template <typename Key, typename Value>
using ProbeMap = std::map<Key, Value, std::less<Key>, ProbeAllocator<std::pair<const Key, Value>>>;
template <typename Key> using ProbeSet = std::set<Key, std::less<Key>, ProbeAllocator<Key>>;

struct ProcessHoldings {
    std::bitset<HandleValueLimit / 4> handles;  // which handle values are valid
    bool handlesListed = false;
    int threads = 0;
    long long heapBlocks = 0;  // busy blocks of every heap
    long long heapBytes = 0;
    long long committedBytes = 0;      // private memory
    long long reservedBytes = 0;       // private memory reserved, not committed
    ProbeMap<ProbeText, int> modules;  // lower-case name: load count, -1 pinned
    ProbeMap<ATOM, ProbeText> globalAtoms;
    ProbeMap<ATOM, ProbeText> localAtoms;
    ProbeSet<HWND> windows;             // top-level, message-only and children
    ProbeSet<ProbeText> windowClasses;  // "name, instance"
    int freeTlsSlots = 0;
    int freeFlsSlots = 0;
    int gdiObjects = 0;
};

// Where window classes may be: the names a module registered, besides the
// global atoms' names, and the instances it may have registered them under,
// besides none and the program's.
struct ClassPlaces {
    std::vector<std::wstring> names;
    std::vector<HMODULE> instances;
};

// Handles and threads only: quick enough to wait on.
ProcessHoldings ProbeHandlesAndThreads();
// Everything above.
ProcessHoldings ProbeProcess(const ClassPlaces& classes);

// Growth tolerated where the system's own caches move too.
struct Allowances {
    long long heapBlocks = 0;
    long long heapBytes = 0;
    long long committedBytes = 0;
    long long reservedBytes = 0;
};

// What later holds beyond earlier, one line per kind that grew, naming it
// and the first new items ("handles: 52 -> 54 0x1a4 (Event) 0x1a8 (Event)");
// empty when nothing did.
std::string Growth(const ProcessHoldings& earlier, const ProcessHoldings& later, const Allowances& allowances);

// One line of figures, for the log.
std::string Summary(const ProcessHoldings& holdings);
