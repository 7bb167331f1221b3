#include "support/finding.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Stop() {
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void Finding(const char* what) {
    std::fprintf(stderr, "\nFINDING: %s\n", what);
    Stop();
}

void Finding(const char* what, const std::u16string& text) {
    // The text in ASCII, every other character as \uXXXX.
    std::fprintf(stderr, "\nFINDING: %s: \"", what);
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(c));
        }
    }
    std::fputs("\"\n", stderr);
    Stop();
}
