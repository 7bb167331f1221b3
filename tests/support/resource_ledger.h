// What one module takes and gives back through its imports, kind by kind,
// counted from its first instruction: a loader notification puts counting
// hooks into the module's import table once the loader has resolved its
// imports and before it calls the module's entry point, so that what
// DllMain and the C runtime's start-up take is counted as well as what they
// give back at unload. A hook on a function the module does not import
// does nothing.
#pragma once

#include "tests/support/loader_notifications.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

enum class Resource {
    ModuleReferences,  // LoadLibrary*, GetModuleHandleEx* (not pins) / FreeLibrary
    WindowTimers,      // SetTimer / KillTimer
    MultimediaTimers,  // periodic timeSetEvent / timeKillEvent
    TimerPeriods,      // timeBeginPeriod / timeEndPeriod, period by period
    GlobalAtoms,
    LocalAtoms,
    ClipboardFormats,  // every registration of a name after the process's first
    WindowClasses,
    Windows,
    GdiObjects,      // Create* / DeleteObject, DeleteDC
    DeviceContexts,  // GetDC, GetWindowDC, GetDCEx / ReleaseDC
    TlsSlots,
    FlsSlots,
    MemoryReservations,  // VirtualAlloc that reserves / VirtualFree with MEM_RELEASE
    Heaps,               // HeapCreate / HeapDestroy
    HeapBlocks,          // HeapAlloc, LocalAlloc, malloc, calloc, realloc, _strdup / their frees
    CriticalSections,
    CryptContexts,
    GlobalBlocks,  // GlobalAlloc / GlobalFree, or handed to the clipboard
    GlobalLocks,
    OpenClipboards,
    RegistryKeys,
    Count,
};

struct Ledger {
    std::array<long, static_cast<size_t>(Resource::Count)> held{};
    long& operator[](Resource kind) { return held[static_cast<size_t>(kind)]; }
    bool operator==(const Ledger&) const = default;
};

// What the watched module holds now, as its imports counted it.
const Ledger& Held();

// Each kind whose count differs, with the difference ("2 window timers,
// -1 registry keys"); empty when none does.
std::string LedgerDifference(const Ledger& earlier, const Ledger& later);

// A hook of the caller's own, put on together with the ledger's and over
// them: keepOriginal receives what the slot held before, the ledger's hook
// where there is one, to call through to.
struct ExtraHook {
    const char* dll;
    const char* function;
    void* replacement;
    void (*keepOriginal)(void* original);
};

// While it lives, every load of the module of this base name (any case) in
// the process is watched. One at a time; not copied, as the loader holds
// its address.
class ImportWatch {
public:
    ImportWatch(const wchar_t* baseName, std::vector<ExtraHook> extra);

    // The module at base was watched from its load on, every extra hook in
    // place.
    bool Watching(HMODULE base) const;
    // Every base the module was loaded at, and the window class names it
    // registered: where its window classes may be.
    std::vector<HMODULE> Bases() const;
    std::vector<std::wstring> ClassNames() const;

private:
    // What the loader's notification calls.
    static void Notified(void* context, LoaderEvent event, const std::wstring& baseName, HMODULE base);
    void Loaded(HMODULE base);
    void Unloaded(HMODULE base);

    std::wstring baseName_;
    std::vector<ExtraHook> extra_;
    std::vector<HMODULE> bases_;
    HMODULE watched_ = nullptr;  // loaded now with every extra hook in place
    LoaderNotifications notifications_{&Notified, this};
};
