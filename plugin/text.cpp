/*
 * Fixed-capacity helpers for NUL-terminated wide buffers, plus two character classifiers. Copying
 * and appending cut the text short rather than write past capacity. Case comparison and
 * upper-casing fold only A-Z and a-z. The classifiers answer units up to U+00FF from fixed ranges
 * and ask GetStringTypeW about higher units, turning U+FFFF away before the call.
 */
#include "plugin/text.h"

#include <windows.h>

namespace {

wchar_t FoldAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

WORD PlatformCharType(wchar_t c) {
    WORD type = 0;
    // A failed query yields 0, so the unit counts as neither space nor letter.
    if (!GetStringTypeW(CT_CTYPE1, &c, 1, &type)) return 0;
    return type;
}

}  // namespace

int TextLength(const wchar_t* text) {
    int n = 0;
    while (text[n]) ++n;
    return n;
}

void CopyText(wchar_t* out, int capacity, const wchar_t* text) {
    // With no room even for the terminator, nothing is written.
    if (capacity <= 0) return;
    int n = 0;
    // Stops one short of capacity to leave room for the NUL: capacity 4 and "hello" give "hel".
    for (; n < capacity - 1 && text[n]; ++n) out[n] = text[n];
    out[n] = 0;
}

void AppendText(wchar_t* out, int capacity, const wchar_t* text) {
    int used = 0;
    while (used < capacity && out[used]) ++used;
    // If no terminator lies within capacity, the buffer is left unchanged; otherwise the copy gets
    // only the room after the existing text.
    if (used < capacity) CopyText(out + used, capacity - used, text);
}

bool EqualsIgnoringCase(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        // Checked after the comparison: when a has ended, the equal fold means b has ended too.
        if (!*a) return true;
    }
}

bool StartsWithIgnoringCase(const wchar_t* text, const wchar_t* prefix) {
    for (; *prefix; ++text, ++prefix) {
        // A text shorter than prefix fails here at its NUL, so text is never read past its end.
        if (FoldAscii(*text) != FoldAscii(*prefix)) return false;
    }
    return true;
}

void UpperCaseInPlace(wchar_t* text) {
    for (; *text; ++text) {
        if (*text >= L'a' && *text <= L'z') *text = static_cast<wchar_t>(*text - (L'a' - L'A'));
    }
}

bool IsWhiteSpace(wchar_t c) {
    if (c <= 0xFF) return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
    // U+FFFF is turned away before the platform is asked.
    if (c == 0xFFFF) return false;
    return (PlatformCharType(c) & C1_SPACE) != 0;
}

bool IsLetter(wchar_t c) {
    if (c <= 0xFF) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
               (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || c >= 0xF8;
    }
    if (c == 0xFFFF) return false;
    return (PlatformCharType(c) & (C1_ALPHA | C1_UPPER | C1_LOWER)) != 0;
}
