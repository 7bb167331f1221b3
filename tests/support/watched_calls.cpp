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

SHORT WINAPI WatchKeyState(int key) {
    ++Counts.keyState;
    const int bit = key == VK_SHIFT ? HoldShift : key == VK_CONTROL ? HoldCtrl : key == VK_MENU ? HoldAlt : 0;
    return static_cast<SHORT>((Held & bit) ? 0x8000 : 0);
}

HGLOBAL WINAPI WatchGlobalAlloc(UINT flags, SIZE_T bytes) {
    ++Counts.globalAlloc;
    Counts.allocFlags = flags;
    Counts.allocBytes = bytes;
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
    return Injected.globalLock ? nullptr : RealGlobalLock(memory);
}

BOOL WINAPI WatchGlobalUnlock(HGLOBAL memory) {
    ++Counts.globalUnlock;
    return RealGlobalUnlock(memory);
}

HGLOBAL WINAPI WatchGlobalFree(HGLOBAL memory) {
    ++Counts.globalFree;
    Counts.freed.push_back(memory);
    return RealGlobalFree(memory);
}

BOOL WINAPI WatchOpenClipboard(HWND owner) {
    ++Counts.openClipboard;
    return Injected.openClipboard ? FALSE : RealOpenClipboard(owner);
}

BOOL WINAPI WatchEmptyClipboard() {
    ++Counts.emptyClipboard;
    return Injected.emptyClipboard ? FALSE : RealEmptyClipboard();
}

HANDLE WINAPI WatchSetClipboardData(UINT format, HANDLE memory) {
    ++Counts.setClipboardData;
    return Injected.setClipboardData ? nullptr : RealSetClipboardData(format, memory);
}

BOOL WINAPI WatchCloseClipboard() {
    ++Counts.closeClipboard;
    return RealCloseClipboard();
}

LSTATUS WINAPI WatchRegOpenKeyEx(HKEY root, LPCWSTR path, DWORD options, REGSAM access, PHKEY key) {
    ++Counts.registry;
    return RealRegOpenKeyEx(root, path, options, access, key);
}

LSTATUS WINAPI WatchRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    ++Counts.registry;
    return RealRegQueryValueEx(key, name, reserved, type, data, size);
}

LSTATUS WINAPI WatchRegCreateKeyEx(HKEY root, LPCWSTR path, DWORD reserved, LPWSTR cls, DWORD options, REGSAM access,
                                   LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) {
    ++Counts.registry;
    return RealRegCreateKeyEx(root, path, reserved, cls, options, access, security, key, disposition);
}

LSTATUS WINAPI WatchRegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    ++Counts.registry;
    return RealRegSetValueEx(key, name, reserved, type, data, size);
}

BOOL WINAPI WatchPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    Counts.sounds.push_back({sound, module, flags});
    return TRUE;
}

template <typename F>
void Hook(std::vector<std::unique_ptr<ImportHook>>& hooks, HMODULE module, const char* dll, const char* name,
          F replacement, F* real) {
    auto hook = std::make_unique<ImportHook>(module, dll, name, reinterpret_cast<void*>(replacement));
    if (real) *real = hook->original_as<F>();
    hooks.push_back(std::move(hook));
}

}  // namespace

WatchedCalls::WatchedCalls(HMODULE module) {
    reset();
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
    Hook<decltype(&PlaySoundW)>(hooks_, module, "winmm.dll", "PlaySoundW", &WatchPlaySound, nullptr);
}

WatchedCalls::~WatchedCalls() {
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
    Held = keys;
}

void WatchedCalls::reset() {
    Counts = CallCounts{};
    Injected = Faults{};
    Held = 0;
}
