// TokenizeArguments on any text: after every call ArgList keeps its rules,
// every character but quotes and white space is kept in order, and an
// overflow is reported exactly once, with the position it happened at.
#include "command/command.h"
#include "fake/fake.h"
#include "support/expected_errors.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>

namespace {

bool IsQuote(wchar_t c) {
    return c == L'"';
}

void CheckOverflowReport(int result) {
    const std::u16string& errors = fake::Written.errors;
    if (result >= 0) {
        Expect(errors.empty(), "an error message without an overflow");
        return;
    }
    Expect(IsOverflowReport(errors), "an overflow that is not reported once, at 8191 or 8192");
    Expect(ArgList.argc == 0, "arguments left after an overflow");
}

// Arguments lie back to back in argbuf from its start, each ended by NUL
// and followed only by NUL up to the next; none holds a quote or ends in
// white space; entries past argc are empty.
void CheckArgumentList(int result, bool quoted) {
    Expect(ArgList.argc == result && result <= MAX_ARGS, "argc is not the result");
    ptrdiff_t next = 0;
    for (int k = 0; k < ArgList.argc; ++k) {
        const wchar_t* const argument = ArgList.argv[k];
        const int length = ArgList.arglen[k];
        Expect(argument != nullptr, "a null argument below argc");
        const ptrdiff_t start = argument - ArgList.argbuf;
        Expect(start >= 0 && start < MAX_ARG_LEN, "an argument outside argbuf");
        Expect(start >= next, "an argument overlapping the one before");
        Expect(k > 0 || start == 0, "the first argument not at the start of argbuf");
        Expect(length >= 0 && start + length <= MAX_ARG_LEN - 1, "an argument whose terminator lies past argbuf");
        Expect(std::all_of(static_cast<const wchar_t*>(ArgList.argbuf) + next, argument, [](wchar_t c) { return c == 0; }),
               "characters left between two arguments");
        Expect(argument[length] == 0, "an argument not terminated at its length");
        Expect(std::none_of(argument, argument + length, [](wchar_t c) { return c == 0 || IsQuote(c); }),
               "a NUL or a quote inside an argument");
        Expect(length == 0 || !IsWhiteSpace(argument[length - 1]), "an argument ending in white space");
        Expect(quoted || (length > 0 && std::none_of(argument, argument + length, IsWhiteSpace)),
               "white space in an argument of a text without quotes");
        next = start + length + 1;
    }
    for (int k = ArgList.argc; k < MAX_ARGS; ++k) {
        Expect(ArgList.argv[k] == nullptr && ArgList.arglen[k] == 0, "an entry past argc that is not empty");
    }
}

// The characters of text other than quotes and white space, in order.
std::u16string Kept(const wchar_t* text, size_t length) {
    std::u16string kept;
    for (size_t i = 0; i < length; ++i) {
        if (!IsQuote(text[i]) && !IsWhiteSpace(text[i])) kept += static_cast<char16_t>(text[i]);
    }
    return kept;
}

// All of them are in the arguments, in order, unless more than MAX_ARGS
// arguments dropped the rest.
void CheckNothingLost(const HeapText& text) {
    std::u16string stored;
    for (int k = 0; k < ArgList.argc; ++k) stored += Kept(ArgList.argv[k], static_cast<size_t>(ArgList.arglen[k]));
    const std::u16string given = Kept(text.get(), text.length());
    if (ArgList.argc < MAX_ARGS) {
        Expect(stored == given, "a character lost, added or moved");
    } else {
        Expect(given.rfind(stored, 0) == 0, "a character lost, added or moved before the last argument");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const HeapText text(input.Text());
    fake::ResetHost();

    const int result = TokenizeArguments(text.get());
    CheckOverflowReport(result);
    if (result < 0) return 0;
    const bool quoted = std::any_of(text.get(), text.get() + text.length(), IsQuote);
    CheckArgumentList(result, quoted);
    CheckNothingLost(text);
    return 0;
}
