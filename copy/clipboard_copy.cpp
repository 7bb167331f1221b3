// The hotkey's clipboard copy and the sound that tells how it went.
#include "copy/clipboard_copy.h"
#include "settings/settings.h"
#include "sounds/sounds.h"

namespace {

struct FreeGlobalMemory {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
// A global memory block, freed at scope end unless released.
using GlobalMemory = Owner<HGLOBAL, FreeGlobalMemory>;

// Keeps a global memory block locked for the life of the scope.
class GlobalMemoryLock {
public:
    explicit GlobalMemoryLock(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
    ~GlobalMemoryLock() {
        if (data_) GlobalUnlock(memory_);
    }
    GlobalMemoryLock(const GlobalMemoryLock&) = delete;
    GlobalMemoryLock& operator=(const GlobalMemoryLock&) = delete;

    void* data() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};

// Opens the clipboard for a window and, if that succeeded, closes it at
// scope end.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// Hands a copy of text to the clipboard as CF_UNICODETEXT. The memory
// belongs to the clipboard after a successful SetClipboardData and is freed
// on every other path.
CopyResult PlaceOnClipboard(const wchar_t* text) {
    const int length = TextLength(text);
    GlobalMemory memory(
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t)));
    if (!memory) return CopyNoMemory;
    {
        const GlobalMemoryLock lock(memory.get());
        if (!lock.data()) return CopyNoMemory;
        CopyText(static_cast<wchar_t*>(lock.data()), length + 1, text);
    }
    // The console window owns the clipboard while it is open; with no
    // console window the null handle is passed on unchanged.
    const OpenedClipboard clipboard(GetConsoleWindow());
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
