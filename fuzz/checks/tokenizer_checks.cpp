#include "checks/tokenizer_checks.h"

#include "command/arguments.h"
#include "fake/fake.h"
#include "reference/texts.h"
#include "reference/tokenizer.h"
#include "support/fake_world.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// The bytes of ArgList up to the end of argbuf: the guarded tail after it
// (support/argument_list_tail.cpp) is never touched.
constexpr size_t ArgListBytes = offsetof(ArgumentList, argbuf) + sizeof ArgumentList::argbuf;

std::u16string ArgumentBuffer() {
    return TextOf(ArgList.argbuf, MAX_ARG_LEN);
}

}  // namespace

void ResetArgumentList() {
    std::memset(&ArgList, 0, ArgListBytes);
}

void CheckTokenize(const std::u16string& given) {
    const HeapText text(given);
    const std::u16string before = ArgumentBuffer();
    fake::Written = fake::HostRecord{};
    const int result = TokenizeArguments(text.get());
    const reference::Tokens expected = reference::Tokenize(given);

    ExpectText(TextOf(text.get()), given, "the argument text changed");
    if (result != expected.result) Finding("another number of arguments than the reference's, for the text", given);
    const std::u16string report = result < 0 ? FakeErrorPrefix() + reference::OverflowReport(expected.overflowAt) : u"";
    ExpectText(fake::Written.errors, report, "another overflow report than the reference's");
    if (result < 0) {
        Expect(ArgList.argc == 0, "arguments left after an overflow");
        return;
    }

    Expect(ArgList.argc == result, "argc is not the result");
    for (int k = 0; k < MAX_ARGS; ++k) {
        const bool used = k < result;
        const auto i = static_cast<size_t>(k);
        const wchar_t* const place = used ? ArgList.argbuf + expected.starts[i] : nullptr;
        const int length = used ? static_cast<int>(expected.arguments[i].size()) : 0;
        if (ArgList.argv[k] != place) Finding("an argument at another place than the reference's", given);
        if (ArgList.arglen[k] != length) Finding("an argument of another length than the reference's", given);
    }
    ExpectText(ArgumentBuffer(), reference::ArgumentBufferAfter(before, expected),
               "argbuf holds otherwise than the reference's arguments");
}

void CheckTokenizeNull() {
    const auto before = std::make_unique<char[]>(ArgListBytes);
    std::memcpy(before.get(), &ArgList, ArgListBytes);
    fake::Written = fake::HostRecord{};
    Expect(TokenizeArguments(nullptr) == -1, "a null text not refused");
    Expect(std::memcmp(before.get(), &ArgList, ArgListBytes) == 0, "a null text changed ArgList");
    Expect(fake::Written.errors.empty(), "a message for a null text");
}
