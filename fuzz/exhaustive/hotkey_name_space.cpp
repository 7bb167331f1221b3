// ParseHotkeyName against the reference under both generations, at two
// levels. Characters: every text of up to eight of the letters of the
// short modifier words (a, alt, c, ctl, s), one of them in upper case, and
// '-'. Words: every sequence of up to three modifier words, each in every
// ASCII case, in every order, before every key name and alias of both
// generations; and every name alone in every case. Then FormatHotkeyName
// and IsValidHotkey on every code of both tables, each with every modifier
// bit and one either side.
#include "checks/hotkey_checks.h"
#include "exhaustive/space.h"
#include "reference/keys.h"
#include "support/finding.h"

#include <set>

namespace {

const std::vector<std::u16string> Characters = {u"a", u"l", u"t", u"c", u"s", u"-", u"C"};
const std::u16string ModifierWords[] = {u"s", u"shift", u"c", u"ctl", u"ctrl", u"control", u"a", u"alt"};

std::u16string Upper(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

std::u16string Lower(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

// A word as written, in lower case, in upper case, and capitalized.
std::set<std::u16string> Cases(const std::u16string& word) {
    std::u16string capitalized = Lower(word);
    if (!capitalized.empty()) capitalized[0] = Upper(capitalized.substr(0, 1))[0];
    return {word, Lower(word), Upper(word), capitalized};
}

void Check(const std::u16string& name) {
    FindingContext("the hotkey name", name);
    CheckParse(name, false);
    CheckParse(name, true);
}

}  // namespace

int main() {
    std::printf("hotkey names:\n");
    {
        const Space space("every text of up to 8 characters");
        space.Done(EveryText(Characters, 8, Check));
    }

    std::set<std::u16string> names;
    for (const bool current : {false, true}) {
        const reference::KeyTable& table = reference::KeyTableOf(current);
        names.insert(table.names.begin(), table.names.end());
        for (const auto& [alias, target] : table.aliases) names.insert(alias);
    }
    std::vector<std::u16string> spellings;
    for (const std::u16string& word : ModifierWords) {
        for (const std::u16string& spelling : Cases(word)) spellings.push_back(spelling + u"-");
    }
    {
        const Space space("every name in every case");
        long count = 0;
        for (const std::u16string& name : names) {
            for (const std::u16string& spelling : Cases(name)) {
                Check(spelling);
                ++count;
            }
        }
        space.Done(count);
    }
    {
        const Space space("every name after up to 3 modifier words in every case");
        long count = 0;
        for (const std::u16string& name : names) {
            count += EveryText(spellings, 3, [&](const std::u16string& modifiers) { Check(modifiers + name); });
        }
        space.Done(count);
    }
    {
        const Space space("every code of both tables, its modifier bits, one either side");
        std::set<int32_t> codes = {0, -1, -2, INT32_MIN, INT32_MAX};
        for (const bool current : {false, true}) {
            for (const int32_t code : reference::HotkeyCodes(current)) {
                for (const int32_t bits : {0, 0x20000, 0x40000, 0x60000}) {
                    for (const int32_t step : {-1, 0, 1}) codes.insert((code | bits) + step);
                }
            }
        }
        FindingContext("codes", u"");
        for (const int32_t code : codes) {
            CheckFormat(code, false);
            CheckFormat(code, true);
        }
        space.Done(static_cast<long>(codes.size()));
    }
    return 0;
}
