// Checks the sound a user names for /C: or /E:: a name of the sound table, or
// an existing .WAV file as the host resolves it.
#include "sounds/sound_table.h"

#include <algorithm>
#include <iterator>

namespace {

// QueryTrueName is given no capacity and may fill all of it. Static, not on
// the stack: 64 KB is too much for the host's thread, and every call comes
// on that one thread.
wchar_t TrueName[TrueNameCapacity];

bool Contains(const wchar_t* text, wchar_t c) {
    for (; *text; ++text) {
        if (*text == c) return true;
    }
    return false;
}

// An error that quotes the user's own text, upper-cased in place first.
SoundCode RefuseText(const wchar_t* format, wchar_t* text) {
    ReportArgument(format, text);
    return -1;
}

// An error that quotes the true name exactly as the host gave it.
SoundCode RefuseTrueName(const wchar_t* format) {
    ReportQuoted(format, TrueName);
    return -1;
}

// The path's last component, after the last \ or /, has its first dot
// starting ".wav" at its very end: so it holds exactly one dot.
bool HasWavExtension(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'\\' || *p == L'/') name = p + 1;
    }
    const wchar_t* dot = name;
    while (*dot && *dot != L'.') ++dot;
    return *dot && EqualsIgnoringCase(dot, L".wav");
}

}  // namespace

SoundCode ParseSoundArgument(wchar_t* text, wchar_t (&fileName)[TextCapacity]) {
    if (!text) return -1;
    fileName[0] = 0;

    if (!text[0]) {
        ReportError(L"Missing sound name or filename\r\n");
        return -1;
    }
    const SoundCode named = FindSoundCode(text);
    if (named >= 0) return named;
    // Only a text with a dot can be a file name; "*" and "?" alone were names.
    if (!Contains(text, L'.')) return RefuseText(L"Unknown sound: \"%s\"\r\n", text);
    if (Contains(text, L'*') || Contains(text, L'?')) {
        return RefuseText(L"Wildcards not allowed: \"%s\"\r\n", text);
    }

    // The host writes into a zero-filled buffer; only a file name needs it.
    std::fill(std::begin(TrueName), std::end(TrueName), L'\0');
    QueryTrueName(text, TrueName);
    // The host must leave a terminator; a host that did not cannot make us
    // read past the buffer.
    TrueName[TrueNameCapacity - 1] = 0;
    if (!TrueName[0]) return RefuseText(L"Invalid filename: \"%s\"\r\n", text);
    if (!QueryIsFile(TrueName)) return RefuseTrueName(L"File not found: \"%s\"\r\n");
    if (TextLength(TrueName) >= TextCapacity) {
        return RefuseTrueName(L"Filename too long (1023 characters max) : \"%s\"\r\n");
    }
    if (!HasWavExtension(TrueName)) return RefuseTrueName(L"Only .WAV files are supported: \"%s\"\r\n");

    CopyBounded(fileName, TrueName);
    return SoundFile;
}
