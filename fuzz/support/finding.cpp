#include "support/finding.h"

#include "support/fuzz_input.h"

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The text quoted, in ASCII, every other character as \uXXXX; a long text
// by its first 160 characters and its length.
void Print(const std::u16string& text) {
    constexpr size_t Shown = 160;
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

void PrintContext() {
    if (ContextWhat.empty()) return;
    std::fprintf(stderr, "  on %s: ", ContextWhat.c_str());
    Print(ContextText);
    std::fputs("\n", stderr);
}

[[noreturn]] void Stop() {
    PrintContext();
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void FindingContext(const std::string& what, const std::u16string& text) {
    // A sanitizer's report ends the program without Stop: it names the input too.
    if (ContextWhat.empty()) __sanitizer_set_death_callback(&PrintContext);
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

// Two texts that differ are shown from a little before their first
// difference, where that lies past the start.
void ExpectText(const std::u16string& found, const std::u16string& expected, const char* what) {
    if (SameUnits(found, expected)) return;
    size_t first = 0;
    while (first < found.size() && first < expected.size() && found[first] == expected[first]) ++first;
    constexpr size_t Before = 20;
    const size_t from = first > Before ? first - Before : 0;
    std::fprintf(stderr, "\nFINDING: %s\n", what);
    if (from > 0) std::fprintf(stderr, "  (from character %zu; they differ at %zu)\n", from, first);
    std::fputs("  found:    ", stderr);
    Print(found.substr(std::min(from, found.size())));
    std::fputs("\n  expected: ", stderr);
    Print(expected.substr(std::min(from, expected.size())));
    std::fputs("\n", stderr);
    Stop();
}
