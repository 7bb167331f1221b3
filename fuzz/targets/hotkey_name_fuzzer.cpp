// ParseHotkeyName, FormatHotkeyName and IsValidHotkey under both
// generations of key table, against the reference's plain scan of the key
// tables, aliases and modifier words: the code of a name, and for each code
// its display name, its result, whether it is a hotkey, and the code its
// display name parses back to (the later of two cells names a code).
#include "keys/keys.h"
#include "reference/keys.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Every name an argument can hold.
constexpr size_t NameLimit = 8192;
// Enough to hold every cell of a key-table row, few enough to run fast.
constexpr size_t CodeLimit = 8;

// The caller's buffer, alone in a heap block of its size.
struct NameBuffer {
    wchar_t text[TextCapacity];
};

void CheckParse(const std::u16string& name, bool current) {
    const HeapText text(name);
    const KeyCode code = ParseHotkeyName(text.get());
    if (code != reference::ParseHotkeyName(name, current)) Finding("a name parsed otherwise than the reference", name);
    ExpectText(TextOf(text.get()), name, "the name parsed changed");
}

void CheckFormat(KeyCode code, bool current) {
    const auto out = std::make_unique<NameBuffer>();
    std::fill(std::begin(out->text), std::end(out->text), L'?');
    const int result = FormatHotkeyName(code, out->text);
    Expect(std::find(std::begin(out->text), std::end(out->text), L'\0') != std::end(out->text),
           "a formatted name without its terminator");
    const reference::HotkeyName expected = reference::FormatHotkeyName(code, current);
    const std::u16string name = TextOf(out->text);
    ExpectText(name, expected.text, "a code formatted otherwise than the reference");
    Expect(result == expected.result, "a code formatted with another result than the reference's");
    Expect((IsValidHotkey(code) == 1) == reference::IsValidHotkey(code, current),
           "a code valid otherwise than the reference says");
    CheckParse(name, current);
}

}  // namespace

// Input: the name to parse, then up to eight codes to format, 32 bits each.
// Each is checked under both generations.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::u16string name = input.Text(NameLimit);
    std::vector<KeyCode> codes;
    while (!input.AtEnd() && codes.size() < CodeLimit) codes.push_back(static_cast<KeyCode>(input.Dword()));

    for (const bool current : {false, true}) {
        UseCurrentKeyTable = current;
        CheckParse(name, current);
        for (const KeyCode code : codes) CheckFormat(code, current);
    }
    return 0;
}
