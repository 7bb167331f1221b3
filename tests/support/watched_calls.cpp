#include "tests/support/watched_calls.h"

#include <mmsystem.h>

namespace {

CallCounts Counts;
Faults Injected;
int Held = 0;

decltype(&GlobalAlloc) RealGlobalAlloc;
decltype(&GlobalLock) RealGlobalLock;
decltype(&GlobalUnlock) RealGlobalUnlock;
decltype(&GlobalFree) RealGlobalFree;
decltype(&OpenClipboard) RealOpenClipboard;
decltype(&EmptyClipboard) RealEmptyClipboard;
decltype(&SetClipboardData) RealSetClipboardData;
decltype(&CloseClipboard) RealCloseClipboard;
decltype(&RegOpenKeyExW) RealRegOpenKeyEx;
decltype(&RegQueryValueExW) RealRegQueryValueEx;
decltype(&RegCreateKeyExW) RealRegCreateKeyEx;
decltype(&RegSetValueExW) RealRegSetValueEx;
decltype(&RegCloseKey) RealRegCloseKey;
// The real honk of TakeCmd.dll, filled in when its hook is installed.
void (*RealHonk)();

SHORT WINAPI WatchKeyState(int key) {
    ++Counts.keyState;
    Counts.keysQueried.push_back(key);
    // Shift, Ctrl and Alt map to their HeldKeys bit; any other key maps to 0 and so always reads
    // as not held. With Held = HoldCtrl, VK_CONTROL gives 0x8000 and VK_SHIFT gives 0x0001.
    const int bit = key == VK_SHIFT ? HoldShift : key == VK_CONTROL ? HoldCtrl : key == VK_MENU ? HoldAlt : 0;
    // A key not held now still sets the low bit when it was pressed since
    // the last query: only bit 15 says that a key is held.
    return static_cast<SHORT>((Held & bit) ? 0x8000 : 0x0001);
}

HGLOBAL WINAPI WatchGlobalAlloc(UINT flags, SIZE_T bytes) {
    ++Counts.globalAlloc;
    Counts.events.emplace_back("alloc");
    Counts.allocFlags = flags;
    Counts.allocBytes = bytes;
    // An injected failure is counted and logged like a real call but allocates nothing, so
    // allocated lists only blocks the system handed out.
    if (Injected.globalAlloc) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const HGLOBAL memory = RealGlobalAlloc(flags, bytes);
    Counts.allocated.push_back(memory);
    return memory;
}

LPVOID WINAPI WatchGlobalLock(HGLOBAL memory) {
    ++Counts.globalLock;
    Counts.events.emplace_back("lock");
    return Injected.globalLock ? nullptr : RealGlobalLock(memory);
}

BOOL WINAPI WatchGlobalUnlock(HGLOBAL memory) {
    ++Counts.globalUnlock;
    Counts.events.emplace_back("unlock");
    return RealGlobalUnlock(memory);
}

HGLOBAL WINAPI WatchGlobalFree(HGLOBAL memory) {
    ++Counts.globalFree;
    Counts.events.emplace_back("free");
    Counts.freed.push_back(memory);
    return RealGlobalFree(memory);
}

BOOL WINAPI WatchOpenClipboard(HWND owner) {
    ++Counts.openClipboard;
    Counts.events.emplace_back("open");
    Counts.clipboardOwner = owner;
    // The owner is recorded before a failure is injected, so clipboardOwner is set even when the
    // open is refused.
    if (Injected.openClipboard) return FALSE;
    // The made-up console window is no real window, so it is swapped for nullptr before the real
    // OpenClipboard sees it; any other owner is passed on as given.
    return RealOpenClipboard(owner == WatchedConsoleWindow ? nullptr : owner);
}

BOOL WINAPI WatchEmptyClipboard() {
    ++Counts.emptyClipboard;
    Counts.events.emplace_back("empty");
    return Injected.emptyClipboard ? FALSE : RealEmptyClipboard();
}

HANDLE WINAPI WatchSetClipboardData(UINT format, HANDLE memory) {
    ++Counts.setClipboardData;
    Counts.events.emplace_back("set");
    return Injected.setClipboardData ? nullptr : RealSetClipboardData(format, memory);
}

BOOL WINAPI WatchCloseClipboard() {
    ++Counts.closeClipboard;
    Counts.events.emplace_back("close");
    // CloseClipboard has no fault switch and always reaches the real call.
    return RealCloseClipboard();
}

HWND WINAPI WatchConsoleWindow() {
    return WatchedConsoleWindow;
}

LSTATUS WINAPI WatchRegOpenKeyEx(HKEY root, LPCWSTR path, DWORD options, REGSAM access, PHKEY key) {
    ++Counts.registry;
    Counts.openAccess = access;
    const LSTATUS status = RealRegOpenKeyEx(root, path, options, access, key);
    // Every registry call adds to registry, but only a successful open adds to keysOpened, so it
    // can be set against keysClosed.
    if (status == ERROR_SUCCESS) ++Counts.keysOpened;
    return status;
}

LSTATUS WINAPI WatchRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    ++Counts.registry;
    return RealRegQueryValueEx(key, name, reserved, type, data, size);
}

LSTATUS WINAPI WatchRegCreateKeyEx(HKEY root, LPCWSTR path, DWORD reserved, LPWSTR cls, DWORD options, REGSAM access,
                                   LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) {
    ++Counts.registry;
    Counts.createAccess = access;
    Counts.createOptions = options;
    const LSTATUS status = RealRegCreateKeyEx(root, path, reserved, cls, options, access, security, key, disposition);
    if (status == ERROR_SUCCESS) ++Counts.keysOpened;
    return status;
}

LSTATUS WINAPI WatchRegCloseKey(HKEY key) {
    // Closes are counted whatever their result, unlike opens.
    ++Counts.keysClosed;
    return RealRegCloseKey(key);
}

void WatchHonk() {
    Counts.events.emplace_back("honk");
    RealHonk();
}

LSTATUS WINAPI WatchRegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    ++Counts.registry;
    return RealRegSetValueEx(key, name, reserved, type, data, size);
}

BOOL WINAPI WatchPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    // Only the pointer is stored, not the text it points to; no sound is played and the call is
    // reported as done.
    Counts.sounds.push_back({sound, module, flags});
    Counts.events.emplace_back("sound");
    return TRUE;
}

// Patches module's import of name from dll to replacement. When real is given, it stores there the
// function the import pointed at before, typed as F.
template <typename F>
void Hook(std::vector<std::unique_ptr<ImportHook>>& hooks, HMODULE module, const char* dll, const char* name,
          F replacement, F* real) {
    auto hook = std::make_unique<ImportHook>(module, dll, name, reinterpret_cast<void*>(replacement));
    if (real) *real = hook->originalAs<F>();
    hooks.push_back(std::move(hook));
}

}  // namespace

WatchedCalls::WatchedCalls(HMODULE module) {
    // Resetting before the hooks go in means no call through a new hook sees counts or faults left
    // by an earlier object.
    reset();
    // GetAsyncKeyState's answer comes from Held alone, so no real function is kept. F cannot be
    // deduced from the nullptr, so it is named here; the same holds for GetConsoleWindow and
    // PlaySoundW.
    Hook<decltype(&GetAsyncKeyState)>(hooks_, module, "user32.dll", "GetAsyncKeyState", &WatchKeyState, nullptr);
    Hook(hooks_, module, "kernel32.dll", "GlobalAlloc", &WatchGlobalAlloc, &RealGlobalAlloc);
    Hook(hooks_, module, "kernel32.dll", "GlobalLock", &WatchGlobalLock, &RealGlobalLock);
    Hook(hooks_, module, "kernel32.dll", "GlobalUnlock", &WatchGlobalUnlock, &RealGlobalUnlock);
    Hook(hooks_, module, "kernel32.dll", "GlobalFree", &WatchGlobalFree, &RealGlobalFree);
    Hook(hooks_, module, "user32.dll", "OpenClipboard", &WatchOpenClipboard, &RealOpenClipboard);
    Hook(hooks_, module, "user32.dll", "EmptyClipboard", &WatchEmptyClipboard, &RealEmptyClipboard);
    Hook(hooks_, module, "user32.dll", "SetClipboardData", &WatchSetClipboardData, &RealSetClipboardData);
    Hook(hooks_, module, "user32.dll", "CloseClipboard", &WatchCloseClipboard, &RealCloseClipboard);
    Hook(hooks_, module, "advapi32.dll", "RegOpenKeyExW", &WatchRegOpenKeyEx, &RealRegOpenKeyEx);
    Hook(hooks_, module, "advapi32.dll", "RegQueryValueExW", &WatchRegQueryValueEx, &RealRegQueryValueEx);
    Hook(hooks_, module, "advapi32.dll", "RegCreateKeyExW", &WatchRegCreateKeyEx, &RealRegCreateKeyEx);
    Hook(hooks_, module, "advapi32.dll", "RegSetValueExW", &WatchRegSetValueEx, &RealRegSetValueEx);
    Hook(hooks_, module, "advapi32.dll", "RegCloseKey", &WatchRegCloseKey, &RealRegCloseKey);
    Hook<decltype(&GetConsoleWindow)>(hooks_, module, "kernel32.dll", "GetConsoleWindow", &WatchConsoleWindow, nullptr);
    Hook(hooks_, module, "TakeCmd.dll", "honk", &WatchHonk, &RealHonk);
    Hook<decltype(&PlaySoundW)>(hooks_, module, "winmm.dll", "PlaySoundW", &WatchPlaySound, nullptr);
}

WatchedCalls::~WatchedCalls() {
    // The hooks go first, ending the interception. Counts and faults are not cleared, so a test
    // can still read them after this object is gone.
    hooks_.clear();
    Held = 0;
}

CallCounts& WatchedCalls::counts() {
    return Counts;
}

Faults& WatchedCalls::faults() {
    return Injected;
}

void WatchedCalls::hold(int keys) {
    // Takes effect on the next GetAsyncKeyState call; only the three HeldKeys bits are ever read.
    Held = keys;
}

void WatchedCalls::reset() {
    Counts = CallCounts{};
    Injected = Faults{};
    Held = 0;
}
