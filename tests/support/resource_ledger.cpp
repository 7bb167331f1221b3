/*
 * Counts, kind by kind, what one watched module takes and gives back, by replacing entries in that
 * module's import table with wrappers that call the real function and then adjust one process-wide
 * Ledger. ImportWatch is told of loader events; when a module with its base name loads, Loaded
 * tries every counting hook and the caller's extra hooks, and each original found is stored in
 * Real so that its wrapper can forward to it. Held hands out the running ledger, and
 * LedgerDifference turns two copies of it into a line such as "2 heap blocks, -1 windows". Timers
 * and timer periods are counted from live sets, not by steps, so that setting one twice counts it
 * once.
 */
#include "tests/support/resource_ledger.h"

#include "standin/import_patch/import_patch.h"

#include <mmsystem.h>
#include <wincrypt.h>

#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace {

// The one ledger that every wrapper adjusts and Held returns, indexed by Resource.
Ledger Counted;

// Names in Resource order: LedgerDifference picks a name by position, so a new kind needs its name
// at the same place. The static_assert below checks the count but not the order.
const char* const ResourceNames[] = {
    "module references",
    "window timers",
    "multimedia timers",
    "timer periods",
    "global atoms",
    "local atoms",
    "clipboard format registrations",
    "window classes",
    "windows",
    "GDI objects",
    "device contexts",
    "TLS slots",
    "FLS slots",
    "memory reservations",
    "heaps",
    "heap blocks",
    "critical sections",
    "crypto contexts",
    "global blocks",
    "global locks",
    "open clipboards",
    "registry keys",
};
static_assert(std::size(ResourceNames) == static_cast<size_t>(Resource::Count));

// Live timers and the names seen, from which their kinds are counted.
std::set<std::pair<HWND, UINT_PTR>> WindowTimers;
std::set<UINT> PeriodicTimers;
// Period to the number of its begins still open; the sum over all periods is the count.
std::map<UINT, long> TimerPeriods;
// Lower-cased names already registered from the watched module.
std::set<std::wstring> ClipboardFormatNames;
// String class names registered from the watched module; ImportWatch::ClassNames returns them, and
// unregistering removes none.
std::set<std::wstring> RegisteredClassNames;

// The flag lets a wrapper pass its success test straight in, so only what the real call produced
// is counted.
void Take(Resource kind, bool taken = true) {
    if (taken) ++Counted[kind];
}
void Give(Resource kind, bool given = true) {
    if (given) --Counted[kind];
}

std::wstring Wide(const char* text) {
    std::wstring wide;
    // Each byte becomes the wchar_t of the same value, with no code page, so ASCII names come
    // through unchanged and other bytes map to Latin-1 code points.
    for (; *text; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}
std::wstring Wide(const wchar_t* text) {
    return text;
}

// A name given as a string, not as an atom in the pointer's place.
template <typename Char> bool IsName(const Char* name) {
    // IS_INTRESOURCE is true for a pointer whose value is below 0x10000, that is an atom passed
    // where a string would go; there is no text to copy.
    return name && !IS_INTRESOURCE(name);
}

// The function each hook replaced.
template <auto Hook> decltype(Hook) Real = nullptr;

// ---- Module references --------------------------------------------------------

template <typename Char> HMODULE WINAPI CountLoadLibrary(const Char* name) {
    // The real call comes first so that a failed load counts nothing; each successful load is one
    // reference, even for a module already loaded.
    const HMODULE module = Real<&CountLoadLibrary<Char>>(name);
    Take(Resource::ModuleReferences, module != nullptr);
    return module;
}

template <typename Char> HMODULE WINAPI CountLoadLibraryEx(const Char* name, HANDLE file, DWORD flags) {
    const HMODULE module = Real<&CountLoadLibraryEx<Char>>(name, file, flags);
    Take(Resource::ModuleReferences, module != nullptr);
    return module;
}

// A pin is for the life of the process, by design; the loader's own load
// counts show a module pinned that was not before.
template <typename Char> BOOL WINAPI CountGetModuleHandleEx(DWORD flags, const Char* name, HMODULE* module) {
    const BOOL found = Real<&CountGetModuleHandleEx<Char>>(flags, name, module);
    constexpr DWORD NoReference = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    // A pinned or unchanged-refcount lookup leaves no reference for the caller to free, so only
    // plain lookups count: flags 0 and success add 1.
    Take(Resource::ModuleReferences, found && !(flags & NoReference));
    return found;
}

BOOL WINAPI CountFreeLibrary(HMODULE module) {
    const BOOL freed = Real<&CountFreeLibrary>(module);
    Give(Resource::ModuleReferences, freed);
    return freed;
}

void WINAPI CountFreeLibraryAndExitThread(HMODULE module, DWORD code) {
    // Given before the call, because the real function ends the thread and never returns.
    Give(Resource::ModuleReferences);
    Real<&CountFreeLibraryAndExitThread>(module, code);
}

// ---- Timers -----------------------------------------------------------------------

// A window's timer is known by its window and id, a thread's by the id the
// call returns; setting a live one again only changes it.
UINT_PTR WINAPI CountSetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback) {
    const UINT_PTR set = Real<&CountSetTimer>(window, id, elapse, callback);
    // For a thread timer the key is (null, returned id), since the id passed is not the one used;
    // for a window it is (window, id). A repeat of a live pair is already in the set.
    if (set) WindowTimers.emplace(window, window ? id : set);
    // Taken from the set's size, not incremented, so resetting a live timer leaves the count as it
    // was.
    Counted[Resource::WindowTimers] = static_cast<long>(WindowTimers.size());
    return set;
}

BOOL WINAPI CountKillTimer(HWND window, UINT_PTR id) {
    const BOOL killed = Real<&CountKillTimer>(window, id);
    // A thread timer is killed by its returned id, which matches the key stored when it was set.
    if (killed) WindowTimers.erase({window, id});
    Counted[Resource::WindowTimers] = static_cast<long>(WindowTimers.size());
    return killed;
}

// A one-shot timer ends by itself once it has fired.
MMRESULT WINAPI CountTimeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    const MMRESULT timer = Real<&CountTimeSetEvent>(delay, resolution, callback, user, flags);
    // Only periodic timers are kept, since a one-shot timer ends by itself.
    if (timer && (flags & TIME_PERIODIC)) PeriodicTimers.insert(timer);
    Counted[Resource::MultimediaTimers] = static_cast<long>(PeriodicTimers.size());
    return timer;
}

MMRESULT WINAPI CountTimeKillEvent(UINT timer) {
    const MMRESULT result = Real<&CountTimeKillEvent>(timer);
    if (result == TIMERR_NOERROR) PeriodicTimers.erase(timer);
    Counted[Resource::MultimediaTimers] = static_cast<long>(PeriodicTimers.size());
    return result;
}

void CountPeriods() {
    long periods = 0;
    // Two open begins at 1 ms and one at 10 ms give 3.
    for (const auto& period : TimerPeriods) periods += period.second;
    Counted[Resource::TimerPeriods] = periods;
}

MMRESULT WINAPI CountTimeBeginPeriod(UINT period) {
    const MMRESULT result = Real<&CountTimeBeginPeriod>(period);
    if (result == TIMERR_NOERROR) ++TimerPeriods[period];
    CountPeriods();
    return result;
}

// An end of a period never begun gives nothing back.
MMRESULT WINAPI CountTimeEndPeriod(UINT period) {
    const MMRESULT result = Real<&CountTimeEndPeriod>(period);
    // For a period never seen, operator[] creates a zero entry, which adds nothing to the sum.
    if (result == TIMERR_NOERROR && TimerPeriods[period] > 0) --TimerPeriods[period];
    CountPeriods();
    return result;
}

// ---- Atoms and clipboard formats ------------------------------------------------

// An integer atom is its own value: nothing is added or deleted.
template <typename Char> ATOM WINAPI CountGlobalAddAtom(const Char* name) {
    const ATOM atom = Real<&CountGlobalAddAtom<Char>>(name);
    // Adding a string atom that already exists still counts, because the system adds a reference
    // to it.
    Take(Resource::GlobalAtoms, atom >= MAXINTATOM);
    return atom;
}

ATOM WINAPI CountGlobalDeleteAtom(ATOM atom) {
    const ATOM left = Real<&CountGlobalDeleteAtom>(atom);
    // The delete functions answer 0 on success and the atom itself otherwise, so left == 0 means a
    // reference was dropped.
    Give(Resource::GlobalAtoms, atom >= MAXINTATOM && left == 0);
    return left;
}

template <typename Char> ATOM WINAPI CountAddAtom(const Char* name) {
    const ATOM atom = Real<&CountAddAtom<Char>>(name);
    Take(Resource::LocalAtoms, atom >= MAXINTATOM);
    return atom;
}

ATOM WINAPI CountDeleteAtom(ATOM atom) {
    const ATOM left = Real<&CountDeleteAtom>(atom);
    // As for global atoms: integer atoms are skipped and only an answer of 0 gives one back.
    Give(Resource::LocalAtoms, atom >= MAXINTATOM && left == 0);
    return left;
}

// A clipboard format stays registered for the life of the session: the
// process's first registration of a name is its own for good, and each
// further one a reference that nothing gives back.
template <typename Char> UINT WINAPI CountRegisterClipboardFormat(const Char* name) {
    const UINT format = Real<&CountRegisterClipboardFormat<Char>>(name);
    if (format && name) {
        std::wstring key = Wide(name);
        CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
        // Registering "MyFormat" and then "myformat": the first inserts "myformat" and counts
        // nothing, the second finds it and counts 1. Lower-casing matches the case-insensitive
        // comparison of format names.
        Take(Resource::ClipboardFormats, !ClipboardFormatNames.insert(key).second);
    }
    return format;
}

// ---- Window classes, windows, device contexts, GDI objects ---------------------

template <typename Class> ATOM WINAPI CountRegisterClass(const Class* windowClass) {
    const ATOM atom = Real<&CountRegisterClass<Class>>(windowClass);
    // A class given by atom has no name to record but is still counted below.
    if (atom && windowClass && IsName(windowClass->lpszClassName)) {
        RegisteredClassNames.insert(Wide(windowClass->lpszClassName));
    }
    Take(Resource::WindowClasses, atom != 0);
    return atom;
}

template <typename Char> BOOL WINAPI CountUnregisterClass(const Char* name, HINSTANCE instance) {
    const BOOL unregistered = Real<&CountUnregisterClass<Char>>(name, instance);
    // Counted even when the class was registered before the watch began, so the count can go below
    // zero.
    Give(Resource::WindowClasses, unregistered);
    return unregistered;
}

// A child window goes with its parent, so only the others are counted.
template <typename Char>
HWND WINAPI CountCreateWindowEx(DWORD exStyle, const Char* className, const Char* title, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    const HWND window = Real<&CountCreateWindowEx<Char>>(exStyle, className, title, style, x, y, width, height, parent,
                                                         menu, instance, parameter);
    Take(Resource::Windows, window && !(style & WS_CHILD));
    return window;
}

BOOL WINAPI CountDestroyWindow(HWND window) {
    // The style is read before the real call, because the window no longer exists afterwards.
    const bool child = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
    const BOOL destroyed = Real<&CountDestroyWindow>(window);
    Give(Resource::Windows, destroyed && !child);
    return destroyed;
}

HDC WINAPI CountGetDC(HWND window) {
    const HDC dc = Real<&CountGetDC>(window);
    Take(Resource::DeviceContexts, dc != nullptr);
    return dc;
}

HDC WINAPI CountGetWindowDC(HWND window) {
    const HDC dc = Real<&CountGetWindowDC>(window);
    Take(Resource::DeviceContexts, dc != nullptr);
    return dc;
}

HDC WINAPI CountGetDCEx(HWND window, HRGN clip, DWORD flags) {
    const HDC dc = Real<&CountGetDCEx>(window, clip, flags);
    Take(Resource::DeviceContexts, dc != nullptr);
    return dc;
}

int WINAPI CountReleaseDC(HWND window, HDC dc) {
    const int released = Real<&CountReleaseDC>(window, dc);
    // ReleaseDC answers 1 when the DC was released and 0 when it was not.
    Give(Resource::DeviceContexts, released == 1);
    return released;
}

// Any of gdi32's object makers, by its type and a tag of its own: one more
// GDI object when it answers one.
template <typename Maker> struct GdiMaker;
// The specialisation takes the maker's signature apart so that one Count template fits every
// maker. Tag keeps apart makers with the same signature, such as CreateRectRgn and
// CreateEllipticRgn, since Real is keyed by the wrapper's address.
template <typename Result, typename... Arguments> struct GdiMaker<Result(WINAPI*)(Arguments...)> {
    template <int Tag> static Result WINAPI Count(Arguments... arguments) {
        const Result object = Real<&GdiMaker::Count<Tag>>(arguments...);
        Take(Resource::GdiObjects, object != nullptr);
        return object;
    }
};

BOOL WINAPI CountDeleteObject(HGDIOBJ object) {
    const BOOL deleted = Real<&CountDeleteObject>(object);
    // DeleteObject and DeleteDC both give back GDI objects; the makers above include
    // CreateCompatibleDC and CreateDCW, while DCs from GetDC are counted as device contexts.
    Give(Resource::GdiObjects, deleted);
    return deleted;
}

BOOL WINAPI CountDeleteDC(HDC dc) {
    const BOOL deleted = Real<&CountDeleteDC>(dc);
    Give(Resource::GdiObjects, deleted);
    return deleted;
}

// ---- Slots, memory, critical sections, crypto contexts --------------------------

DWORD WINAPI CountTlsAlloc() {
    const DWORD slot = Real<&CountTlsAlloc>();
    // TlsAlloc reports failure with TLS_OUT_OF_INDEXES, not 0, since slot 0 is a valid index.
    Take(Resource::TlsSlots, slot != TLS_OUT_OF_INDEXES);
    return slot;
}

BOOL WINAPI CountTlsFree(DWORD slot) {
    const BOOL freed = Real<&CountTlsFree>(slot);
    Give(Resource::TlsSlots, freed);
    return freed;
}

DWORD WINAPI CountFlsAlloc(PFLS_CALLBACK_FUNCTION callback) {
    const DWORD slot = Real<&CountFlsAlloc>(callback);
    Take(Resource::FlsSlots, slot != FLS_OUT_OF_INDEXES);
    return slot;
}

BOOL WINAPI CountFlsFree(DWORD slot) {
    const BOOL freed = Real<&CountFlsFree>(slot);
    Give(Resource::FlsSlots, freed);
    return freed;
}

// A commit without an address reserves too.
LPVOID WINAPI CountVirtualAlloc(LPVOID address, SIZE_T bytes, DWORD type, DWORD protection) {
    LPVOID memory = Real<&CountVirtualAlloc>(address, bytes, type, protection);
    // VirtualAlloc(nullptr, n, MEM_COMMIT) counts 1; a commit inside a range reserved earlier,
    // with its address given, counts 0.
    Take(Resource::MemoryReservations, memory && ((type & MEM_RESERVE) || !address));
    return memory;
}

BOOL WINAPI CountVirtualFree(LPVOID address, SIZE_T bytes, DWORD type) {
    const BOOL freed = Real<&CountVirtualFree>(address, bytes, type);
    // Only a release gives a reservation back; MEM_DECOMMIT keeps the range reserved.
    Give(Resource::MemoryReservations, freed && (type & MEM_RELEASE));
    return freed;
}

HANDLE WINAPI CountHeapCreate(DWORD options, SIZE_T initial, SIZE_T most) {
    const HANDLE heap = Real<&CountHeapCreate>(options, initial, most);
    Take(Resource::Heaps, heap != nullptr);
    return heap;
}

BOOL WINAPI CountHeapDestroy(HANDLE heap) {
    const BOOL destroyed = Real<&CountHeapDestroy>(heap);
    Give(Resource::Heaps, destroyed);
    return destroyed;
}

LPVOID WINAPI CountHeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    LPVOID block = Real<&CountHeapAlloc>(heap, flags, bytes);
    Take(Resource::HeapBlocks, block != nullptr);
    return block;
}

BOOL WINAPI CountHeapFree(HANDLE heap, DWORD flags, LPVOID block) {
    const BOOL freed = Real<&CountHeapFree>(heap, flags, block);
    // A free of a null block succeeds without there being a block to give back.
    Give(Resource::HeapBlocks, freed && block);
    return freed;
}

HLOCAL WINAPI CountLocalAlloc(UINT flags, SIZE_T bytes) {
    const HLOCAL block = Real<&CountLocalAlloc>(flags, bytes);
    Take(Resource::HeapBlocks, block != nullptr);
    return block;
}

HLOCAL WINAPI CountLocalFree(HLOCAL block) {
    const HLOCAL left = Real<&CountLocalFree>(block);
    // LocalFree answers null on success and the block itself on failure.
    Give(Resource::HeapBlocks, block && !left);
    return left;
}

void* CountMalloc(size_t bytes) {
    void* block = Real<&CountMalloc>(bytes);
    Take(Resource::HeapBlocks, block != nullptr);
    return block;
}

void* CountCalloc(size_t count, size_t bytes) {
    void* block = Real<&CountCalloc>(count, bytes);
    Take(Resource::HeapBlocks, block != nullptr);
    return block;
}

// realloc of null allocates; to 0 bytes, frees; otherwise moves a block.
void* CountRealloc(void* block, size_t bytes) {
    void* moved = Real<&CountRealloc>(block, bytes);
    // realloc(nullptr, 16) counts +1, realloc(p, 0) counts -1, and realloc(p, 32) counts 0 whether
    // or not the block moves.
    Take(Resource::HeapBlocks, !block && moved);
    Give(Resource::HeapBlocks, block && !bytes);
    return moved;
}

void CountFree(void* block) {
    // Given before the call; free(nullptr) gives nothing back.
    Give(Resource::HeapBlocks, block != nullptr);
    Real<&CountFree>(block);
}

template <typename Char> Char* CountStrdup(const Char* text) {
    Char* copy = Real<&CountStrdup<Char>>(text);
    Take(Resource::HeapBlocks, copy != nullptr);
    return copy;
}

void WINAPI CountInitializeCriticalSection(LPCRITICAL_SECTION section) {
    Real<&CountInitializeCriticalSection>(section);
    // The real function returns nothing, so every call counts.
    Take(Resource::CriticalSections);
}

BOOL WINAPI CountInitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spins) {
    const BOOL done = Real<&CountInitializeCriticalSectionAndSpinCount>(section, spins);
    Take(Resource::CriticalSections, done);
    return done;
}

BOOL WINAPI CountInitializeCriticalSectionEx(LPCRITICAL_SECTION section, DWORD spins, DWORD flags) {
    const BOOL done = Real<&CountInitializeCriticalSectionEx>(section, spins, flags);
    Take(Resource::CriticalSections, done);
    return done;
}

void WINAPI CountDeleteCriticalSection(LPCRITICAL_SECTION section) {
    Real<&CountDeleteCriticalSection>(section);
    Give(Resource::CriticalSections);
}

// CRYPT_DELETEKEYSET deletes a key set and leaves no context.
template <typename Char>
BOOL WINAPI CountCryptAcquireContext(HCRYPTPROV* context, const Char* container, const Char* provider, DWORD type,
                                     DWORD flags) {
    const BOOL acquired = Real<&CountCryptAcquireContext<Char>>(context, container, provider, type, flags);
    // Acquire with CRYPT_DELETEKEYSET answers success without a context to release.
    Take(Resource::CryptContexts, acquired && !(flags & CRYPT_DELETEKEYSET));
    return acquired;
}

BOOL WINAPI CountCryptReleaseContext(HCRYPTPROV context, DWORD flags) {
    const BOOL released = Real<&CountCryptReleaseContext>(context, flags);
    Give(Resource::CryptContexts, released);
    return released;
}

// ---- Global memory, the clipboard, the registry ---------------------------------

HGLOBAL WINAPI CountGlobalAlloc(UINT flags, SIZE_T bytes) {
    const HGLOBAL memory = Real<&CountGlobalAlloc>(flags, bytes);
    Take(Resource::GlobalBlocks, memory != nullptr);
    return memory;
}

HGLOBAL WINAPI CountGlobalFree(HGLOBAL memory) {
    const HGLOBAL left = Real<&CountGlobalFree>(memory);
    // GlobalFree answers null on success and the handle itself on failure.
    Give(Resource::GlobalBlocks, memory && !left);
    return left;
}

LPVOID WINAPI CountGlobalLock(HGLOBAL memory) {
    LPVOID locked = Real<&CountGlobalLock>(memory);
    Take(Resource::GlobalLocks, locked != nullptr);
    return locked;
}

BOOL WINAPI CountGlobalUnlock(HGLOBAL memory) {
    // Given before the call, whatever the real unlock answers.
    Give(Resource::GlobalLocks);
    return Real<&CountGlobalUnlock>(memory);
}

BOOL WINAPI CountOpenClipboard(HWND owner) {
    const BOOL opened = Real<&CountOpenClipboard>(owner);
    Take(Resource::OpenClipboards, opened);
    return opened;
}

BOOL WINAPI CountCloseClipboard() {
    const BOOL closed = Real<&CountCloseClipboard>();
    Give(Resource::OpenClipboards, closed);
    return closed;
}

// The block is the clipboard's once it takes it.
HANDLE WINAPI CountSetClipboardData(UINT format, HANDLE memory) {
    const HANDLE set = Real<&CountSetClipboardData>(format, memory);
    // A null handle asks for the data to be rendered later, so no block changes hands.
    Give(Resource::GlobalBlocks, set && memory);
    return set;
}

template <typename Char>
LSTATUS WINAPI CountRegOpenKeyEx(HKEY root, const Char* path, DWORD options, REGSAM access, PHKEY key) {
    const LSTATUS status = Real<&CountRegOpenKeyEx<Char>>(root, path, options, access, key);
    Take(Resource::RegistryKeys, status == ERROR_SUCCESS);
    return status;
}

template <typename Char>
LSTATUS WINAPI CountRegCreateKeyEx(HKEY root, const Char* path, DWORD reserved, Char* keyClass, DWORD options,
                                   REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) {
    const LSTATUS status =
        Real<&CountRegCreateKeyEx<Char>>(root, path, reserved, keyClass, options, access, security, key, disposition);
    Take(Resource::RegistryKeys, status == ERROR_SUCCESS);
    return status;
}

LSTATUS WINAPI CountRegCloseKey(HKEY key) {
    const LSTATUS status = Real<&CountRegCloseKey>(key);
    // Only a successful close gives back a key.
    Give(Resource::RegistryKeys, status == ERROR_SUCCESS);
    return status;
}

// ---- The table of hooks -------------------------------------------------------------

struct CountingHook {
    // The exported name looked up in the module's imports.
    const char* function;
    // The wrapper to put in the import's place.
    void* replacement;
    // Stores the original function into the wrapper's Real slot.
    void (*keepOriginal)(void*);
};

// The lambda captures nothing, so it converts to a plain function pointer, a separate one for each
// Hook.
template <auto Hook> CountingHook Counting(const char* function) {
    return {function, reinterpret_cast<void*>(Hook),
            [](void* original) { Real<Hook> = reinterpret_cast<decltype(Hook)>(original); }};
}

// One of gdi32's object makers, counted by the one template above.
template <typename Maker, int Tag> CountingHook CountingGdi(const char* function) {
    // The template keyword is needed because Count is a member template of a dependent type.
    return Counting<&GdiMaker<Maker>::template Count<Tag>>(function);
}

const std::vector<CountingHook>& CountingHooks() {
    // Built once, on first use, and shared by every ImportWatch.
    static const std::vector<CountingHook> hooks = {
        Counting<&CountLoadLibrary<char>>("LoadLibraryA"),
        Counting<&CountLoadLibrary<wchar_t>>("LoadLibraryW"),
        Counting<&CountLoadLibraryEx<char>>("LoadLibraryExA"),
        Counting<&CountLoadLibraryEx<wchar_t>>("LoadLibraryExW"),
        Counting<&CountGetModuleHandleEx<char>>("GetModuleHandleExA"),
        Counting<&CountGetModuleHandleEx<wchar_t>>("GetModuleHandleExW"),
        Counting<&CountFreeLibrary>("FreeLibrary"),
        Counting<&CountFreeLibraryAndExitThread>("FreeLibraryAndExitThread"),
        Counting<&CountSetTimer>("SetTimer"),
        Counting<&CountKillTimer>("KillTimer"),
        Counting<&CountTimeSetEvent>("timeSetEvent"),
        Counting<&CountTimeKillEvent>("timeKillEvent"),
        Counting<&CountTimeBeginPeriod>("timeBeginPeriod"),
        Counting<&CountTimeEndPeriod>("timeEndPeriod"),
        Counting<&CountGlobalAddAtom<char>>("GlobalAddAtomA"),
        Counting<&CountGlobalAddAtom<wchar_t>>("GlobalAddAtomW"),
        Counting<&CountGlobalDeleteAtom>("GlobalDeleteAtom"),
        Counting<&CountAddAtom<char>>("AddAtomA"),
        Counting<&CountAddAtom<wchar_t>>("AddAtomW"),
        Counting<&CountDeleteAtom>("DeleteAtom"),
        Counting<&CountRegisterClipboardFormat<char>>("RegisterClipboardFormatA"),
        Counting<&CountRegisterClipboardFormat<wchar_t>>("RegisterClipboardFormatW"),
        Counting<&CountRegisterClass<WNDCLASSA>>("RegisterClassA"),
        Counting<&CountRegisterClass<WNDCLASSW>>("RegisterClassW"),
        Counting<&CountRegisterClass<WNDCLASSEXA>>("RegisterClassExA"),
        Counting<&CountRegisterClass<WNDCLASSEXW>>("RegisterClassExW"),
        Counting<&CountUnregisterClass<char>>("UnregisterClassA"),
        Counting<&CountUnregisterClass<wchar_t>>("UnregisterClassW"),
        Counting<&CountCreateWindowEx<char>>("CreateWindowExA"),
        Counting<&CountCreateWindowEx<wchar_t>>("CreateWindowExW"),
        Counting<&CountDestroyWindow>("DestroyWindow"),
        Counting<&CountGetDC>("GetDC"),
        Counting<&CountGetWindowDC>("GetWindowDC"),
        Counting<&CountGetDCEx>("GetDCEx"),
        Counting<&CountReleaseDC>("ReleaseDC"),
        CountingGdi<decltype(&CreatePen), 1>("CreatePen"),
        CountingGdi<decltype(&CreatePenIndirect), 2>("CreatePenIndirect"),
        CountingGdi<decltype(&CreateSolidBrush), 3>("CreateSolidBrush"),
        CountingGdi<decltype(&CreateHatchBrush), 4>("CreateHatchBrush"),
        CountingGdi<decltype(&CreateBrushIndirect), 5>("CreateBrushIndirect"),
        CountingGdi<decltype(&CreateBitmap), 6>("CreateBitmap"),
        CountingGdi<decltype(&CreateCompatibleBitmap), 7>("CreateCompatibleBitmap"),
        CountingGdi<decltype(&CreateDIBSection), 8>("CreateDIBSection"),
        CountingGdi<decltype(&CreateFontIndirectW), 9>("CreateFontIndirectW"),
        CountingGdi<decltype(&CreateRectRgn), 10>("CreateRectRgn"),
        CountingGdi<decltype(&CreateEllipticRgn), 11>("CreateEllipticRgn"),
        CountingGdi<decltype(&CreateCompatibleDC), 12>("CreateCompatibleDC"),
        CountingGdi<decltype(&CreateDCW), 13>("CreateDCW"),
        Counting<&CountDeleteObject>("DeleteObject"),
        Counting<&CountDeleteDC>("DeleteDC"),
        Counting<&CountTlsAlloc>("TlsAlloc"),
        Counting<&CountTlsFree>("TlsFree"),
        Counting<&CountFlsAlloc>("FlsAlloc"),
        Counting<&CountFlsFree>("FlsFree"),
        Counting<&CountVirtualAlloc>("VirtualAlloc"),
        Counting<&CountVirtualFree>("VirtualFree"),
        Counting<&CountHeapCreate>("HeapCreate"),
        Counting<&CountHeapDestroy>("HeapDestroy"),
        Counting<&CountHeapAlloc>("HeapAlloc"),
        Counting<&CountHeapFree>("HeapFree"),
        Counting<&CountLocalAlloc>("LocalAlloc"),
        Counting<&CountLocalFree>("LocalFree"),
        Counting<&CountMalloc>("malloc"),
        Counting<&CountCalloc>("calloc"),
        Counting<&CountRealloc>("realloc"),
        Counting<&CountFree>("free"),
        Counting<&CountStrdup<char>>("_strdup"),
        Counting<&CountStrdup<wchar_t>>("_wcsdup"),
        Counting<&CountInitializeCriticalSection>("InitializeCriticalSection"),
        Counting<&CountInitializeCriticalSectionAndSpinCount>("InitializeCriticalSectionAndSpinCount"),
        Counting<&CountInitializeCriticalSectionEx>("InitializeCriticalSectionEx"),
        Counting<&CountDeleteCriticalSection>("DeleteCriticalSection"),
        Counting<&CountCryptAcquireContext<char>>("CryptAcquireContextA"),
        Counting<&CountCryptAcquireContext<wchar_t>>("CryptAcquireContextW"),
        Counting<&CountCryptReleaseContext>("CryptReleaseContext"),
        Counting<&CountGlobalAlloc>("GlobalAlloc"),
        Counting<&CountGlobalFree>("GlobalFree"),
        Counting<&CountGlobalLock>("GlobalLock"),
        Counting<&CountGlobalUnlock>("GlobalUnlock"),
        Counting<&CountOpenClipboard>("OpenClipboard"),
        Counting<&CountCloseClipboard>("CloseClipboard"),
        Counting<&CountSetClipboardData>("SetClipboardData"),
        Counting<&CountRegOpenKeyEx<char>>("RegOpenKeyExA"),
        Counting<&CountRegOpenKeyEx<wchar_t>>("RegOpenKeyExW"),
        Counting<&CountRegCreateKeyEx<char>>("RegCreateKeyExA"),
        Counting<&CountRegCreateKeyEx<wchar_t>>("RegCreateKeyExW"),
        Counting<&CountRegCloseKey>("RegCloseKey"),
    };
    return hooks;
}

}  // namespace

// A caller keeping this reference sees later changes; a copy is what LedgerDifference compares.
const Ledger& Held() {
    return Counted;
}

std::string LedgerDifference(const Ledger& earlier, const Ledger& later) {
    std::string report;
    // Kinds that did not change are skipped and a fall shows as a negative number; the report is
    // empty when nothing changed.
    for (size_t i = 0; i < earlier.held.size(); ++i) {
        const long difference = later.held[i] - earlier.held[i];
        if (!difference) continue;
        if (!report.empty()) report += ", ";
        report += std::to_string(difference) + " " + ResourceNames[i];
    }
    return report;
}

ImportWatch::ImportWatch(const wchar_t* baseName, std::vector<ExtraHook> extra)
    : baseName_(baseName), extra_(std::move(extra)) {}

// A static callback: context is the ImportWatch itself, and base names are compared without regard
// to case.
void ImportWatch::Notified(void* context, LoaderEvent event, const std::wstring& baseName, HMODULE base) {
    auto* watch = static_cast<ImportWatch*>(context);
    if (lstrcmpiW(baseName.c_str(), watch->baseName_.c_str()) != 0) return;
    if (event == LoaderEvent::Loaded) watch->Loaded(base);
    if (event == LoaderEvent::Unloaded) watch->Unloaded(base);
}

void ImportWatch::Loaded(HMODULE base) {
    for (const CountingHook& hook : CountingHooks()) {
        // Counting hooks are patched without naming a DLL; extra hooks name theirs.
        if (void* original = PatchImport(base, nullptr, hook.function, hook.replacement)) hook.keepOriginal(original);
    }
    bool everyExtra = true;
    for (const ExtraHook& hook : extra_) {
        void* original = PatchImport(base, hook.dll, hook.function, hook.replacement);
        if (original) hook.keepOriginal(original);
        // A base is watched only when every extra hook was found there; if any one is missing,
        // Watching is false for that load.
        everyExtra = everyExtra && original;
    }
    watched_ = everyExtra ? base : nullptr;
    bool known = false;
    for (HMODULE seen : bases_) known = known || seen == base;
    // Every base ever loaded is kept once, even after it unloads, unlike watched_.
    if (!known) bases_.push_back(base);
}

void ImportWatch::Unloaded(HMODULE base) {
    // Unloading any other module leaves the watched base as it is.
    if (watched_ == base) watched_ = nullptr;
}

bool ImportWatch::Watching(HMODULE base) const {
    // A null base is never watched, even while watched_ is null.
    return base && watched_ == base;
}

std::vector<HMODULE> ImportWatch::Bases() const {
    return bases_;
}

std::vector<std::wstring> ImportWatch::ClassNames() const {
    // Copied from the set, so the names come out sorted and without repeats.
    return {RegisteredClassNames.begin(), RegisteredClassNames.end()};
}
