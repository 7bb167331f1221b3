// ParseHotkeyName, FormatHotkeyName and IsValidHotkey under both
// generations of key table, against the reference's reading of the key
// tables, aliases and modifier words: the code of a name, and for each code
// its display name, its result, whether it is a hotkey, and the code its
// display name parses back to (the later of two cells names a code).
#include "checks/hotkey_checks.h"
#include "support/fuzz_input.h"

#include <vector>

namespace {

// Every name an argument can hold.
constexpr size_t NameLimit = 8192;
// Enough to hold every cell of a key-table row, few enough to run fast.
constexpr size_t CodeLimit = 8;

}  // namespace

// Input: the name to parse, then up to eight codes to format, 32 bits each.
// Each is checked under both generations.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::u16string name = input.Text(NameLimit);
    std::vector<int32_t> codes;
    while (!input.AtEnd() && codes.size() < CodeLimit) codes.push_back(static_cast<int32_t>(input.Dword()));

    for (const bool current : {false, true}) {
        CheckParse(name, current);
        for (const int32_t code : codes) CheckFormat(code, current);
    }
    return 0;
}
