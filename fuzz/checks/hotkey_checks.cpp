/*
 * Holds the plug-in's hotkey parser, formatter and validity test against the reference model,
 * putting the chosen generation in force through UseCurrentKeyTable before each call. CheckFormat
 * hands the display name it got to CheckParse, so every formatted name is also parsed again and
 * checked.
 */
#include "checks/hotkey_checks.h"

#include "keys/keys.h"
#include "reference/keys.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <memory>

namespace {

// The caller's buffer, alone in a heap block of its size.
struct NameBuffer {
    wchar_t text[TextCapacity];
};

}  // namespace

void CheckParse(const std::u16string& name, bool current) {
    UseCurrentKeyTable = current;
    const HeapText text(name);
    const KeyCode code = ParseHotkeyName(text.get());
    if (code != reference::ParseHotkeyName(name, current)) Finding("a name parsed otherwise than the reference", name);
    // ParseHotkeyName must read the name without writing to it.
    ExpectText(TextOf(text.get()), name, "the name parsed changed");
}

void CheckFormat(int32_t code, bool current) {
    UseCurrentKeyTable = current;
    const auto out = std::make_unique<NameBuffer>();
    // The '?' fill is not a NUL, so the terminator check below passes only if FormatHotkeyName
    // wrote one somewhere in the buffer.
    std::fill(std::begin(out->text), std::end(out->text), L'?');
    const int result = FormatHotkeyName(code, out->text);
    Expect(std::find(std::begin(out->text), std::end(out->text), L'\0') != std::end(out->text),
           "a formatted name without its terminator");
    const reference::HotkeyName expected = reference::FormatHotkeyName(code, current);
    const std::u16string name = TextOf(out->text);
    ExpectText(name, expected.text, "a code formatted otherwise than the reference");
    Expect(result == expected.result, "a code formatted with another result than the reference's");
    // Only a result of exactly 1 counts as valid here, so any other nonzero value disagrees with a
    // true reference.
    Expect((IsValidHotkey(code) == 1) == reference::IsValidHotkey(code, current),
           "a code valid otherwise than the reference says");
    CheckParse(name, current);
}
