// The hotkey's clipboard copy and the sound that tells how it went.
#include "copy/clipboard_copy.h"
#include "settings/settings.h"
#include "sounds/sounds.h"

namespace {

// A global memory block, freed at scope end unless released.
using GlobalMemory = Owner<HGLOBAL, GlobalFree>;
// A global memory block kept locked, unlocked at scope end.
using GlobalMemoryLock = Owner<HGLOBAL, GlobalUnlock>;
// The open clipboard, closed at scope end.
using OpenedClipboard = CallOnExit<CloseClipboard>;

// Locks memory and points data at its bytes; the lock owns memory only when
// the lock was taken, and data is then not null.
GlobalMemoryLock LockGlobalMemory(HGLOBAL memory, void*& data) {
    data = GlobalLock(memory);
    return GlobalMemoryLock(data ? memory : nullptr);
}

// Opens the clipboard for a window; the owner is armed only when it opened.
OpenedClipboard OpenClipboardFor(HWND window) {
    return OpenedClipboard(OpenClipboard(window) != FALSE);
}

// Hands a copy of text to the clipboard as CF_UNICODETEXT. The memory
// belongs to the clipboard after a successful SetClipboardData and is freed
// on every other path.
CopyResult PlaceOnClipboard(const wchar_t* text) {
    const int length = TextLength(text);
    GlobalMemory memory(
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t)));
    if (!memory) return CopyNoMemory;
    {
        void* data = nullptr;
        const GlobalMemoryLock lock = LockGlobalMemory(memory.get(), data);
        if (!lock) return CopyNoMemory;
        CopyBounded(static_cast<wchar_t*>(data), length + 1, text);
    }
    // The console window owns the clipboard while it is open; with no
    // console window the null handle is passed on unchanged.
    const OpenedClipboard clipboard = OpenClipboardFor(GetConsoleWindow());
    if (!clipboard) return CopyRefused;
    if (!EmptyClipboard()) return CopyRefused;
    if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return CopyRefused;
    memory.release();
    return CopyDone;
}

}  // namespace

CopyResult CopyTextToClipboard(const wchar_t* text) {
    if (!text) return CopyNoText;
    if (!text[0]) return CopyDone;
    const CopyResult result = PlaceOnClipboard(text);
    if (result == CopyDone) {
        PlaySoundCode(PluginSettings.successSound, PluginSettings.successFile);
    } else {
        PlaySoundCode(PluginSettings.failureSound, PluginSettings.failureFile);
    }
    return result;
}
