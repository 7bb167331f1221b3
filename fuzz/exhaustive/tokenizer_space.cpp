// TokenizeArguments against the reference tokenizer on every text of up to
// eight characters of its significant alphabet: a letter, '/', ':', '"', a
// blank and a space above U+00FF. Then every text of up to four of them
// after long runs that bring it to each limit: an argument, a quoted one
// and a switch ending at argbuf's last positions (8190, 8191) or splitting
// there, the 1024th argument ending there, and the 1025th argument. Each text from the state the one before
// left, so that what a call leaves must not show in the next.
#include "checks/tokenizer_checks.h"
#include "exhaustive/space.h"
#include "fake/fake.h"
#include "support/finding.h"

namespace {

const std::vector<std::u16string> Alphabet = {u"a", u"/", u":", u"\"", u" ", u"\u3000"};

std::u16string Repeat(const std::u16string& piece, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

void Check(const std::u16string& text) {
    FindingContext("the tokenizer's text", text);
    CheckTokenize(text);
}

}  // namespace

int main() {
    fake::ResetHost();
    ResetArgumentList();
    std::printf("tokenizer:\n");
    {
        const Space space("every text of up to 8 characters");
        long count = 0;
        count = EveryText(Alphabet, 8, [&](const std::u16string& text) {
            Check(text);
            if (++count % 4096 == 0) CheckTokenizeNull();
        });
        space.Done(count);
    }
    const struct {
        const char* what;
        std::u16string run;
    } limits[] = {
        {"after an argument of 8189 letters, up to 4", Repeat(u"a", 8189)},
        {"after a quote and 8188 letters, up to 4", u"\"" + Repeat(u"a", 8188)},
        {"after a switch of 8189 characters, up to 4", u"/" + Repeat(u"a", 8188)},
        {"after 1023 arguments, up to 4", Repeat(u"a ", 1023)},
        {"after 1023 arguments and 6143 letters, up to 4", Repeat(u"a ", 1023) + Repeat(u"a", 6143)},
        {"after 1024 arguments, up to 4", Repeat(u"a ", 1024)},
    };
    for (const auto& limit : limits) {
        const Space space(limit.what);
        space.Done(EveryText(Alphabet, 4, [&](const std::u16string& text) { Check(limit.run + text); }));
    }
    return 0;
}
