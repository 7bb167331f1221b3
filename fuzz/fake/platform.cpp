// The kernel's answers: the standard-error handle, the system's message
// texts, and the character classes above U+00FF.
#include "base/base.h"
#include "fake/fake.h"
#include "support/finding.h"

#include <algorithm>

namespace {

const HANDLE StandardError = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5E));

// A message of exactly length characters, ending in a blank as the system's
// one-line texts do.
std::u16string MessageOfLength(size_t length) {
    std::u16string text(length, u'm');
    if (length) text.back() = u' ';
    return text;
}

// The system's text for the codes the fakes fail with: ordinary ones,
// one of white space only, and ones that just fit or just overflow the
// 1024-character buffer. Other codes have no text.
std::u16string SystemText(DWORD code) {
    switch (code) {
        case 2: return u"The system cannot find the file specified. ";
        case 5: return u"Access is denied. ";
        case 8: return u"Not enough memory resources are available to process this command. ";
        case 1450: return u" \t\u3000\u2028 ";
        case 1021: return MessageOfLength(1023);
        case 1022: return MessageOfLength(1024);
        default: return u"";
    }
}

}  // namespace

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
    const std::u16string text = SystemText(messageId);
    if (text.empty()) return 0;
    // A text that does not fit fails, leaving the buffer filled.
    const size_t n = std::min<size_t>(text.size(), size);
    std::copy_n(text.begin(), n, buffer);
    if (text.size() >= size) return 0;
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

WORD PlatformCharacterType(wchar_t c) {
    if (c <= 0xFF) Finding("the platform asked about a character of U+0000-U+00FF");
    if (c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000) {
        return C1_SPACE | C1_BLANK;
    }
    if (c == 0x2028 || c == 0x2029) return C1_SPACE;
    if (c >= 0x0100 && c <= 0x017F) return C1_ALPHA | ((c & 1) ? C1_LOWER : C1_UPPER);
    if (c >= 0x4E00 && c <= 0x9FFF) return C1_ALPHA;
    return 0;
}
