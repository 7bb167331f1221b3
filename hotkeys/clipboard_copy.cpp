#include "hotkeys/hotkeys.h"
#include "plugin/owner.h"
#include "plugin/text.h"
#include "settings/settings.h"

namespace {

// Hands a copy of text to the clipboard as CF_UNICODETEXT: 0 done, 1 no
// memory, 2 the clipboard refused. The memory belongs to the clipboard
// after a successful SetClipboardData and is freed on every other path.
int PlaceOnClipboard(const wchar_t* text) {
    const int length = TextLength(text);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t)));
    if (!memory) return 1;
    {
        const GlobalMemoryLock lock(memory.get());
        if (!lock.data()) return 1;
        CopyText(static_cast<wchar_t*>(lock.data()), length + 1, text);
    }
    // The console window owns the clipboard while it is open; with no
    // console window the null handle is passed on unchanged.
    if (!OpenClipboard(GetConsoleWindow())) return 2;
    const OpenedClipboard clipboard;
    if (!EmptyClipboard()) return 2;
    if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return 2;
    memory.release();
    return 0;
}

}  // namespace

int CopyTextToClipboard(const wchar_t* text) {
    if (!text) return -1;
    if (!text[0]) return 0;
    const int result = PlaceOnClipboard(text);
    if (result == 0)
        PlaySoundCode(PluginSettings.successSound, PluginSettings.successFile);
    else
        PlaySoundCode(PluginSettings.failureSound, PluginSettings.failureFile);
    return result;
}
