/*
 * Reads and fills the clipboard's Unicode text for the tests. Each function opens the clipboard
 * with no owner window and closes it again before returning.
 */
#include "tests/support/clipboard.h"

#include <windows.h>

#include <cstring>

std::optional<std::wstring> ReadClipboardText() {
    if (!OpenClipboard(nullptr)) return std::wstring(L"(busy)");
    std::optional<std::wstring> text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            // GlobalSize can exceed the text, so the scan stops at the block's end or at the first
            // NUL, whichever comes first: a 20-byte block gives at most 10 characters.
            const size_t size = GlobalSize(data) / sizeof(wchar_t);
            size_t length = 0;
            while (length < size && locked[length]) ++length;
            text = std::wstring(locked, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the block belongs to the system, so it is freed here only
        // on failure.
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}
