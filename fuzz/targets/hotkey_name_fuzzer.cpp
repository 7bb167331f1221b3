// ParseHotkeyName and FormatHotkeyName under either generation of key
// table: a name parses to a table cell or 0, ignoring ASCII case; a code
// formats to "None", "(unknown)" or a name that parses back to it.
#include "keys/keys.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <memory>

namespace {

// The caller's buffer, alone in a heap block of its size.
struct NameBuffer {
    wchar_t text[TextCapacity];
};

KeyCode Parse(const std::u16string& name) {
    const HeapText text(name);
    return ParseHotkeyName(text.get());
}

// A "-" ends a modifier word, so a key name with a "-" after its first
// character (the legacy "Num-") cannot be written after modifiers.
bool Expressible(const std::u16string& name) {
    return name.size() < 2 || name.back() != u'-' || name[name.size() - 2] == u'-';
}

void CheckFormat(KeyCode code) {
    const auto out = std::make_unique<NameBuffer>();
    std::fill(std::begin(out->text), std::end(out->text), L'?');
    const int result = FormatHotkeyName(code, out->text);
    const wchar_t* const end = std::find(std::begin(out->text), std::end(out->text), L'\0');
    Expect(end != std::end(out->text), "a formatted name without its terminator");
    const std::u16string name = TextOf(out->text);

    if (code == 0) {
        Expect(result == 0 && name == u"None", "0 not formatted as None");
    } else if (result == -1) {
        Expect(name == u"(unknown)", "result -1 without \"(unknown)\"");
        Expect(!IsValidHotkey(code), "a valid hotkey formatted as unknown");
    } else {
        Expect(result == 0, "a result other than 0 and -1");
        Expect(code > 0 && IsValidHotkey(code), "a name for a code that is no hotkey");
        Expect(name.size() <= 24, "a name longer than Ctrl-Alt-Shift- and nine characters");
        if (Expressible(name) && Parse(name) != code) Finding("a formatted name that does not parse back", name);
    }
}

void CheckParse(const std::u16string& name) {
    const KeyCode code = Parse(name);
    Expect(code >= KeyNotAllowed, "a result below -2");
    Expect(code <= 0 || IsValidHotkey(code), "a positive result that is no hotkey");
    Expect(Parse(UpperAscii(name)) == code && Parse(LowerAscii(name)) == code, "a result that depends on ASCII case");
    if (code > 0) CheckFormat(code);
}

}  // namespace

// Input: a byte whose bit 0 selects the current generation, a 32-bit code
// to format, then the name to parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    UseCurrentKeyTable = (input.Byte() & 1) != 0;
    const auto code = static_cast<KeyCode>(input.Dword());
    const std::u16string name = input.Text();

    CheckFormat(code);
    CheckParse(name);
    return 0;
}
