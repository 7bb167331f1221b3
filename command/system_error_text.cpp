// The system's own words for a Win32 error code, for a failed save.
#include "command/command_texts.h"

void SystemErrorText(int code, wchar_t (&out)[TextCapacity]) {
    if (code == -1) {
        CopyBounded(out, L"Unknown error");
    } else {
        // From the system's messages, on one line, with no inserts expanded.
        constexpr DWORD Flags =
            FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
        static_assert(Flags == 0x12FF);
        if (!FormatMessageW(Flags, nullptr, static_cast<DWORD>(code), 0, out, TextCapacity, nullptr)) {
            CopyBounded(out, L"Error ");
            AppendDecimal(out, code);
        }
    }
    int length = TextLength(out);
    while (length > 0 && IsWhiteSpace(out[length - 1])) out[--length] = 0;
}
