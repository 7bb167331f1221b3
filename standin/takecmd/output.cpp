// Standard output and standard error of the stand-in host: formatting with
// the conversions the host offers plug-ins, and capture for the tests.
#define HOST_API
#define STANDIN_API
#include "base/base.h"
#include "standin/takecmd/standin.h"

#include <cstdarg>
#include <string>

namespace {

// Set only by StandinCaptureOutput; while it is true, Emit appends to Captured and writes to no
// handle.
bool Capturing = false;
// Indexed by the Stream values, which are also the numbers StandinCapturedOutput accepts.
std::wstring Captured[3];  // both in order, standard output, standard error
// Never reset in this file; StandinFormatFaults only reads it.
int FormatFaults = 0;

enum Stream { Both = 0, Out = 1, Err = 2 };

// A console gets the UTF-16 text through WriteConsoleW; a redirected handle, where GetConsoleMode
// fails, gets the text converted to UTF-8 and written as bytes.
void Emit(Stream stream, const std::wstring& text) {
    if (Capturing) {
        Captured[Both] += text;
        Captured[stream] += text;
        return;
    }
    const HANDLE handle = GetStdHandle(stream == Err ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // The first call only measures the UTF-8 size; the second fills a buffer of exactly that size.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// %s (wide text), %d, %u and %%, with an optional '-' and width. Anything
// else is copied as it stands and counted as a fault.
std::wstring Format(const wchar_t* format, va_list& args) {
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        // start keeps the '%' so that an unknown conversion can be copied whole, with its flag and
        // width.
        const wchar_t* start = p++;
        const bool left = *p == L'-';
        if (left) ++p;
        size_t width = 0;
        while (*p >= L'0' && *p <= L'9') width = width * 10 + static_cast<size_t>(*p++ - L'0');
        std::wstring piece;
        switch (*p) {
        case L'%': piece = L"%"; break;
        case L's': {
            const wchar_t* text = va_arg(args, const wchar_t*);
            piece = text ? text : L"(null)";
            break;
        }
        case L'd': piece = std::to_wstring(va_arg(args, int)); break;
        case L'u': piece = std::to_wstring(va_arg(args, unsigned)); break;
        default:
            ++FormatFaults;
            // Trace "ab%": p stops on the terminator and steps back to the '%', the append copies
            // "%", and the loop's ++p lands on the terminator again instead of past it.
            if (!*p) --p;
            out.append(start, p + 1);
            continue;
        }
        // Pads with spaces to the width, after the text when '-' is given: "%-5d" with 42 gives
        // "42   " and "%5d" gives "   42"; longer text is never cut.
        if (piece.size() < width) piece.insert(left ? piece.size() : 0, width - piece.size(), L' ');
        out += piece;
    }
    return out;
}

}  // namespace

// Returns the number of wide characters formatted, not the number of bytes written.
int Printf(const wchar_t* format, ...) {
    va_list args{};
    va_start(args, format);
    const std::wstring text = Format(format, args);
    va_end(args);
    Emit(Out, text);
    return static_cast<int>(text.size());
}

int Qprintf(HANDLE handle, const wchar_t* format, ...) {
    va_list args{};
    va_start(args, format);
    const std::wstring text = Format(format, args);
    va_end(args);
    // Only the current standard error handle goes to Err; any other handle, a file's included,
    // lands on standard output.
    Emit(handle == GetStdHandle(STD_ERROR_HANDLE) ? Err : Out, text);
    return static_cast<int>(text.size());
}

int QPuts(const wchar_t* text) {
    Emit(Out, text);
    return 0;
}

int CrLf(void) {
    Emit(Out, L"\r\n");
    return 0;
}

void StandinCaptureOutput(int on) {
    Capturing = on != 0;
    StandinClearCapturedOutput();
}

const wchar_t* StandinCapturedOutput(int stream) {
    return (stream >= 0 && stream <= 2) ? Captured[stream].c_str() : L"";
}

void StandinClearCapturedOutput(void) {
    for (auto& text : Captured) text.clear();
}

int StandinFormatFaults(void) {
    return FormatFaults;
}
