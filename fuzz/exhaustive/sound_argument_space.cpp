// ParseSoundArgument against the reference on every text of up to five
// symbols: names that are whole sound names or parts of a file name
// ("ok", "!", "?", "*", "wav"), the dot, both path separators; the
// wildcards are names too. Each under every kind of host answer: no true
// name, a file, a folder (not a file), and a file whose true name ends in
// the text and has 1023 or 1024 characters, at the file name's limit.
#include "checks/sound_checks.h"
#include "exhaustive/space.h"
#include "fake/fake.h"
#include "support/finding.h"

namespace {

const std::vector<std::u16string> Symbols = {u"ok", u"!", u"?", u"*", u"wav", u".", u"\\", u"/"};

}  // namespace

int main() {
    std::printf("sound arguments:\n");
    using fake::TrueNameRule;
    const struct {
        const char* what;
        TrueNameRule rule;
        bool isFile;
        size_t length;
    } answers[] = {
        {"every text of up to 5 symbols, no true name", TrueNameRule::Empty, false, 0},
        {"the same, a file", TrueNameRule::Prefixed, true, 0},
        {"the same, a folder", TrueNameRule::Prefixed, false, 0},
        {"the same, a file of a true name of 1023 characters", TrueNameRule::Sized, true, 1023},
        {"the same, a file of a true name of 1024 characters", TrueNameRule::Sized, true, 1024},
    };
    for (const auto& answer : answers) {
        const Space space(answer.what);
        fake::ResetHost();
        fake::Host.trueName = answer.rule;
        fake::Host.isFile = answer.isFile;
        fake::Host.trueNameLength = answer.length;
        space.Done(EveryText(Symbols, 5, [](const std::u16string& text) {
            FindingContext("the sound argument", text);
            fake::Host.trueNameTail = text;
            CheckSoundArgument(text);
        }));
    }
    FindingContext("a null text", u"");
    CheckSoundArgumentNull();
    return 0;
}
