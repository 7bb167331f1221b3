// The kernel's answers: the standard-error handle, the system's message
// texts, and the character classes of GetStringTypeW, which the plug-in's
// own wrapper (base/platform_characters.cpp) asks.
#include "fake/character_types.h"
#include "fake/fake.h"
#include "support/finding.h"

#include <algorithm>

namespace {

const HANDLE StandardError = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5E));

// Codes from here on have a text of as many characters as their low 16
// bits, the last a blank as in the system's one-line texts: texts that fit
// the plug-in's 1024-character buffer, just fit, or do not.
constexpr DWORD SizedTexts = 0x20000000;

}  // namespace

namespace fake {

std::u16string SystemText(DWORD code) {
    if ((code & ~0xFFFFu) == SizedTexts) {
        std::u16string text(code & 0xFFFF, u'm');
        if (!text.empty()) text.back() = u' ';
        return text;
    }
    switch (code) {
    case 2: return u"The system cannot find the file specified. ";
    case 5: return u"Access is denied. ";
    case 8: return u"Not enough memory resources are available to process this command. ";
    // White space above U+00FF only, and a text ending in U+0085, which the
    // platform calls a space and the plug-in does not.
    case 1450: return u" \t\u3000\u2028 ";
    case 1451: return u"Insufficient system resources exist to complete the requested service.\u0085";
    default: return u"";
    }
}

WORD CharacterType(char16_t unit) {
    const CharacterTypeRun* const end = CharacterTypeRuns + CharacterTypeRunCount;
    const CharacterTypeRun* const run = std::upper_bound(
        CharacterTypeRuns, end, unit, [](char16_t c, const CharacterTypeRun& next) { return c < next.first; });
    return run[-1].type;
}

}  // namespace fake

HANDLE GetStdHandle(DWORD which) {
    if (which != STD_ERROR_HANDLE) Finding("GetStdHandle for a handle other than standard error");
    return StandardError;
}

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, wchar_t* buffer, DWORD size,
                     va_list* arguments) {
    if (flags != (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK) ||
        source || languageId || arguments) {
        Finding("FormatMessageW called other than for a system text on one line");
    }
    const std::u16string text = fake::SystemText(messageId);
    if (text.empty()) return 0;
    // A text that does not fit fails, leaving the buffer filled.
    const size_t n = std::min<size_t>(text.size(), size);
    std::copy_n(text.begin(), n, buffer);
    if (text.size() >= size) return 0;
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

// As Windows: count -1 takes the text to its terminator, which is classed too.
BOOL GetStringTypeW(DWORD infoType, const wchar_t* text, int count, WORD* types) {
    if (infoType != CT_CTYPE1) Finding("GetStringTypeW asked for another type than CT_CTYPE1");
    if (!text || !types || count == 0 || count < -1) return FALSE;
    auto length = static_cast<size_t>(count);
    if (count == -1) {
        length = 0;
        while (text[length]) ++length;
        ++length;
    }
    for (size_t i = 0; i < length; ++i) types[i] = fake::CharacterType(static_cast<char16_t>(text[i]));
    return TRUE;
}
