// TokenizeArguments on two texts in a row, from a zeroed ArgList, against
// the reference tokenizer: the result, every argument's place, length and
// exact text, every character of argbuf, the entries past argc, and the
// overflow report. Then the text helpers the plug-in builds its texts with,
// on the same texts, at and around any capacity, against their references.
#include "base/text.h"
#include "checks/tokenizer_checks.h"
#include "fake/fake.h"
#include "reference/characters.h"
#include "reference/text.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace {

// Long enough for runs of white space around a full argbuf.
constexpr size_t TextLimit = 32768;
// The text helpers' capacities lie below this, and so do the negative ones
// they must treat as none.
constexpr int CapacityLimit = 8200;
// A buffer of capacity characters: used characters, a terminator, then
// characters that are not one; no terminator at all when used reaches
// capacity. Alone in its heap block, so that ASan sees a write past it.
struct Buffer {
    Buffer(int capacity, size_t used) : size(static_cast<size_t>(std::max(capacity, 0))) {
        chars = std::make_unique<wchar_t[]>(size);
        for (size_t i = 0; i < size; ++i) chars[i] = static_cast<wchar_t>(i < used ? u'a' + i % 26 : u'Z');
        if (used < size) chars[used] = 0;
    }
    std::u16string Text() const { return TextOf(chars.get(), size); }

    size_t size;
    std::unique_ptr<wchar_t[]> chars;
};

void CheckTextHelpers(const std::u16string& first, const std::u16string& second, FuzzInput& input) {
    const int capacity = static_cast<int16_t>(input.Word()) % CapacityLimit;
    const size_t used = input.Word();
    const auto value = static_cast<int32_t>(input.Dword());
    const HeapText a(first);
    const HeapText b(second);

    Buffer copy(capacity, used);
    const std::u16string copied = reference::Copied(copy.Text(), first);
    CopyBounded(copy.chars.get(), capacity, a.get());
    ExpectText(copy.Text(), copied, "CopyBounded wrote otherwise than the reference");

    Buffer append(capacity, used);
    const std::u16string appended = reference::Appended(append.Text(), first);
    Expect(HasTerminator(append.chars.get(), capacity) == (used < append.size), "HasTerminator is wrong");
    AppendText(append.chars.get(), capacity, a.get());
    ExpectText(append.Text(), appended, "AppendText wrote otherwise than the reference");

    Buffer decimal(capacity, used);
    const std::u16string withDecimal = reference::Appended(decimal.Text(), reference::Decimal(value));
    AppendDecimal(decimal.chars.get(), capacity, value);
    ExpectText(decimal.Text(), withDecimal, "AppendDecimal wrote otherwise than the reference");

    int32_t read = 0;
    int32_t expected = 0;
    const bool fits = ReadDecimal(a.get(), read);
    if (fits != reference::ReadLong(first, expected) || read != expected) Finding("ReadDecimal read otherwise", first);

    Expect(TextLength(a.get()) == static_cast<int>(first.size()), "TextLength is wrong");
    Expect(TextEquals(a.get(), b.get()) == (first == second), "TextEquals is wrong");
    Expect(EqualsIgnoringCase(a.get(), b.get()) == reference::EqualsFolded(first, second),
           "EqualsIgnoringCase is wrong");
    Expect(StartsWithIgnoringCase(a.get(), b.get()) == reference::StartsFolded(first, second),
           "StartsWithIgnoringCase is wrong");
    UpperCaseInPlace(a.get());
    ExpectText(TextOf(a.get()), reference::UpperAscii(first), "UpperCaseInPlace changed otherwise than a-z to A-Z");
}

}  // namespace

// Input: a flags byte (bit 0: a null text between the two), the two texts,
// then for the text helpers a signed 16-bit capacity (taken modulo 8200), a
// 16-bit count of characters in use before the terminator, and a 32-bit
// value to append in decimal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    fake::ResetHost();
    ResetArgumentList();
    const uint8_t flags = input.Byte();
    const std::u16string first = input.Text(TextLimit);
    const std::u16string second = input.Text(TextLimit);

    CheckTokenize(first);
    if (flags & 1) CheckTokenizeNull();
    CheckTokenize(second);
    CheckTextHelpers(first, second, input);
    return 0;
}
