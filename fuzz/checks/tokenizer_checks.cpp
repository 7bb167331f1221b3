#include "checks/tokenizer_checks.h"

#include "command/arguments.h"
#include "fake/fake.h"
#include "reference/texts.h"
#include "reference/tokenizer.h"
#include "support/fake_world.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// The bytes of ArgList up to the end of argbuf. argbuf is ArgList's last
// member, but the record's alignment leaves a few bytes after it that
// AddressSanitizer counts as ArgList's: poisoned, they make a write just
// past argbuf an overflow like any other.
constexpr size_t ArgListBytes = offsetof(ArgumentList, argbuf) + sizeof ArgumentList::argbuf;
static_assert(ArgListBytes <= sizeof(ArgumentList));

// argbuf as it must be, kept from call to call so that checking every
// character of it takes no allocation.
std::u16string& ExpectedBuffer() {
    static std::u16string buffer(MAX_ARG_LEN, u'\0');
    return buffer;
}

bool SameAsExpected() {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return std::memcmp(ArgList.argbuf, ExpectedBuffer().data(), sizeof ArgList.argbuf) == 0;
}

}  // namespace

void ResetArgumentList() {
    std::memset(&ArgList, 0, ArgListBytes);
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(&ArgList) + ArgListBytes, sizeof(ArgumentList) - ArgListBytes);
}

void CheckTokenize(const std::u16string& given) {
    const HeapText text(given);
    std::u16string& expectedBuffer = ExpectedBuffer();
    std::memcpy(expectedBuffer.data(), ArgList.argbuf, sizeof ArgList.argbuf);
    fake::Written = fake::HostRecord{};
    const int result = TokenizeArguments(text.get());
    const reference::Tokens expected = reference::Tokenize(given);

    if (!std::equal(given.begin(), given.end(), text.get())) Finding("the argument text changed", given);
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
    reference::UpdateArgumentBuffer(expectedBuffer, expected);
    if (!SameAsExpected()) {
        ExpectText(TextOf(ArgList.argbuf, MAX_ARG_LEN), expectedBuffer,
                   "argbuf holds otherwise than the reference's arguments");
    }
}

void CheckTokenizeNull() {
    const auto before = std::make_unique<char[]>(ArgListBytes);
    std::memcpy(before.get(), &ArgList, ArgListBytes);
    fake::Written = fake::HostRecord{};
    Expect(TokenizeArguments(nullptr) == -1, "a null text not refused");
    Expect(std::memcmp(before.get(), &ArgList, ArgListBytes) == 0, "a null text changed ArgList");
    Expect(fake::Written.errors.empty(), "a message for a null text");
}
