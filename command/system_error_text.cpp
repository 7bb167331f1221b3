#include "command/command.h"
#include "plugin/text.h"

void SystemErrorText(int code, wchar_t* out) {
    if (code == -1) {
        CopyText(out, TextCapacity, L"Unknown error");
    } else {
        // From the system's messages, on one line, with no inserts expanded.
        constexpr DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
        if (!FormatMessageW(flags, nullptr, static_cast<DWORD>(code), 0, out, TextCapacity, nullptr))
            wsprintfW(out, L"Error %d", code);
    }
    int length = TextLength(out);
    while (length > 0 && IsWhiteSpace(out[length - 1])) out[--length] = 0;
}
