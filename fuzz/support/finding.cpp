#include "support/finding.h"

#include "support/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The text quoted, in ASCII, every other character as \uXXXX; a long text
// by its first 300 characters and its length.
void Print(const std::u16string& text) {
    constexpr size_t Shown = 300;
    std::fputc('"', stderr);
    for (const char16_t c : text.substr(0, Shown)) {
        if (c >= 0x20 && c < 0x7F) {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(c));
        }
    }
    std::fputc('"', stderr);
    if (text.size() > Shown) std::fprintf(stderr, "... (%zu characters)", text.size());
}

// The input an exhaustive check is on, named with its finding.
std::string ContextWhat;
std::u16string ContextText;

[[noreturn]] void Stop() {
    if (!ContextWhat.empty()) {
        std::fprintf(stderr, "  on %s: ", ContextWhat.c_str());
        Print(ContextText);
        std::fputs("\n", stderr);
    }
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void FindingContext(const std::string& what, const std::u16string& text) {
    ContextWhat = what;
    ContextText = text;
}

void Finding(const char* what) {
    std::fprintf(stderr, "\nFINDING: %s\n", what);
    Stop();
}

void Finding(const char* what, const std::u16string& text) {
    std::fprintf(stderr, "\nFINDING: %s: ", what);
    Print(text);
    std::fputs("\n", stderr);
    Stop();
}

void ExpectText(const std::u16string& found, const std::u16string& expected, const char* what) {
    if (SameUnits(found, expected)) return;
    std::fprintf(stderr, "\nFINDING: %s\n  found:    ", what);
    Print(found);
    std::fputs("\n  expected: ", stderr);
    Print(expected);
    std::fputs("\n", stderr);
    Stop();
}
