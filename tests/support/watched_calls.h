// Watches the Win32 calls the shipped plug-in makes on the keystroke path:
// while a WatchedCalls object lives, the DLL's imports of the modifier-key
// state, global memory, clipboard, registry and PlaySoundW go through
// counting stand-ins that can also be told to fail.
#pragma once

#include "standin/import_patch/import_patch.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct PlaySoundCall {
    const wchar_t* sound;  // a pointer, or an id in the pointer's place
    HMODULE module;
    DWORD flags;
};

struct CallCounts {
    int keyState = 0;
    std::vector<int> keysQueried;  // virtual keys, in the order asked
    // The keystroke path's calls in order: "alloc", "lock", "unlock",
    // "open", "empty", "set", "close", "free", "sound", "honk".
    std::vector<std::string> events;
    HWND clipboardOwner = nullptr;  // what OpenClipboard was given
    REGSAM openAccess = 0;          // of the last RegOpenKeyExW
    REGSAM createAccess = 0;        // of the last RegCreateKeyExW
    DWORD createOptions = 0xFFFF;
    int keysOpened = 0;  // registry keys opened or created
    int keysClosed = 0;
    int globalAlloc = 0;
    int globalLock = 0;
    int globalUnlock = 0;
    int globalFree = 0;
    int openClipboard = 0;
    int emptyClipboard = 0;
    int setClipboardData = 0;
    int closeClipboard = 0;
    int registry = 0;
    UINT allocFlags = 0;
    SIZE_T allocBytes = 0;
    std::vector<HGLOBAL> allocated;  // blocks GlobalAlloc handed out
    std::vector<HGLOBAL> freed;      // blocks given to GlobalFree
    std::vector<PlaySoundCall> sounds;
};

struct Faults {
    bool globalAlloc = false;
    bool globalLock = false;
    bool openClipboard = false;
    bool emptyClipboard = false;
    bool setClipboardData = false;
};

enum HeldKeys { HoldShift = 1, HoldCtrl = 2, HoldAlt = 4 };

// What the watched GetConsoleWindow answers; OpenClipboard is then called
// for real without a window.
inline const HWND WatchedConsoleWindow = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0xC0DE0));

class WatchedCalls {
public:
    explicit WatchedCalls(HMODULE module);
    ~WatchedCalls();
    WatchedCalls(const WatchedCalls&) = delete;
    WatchedCalls& operator=(const WatchedCalls&) = delete;

    CallCounts& counts();
    Faults& faults();
    // The modifier keys GetAsyncKeyState reports as held (HeldKeys bits).
    void hold(int keys);
    void reset();

private:
    std::vector<std::unique_ptr<ImportHook>> hooks_;
};
