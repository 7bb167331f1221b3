// LoadSettings against the reference over every combination of its five
// values, each absent or present in one of its classes of type, size and
// content: the three numbers as REG_DWORD of 4 bytes holding each kind of
// value (0, a hotkey of both generations or of the current one only, a
// code in no table, the top of the sound range and one past it, -1),
// as REG_DWORD of 0, 3 and 5 bytes, as REG_SZ and REG_BINARY; the two file
// names as strings with and without a terminator, empty, of no bytes, of
// an odd size, at and around the 1024 characters the plug-in keeps, and of
// other types. Under both generations, with a registry that leaves a
// buffer too small as it was, and with one that fills it.
#include "checks/settings_checks.h"
#include "exhaustive/space.h"
#include "fake/fake.h"
#include "keys/keys.h"
#include "reference/characters.h"
#include "settings/settings_store.h"
#include "support/finding.h"
#include "support/registry_input.h"

#include <cstring>
#include <iterator>

namespace {

// A value's choice: absent (no value), or the one value it holds.
using Choice = std::vector<reference::StoredValue>;

std::string Bytes(uint32_t number, size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i < 4 ? number >> (8 * i) & 0xFF : 0);
    return bytes;
}

std::vector<Choice> Numbers(const char16_t* name, std::initializer_list<uint32_t> contents) {
    std::vector<Choice> choices = {{}};
    for (const uint32_t content : contents) choices.push_back({{name, REG_DWORD, Bytes(content, 4)}});
    for (const size_t size : {0u, 3u, 5u}) choices.push_back({{name, REG_DWORD, Bytes(1, size)}});
    choices.push_back({{name, REG_SZ, Bytes(0x31, 4)}});
    choices.push_back({{name, REG_BINARY, Bytes(1, 4)}});
    return choices;
}

std::vector<Choice> FileNames(const char16_t* name) {
    std::vector<Choice> choices = {{}};
    const std::pair<size_t, bool> strings[] = {{20, true},    {20, false},  {2, true},     {0, false},  {21, false},
                                               {2046, false}, {2048, true}, {2048, false}, {2050, true}};
    for (const auto& [size, terminated] : strings) choices.push_back({{name, REG_SZ, MadePath(size, terminated)}});
    choices.push_back({{name, REG_EXPAND_SZ, MadePath(20, true)}});
    choices.push_back({{name, REG_BINARY, MadePath(20, true)}});
    return choices;
}

using Values = std::vector<Choice>[5];

// The key holding the picked choice of each value, loaded.
void CheckPicked(const Values& values, const std::vector<size_t>& pick, bool fills) {
    fake::ResetRegistry();
    fake::CurrentUser.exists = true;
    fake::CurrentUser.overflowFills = fills;
    std::u16string described;
    for (size_t i = 0; i < pick.size(); ++i) {
        described += reference::Decimal(static_cast<int64_t>(pick[i])) + u" ";
        for (const reference::StoredValue& value : values[i][pick[i]]) fake::CurrentUser.values.push_back(value);
    }
    FindingContext(UseCurrentKeyTable ? "the choices, current tables" : "the choices, legacy tables", described);
    std::memset(&SettingsStore, 0x5A, sizeof SettingsStore);
    CheckLoad(false);
}

// Every combination of the values' choices; how many there were.
long CheckEveryCombination(const Values& values, bool fills) {
    long count = 0;
    std::vector<size_t> pick(std::size(values), 0);
    for (;;) {
        CheckPicked(values, pick, fills);
        ++count;
        size_t place = pick.size();
        while (place > 0 && ++pick[place - 1] == values[place - 1].size()) pick[--place] = 0;
        if (place == 0) return count;
    }
}

}  // namespace

int main() {
    std::printf("the registry load:\n");
    const char16_t* const* names = reference::SettingsValueNames;
    const Values values = {
        Numbers(names[0], {0, 0x1002E, 0x7005E, 0x12345, 0xFFFFFFFF}),
        Numbers(names[1], {0, 1, 30, 31, 0xFFFFFFFF}),
        Numbers(names[2], {0, 29, 30, 31, 0xFFFFFFFF}),
        FileNames(names[3]),
        FileNames(names[4]),
    };
    fake::ResetHost();
    const Space space("every combination of the five values, both generations, both fills");
    long count = 0;
    for (const bool current : {false, true}) {
        UseCurrentKeyTable = current;
        for (const bool fills : {false, true}) count += CheckEveryCombination(values, fills);
    }
    fake::ResetRegistry();
    FindingContext("no key", u"");
    CheckLoad(false);
    space.Done(count + 1);
    return 0;
}
