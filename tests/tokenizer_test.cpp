// The clavonet command's argument tokenizer, run in-process on the checked
// build of the plug-in's code, where out-of-bounds indexing traps.
#include "reference/tokenizer.h"
#include "base/base.h"
#include "command/arguments.h"
#include "reference/characters.h"
#include "reference/texts.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/run_parameters.h"
#include "tests/support/utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// The exact standard-error line expected when a limit case fails with b reported as 8191; the line
// Disagreement builds from the reference must equal it too.
const wchar_t Overflow8191[] = L"Clavonet plugin: Buffer overflow: b = 8191, MAX_ARG_LEN = 8192 \r\n";
const wchar_t Overflow8192[] = L"Clavonet plugin: Buffer overflow: b = 8192, MAX_ARG_LEN = 8192 \r\n";

// ---- Character classes, as the tokenizer defines them ---------------------

// Characters above U+00FF whose class the platform decides.
struct Classified {
    // The UTF-16 unit under test.
    wchar_t c;
    // Whether the plug-in's IsWhiteSpace must answer true for c.
    bool space;
    // Whether the plug-in's IsLetter must answer true for c.
    bool letter;
};
// clang-format off
constexpr Classified WideCharacters[] = {
    {0x0100, false, true },  // A with macron
    {0x03C9, false, true },  // small omega
    {0x0416, false, true },  // Cyrillic capital zhe
    {0x2003, true,  false},  // em space
    {0x3000, true,  false},  // ideographic space
    {0x20AC, false, false},  // euro sign
    {0x2190, false, false},  // leftwards arrow
    {0xFFFF, false, false},  // never either
};
// clang-format on

TEST(CharacterClasses, EveryUnitIsClassedAsTheReferenceClassesIt) {
    // Covers all 65536 code units, surrogates and U+FFFF included. The counter is an int because a
    // char16_t counter would wrap from 0xFFFF to 0 and the loop would never end.
    for (int i = 0; i <= 0xFFFF; ++i) {
        const auto c = static_cast<char16_t>(i);
        // The reference takes char16_t and the plug-in takes wchar_t. The unit is printed in hex
        // so a failure names it.
        EXPECT_EQ(reference::IsWhiteSpace(c), IsWhiteSpace(static_cast<wchar_t>(c))) << "U+" << std::hex << i;
        EXPECT_EQ(reference::IsLetter(c), IsLetter(static_cast<wchar_t>(c))) << "U+" << std::hex << i;
    }
}

// Checks fixed expectations that do not come from the reference. A reference that repeated a wrong
// platform answer would pass the test above but still fail here.
TEST(CharacterClasses, AboveLatin1ThePlatformDecides) {
    for (const Classified& entry : WideCharacters) {
        EXPECT_EQ(entry.space, IsWhiteSpace(entry.c)) << "U+" << std::hex << int(entry.c);
        EXPECT_EQ(entry.letter, IsLetter(entry.c)) << "U+" << std::hex << int(entry.c);
    }
}

// ---- What a call must have left in ArgList --------------------------------

std::string Describe(const char* what, int k) {
    // For example, Describe("argv is null", 3) gives "argv is null (argument 3)".
    return std::string(what) + " (argument " + std::to_string(k) + ")";
}

// The invariants of argument k, which starts at or after expectedStart.
// Empty when all hold.
std::string BrokenArgument(int k, const wchar_t* expectedStart) {
    const wchar_t* const begin = ArgList.argbuf;
    const wchar_t* const arg = ArgList.argv[k];
    const int length = ArgList.arglen[k];
    if (arg == nullptr) return Describe("argv is null", k);
    // Argument 0 must start exactly at argbuf. Each later one may start after the previous
    // terminator, but the gap loop below requires that gap to hold only NULs.
    if (k == 0 ? arg != begin : arg < expectedStart) return Describe("argument starts too early", k);
    // The terminator at arg[length] may sit at position 8191 at the latest. For example, argument
    // 0 of 8191 units ends at 8190 with its NUL at 8191. This check comes before the reads of
    // arg[j] and arg[length], which would otherwise run past argbuf.
    if (length < 0 || (arg - begin) + length > MAX_ARG_LEN - 1) {
        return Describe("argument does not fit below position 8191", k);
    }
    // Starts one past the previous argument's NUL, so nothing left in argbuf by an earlier call
    // can show between arguments.
    for (const wchar_t* gap = expectedStart; gap < arg; ++gap) {
        if (*gap != 0) return Describe("a character between arguments is not NUL", k);
    }
    for (int j = 0; j < length; ++j) {
        // Quotes are removed by the tokenizer and never stored, and an argument never holds a NUL
        // of its own.
        if (arg[j] == 0) return Describe("NUL inside the argument", k);
        if (arg[j] == L'"') return Describe("a double quote in the argument", k);
    }
    if (arg[length] != 0) return Describe("argument not NUL-terminated at arglen", k);
    // Trailing white space is trimmed even inside quotes, so "a  " quoted becomes a. The check
    // uses the reference's classifier, not the plug-in's.
    if (length > 0 && reference::IsWhiteSpace(static_cast<char16_t>(arg[length - 1]))) {
        return Describe("trailing white space", k);
    }
    return "";
}

// The invariants that hold after any call, checked without knowing the
// text: after -1 only argc is defined. Empty when all hold.
std::string BrokenInvariant(int result) {
    // After -1, the contents of argv, arglen and argbuf are left unchecked; only argc must be 0.
    if (result < 0) return ArgList.argc == 0 ? "" : "argc is not 0 after -1";
    if (result > MAX_ARGS) return "result above 1024";
    if (ArgList.argc != result) return "argc differs from the result";
    // Slots past argc must be cleared, so a longer earlier call cannot leave pointers or lengths
    // that look valid.
    for (int k = result; k < MAX_ARGS; ++k) {
        if (ArgList.argv[k] != nullptr) return Describe("argv beyond argc is not null", k);
        if (ArgList.arglen[k] != 0) return Describe("arglen beyond argc is not 0", k);
    }
    const wchar_t* expectedStart = ArgList.argbuf;
    for (int k = 0; k < result; ++k) {
        std::string broken = BrokenArgument(k, expectedStart);
        if (!broken.empty()) return broken;
        // The next argument may start no earlier than one past this argument's terminating NUL.
        expectedStart = ArgList.argv[k] + ArgList.arglen[k] + 1;
    }
    return "";
}

// Compares the whole of ArgList, the result and standard error with what
// the reference tokenizer says the call must leave, argbuf from what it
// held before the call. Empty when they agree.
std::string Disagreement(const reference::Tokens& expected, const std::u16string& before, int result,
                         const std::wstring& err) {
    // The result is checked first, because every comparison below depends on which case the
    // reference chose.
    if (result != expected.result) {
        return "result " + std::to_string(result) + ", expected " + std::to_string(expected.result);
    }
    if (result < 0) {
        // The reference reports where it overflowed. Its prefix and report, widened, must match
        // standard error exactly.
        const std::wstring message = Wide(reference::ErrorPrefix() + reference::OverflowReport(expected.overflowAt));
        return err == message ? "" : "standard error: " + Visible(err) + ", expected " + Visible(message);
    }
    // A call that does not overflow writes nothing to standard error.
    if (!err.empty()) return "unexpected standard error: " + Visible(err);
    // All MAX_ARGS slots are compared. Those below result must point at argbuf plus the
    // reference's start offset; the rest must be null with length 0.
    for (int k = 0; k < MAX_ARGS; ++k) {
        const auto i = static_cast<size_t>(k);
        const wchar_t* const place = k < result ? ArgList.argbuf + expected.starts[i] : nullptr;
        const int length = k < result ? static_cast<int>(expected.arguments[i].size()) : 0;
        if (ArgList.argv[k] != place) return Describe("argument starts at the wrong position", k);
        if (ArgList.arglen[k] != length) return Describe("argument of the wrong length", k);
    }
    // Applies the reference's change to the snapshot taken before the call. Every compared
    // position must then match, including those outside the arguments.
    std::u16string buffer = before;
    reference::UpdateArgumentBuffer(buffer, expected);
    for (size_t at = 0; at < buffer.size(); ++at) {
        if (static_cast<char16_t>(ArgList.argbuf[at]) != buffer[at]) {
            // Shows up to 40 units from the first difference on each side. The min keeps the shown
            // range inside the compared buffer.
            return "argbuf differs from the reference's at position " + std::to_string(at) + ": " +
                   Visible(std::wstring(ArgList.argbuf + at, std::min<size_t>(40, buffer.size() - at))) +
                   ", expected " + Visible(Wide(buffer.substr(at, 40)));
        }
    }
    return "";
}

// The bytes on either side of ArgList's members that are not theirs: the
// padding at the end of ArgList, refilled with a fresh sentinel before each
// call, and the neighbouring globals of this program. Nothing may change
// them.
class Neighbours {
public:
    // The padding runs from just past argbuf's last unit to the end of ArgList, and may be empty.
    // after_ is the first byte past ArgList; before_ starts at ArgList.
    Neighbours()
        : padding_(reinterpret_cast<unsigned char*>(ArgList.argbuf + MAX_ARG_LEN)),
          paddingSize_(sizeof ArgList - static_cast<size_t>(padding_ - reinterpret_cast<unsigned char*>(&ArgList))),
          after_(reinterpret_cast<const unsigned char*>(&ArgList + 1)),
          before_(reinterpret_cast<const unsigned char*>(&ArgList)) {
        MEMORY_BASIC_INFORMATION region{};
        // Finds the memory region holding after_, so the watched span stops at that region's end
        // and never reads beyond it.
        VirtualQuery(after_, &region, sizeof region);
        const auto* const regionEnd = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize;
        afterSize_ = std::min<size_t>(Span, static_cast<size_t>(regionEnd - after_));
        // Does the same for the byte before ArgList. If ArgList starts 100 bytes into its region,
        // beforeSize_ is 100 rather than 256, and before_ then moves back to the first watched
        // byte.
        VirtualQuery(before_ - 1, &region, sizeof region);
        const auto* const regionStart = static_cast<const unsigned char*>(region.BaseAddress);
        beforeSize_ = std::min<size_t>(Span, static_cast<size_t>(before_ - regionStart));
        before_ -= beforeSize_;
    }
    void Remember() {
        // The first call uses 0xA5, the next 0x5A, and so on. A byte written with the previous
        // call's sentinel value still differs from the current one.
        sentinel_ = sentinel_ == 0xA5 ? 0x5A : 0xA5;
        std::memset(padding_, sentinel_, paddingSize_);
        std::memcpy(savedAfter_, after_, afterSize_);
        std::memcpy(savedBefore_, before_, beforeSize_);
    }
    bool Unchanged() const {
        // True only if every padding byte still holds this call's sentinel and both saved spans
        // match byte for byte.
        for (size_t i = 0; i < paddingSize_; ++i) {
            if (padding_[i] != sentinel_) return false;
        }
        return std::memcmp(savedAfter_, after_, afterSize_) == 0 &&
               std::memcmp(savedBefore_, before_, beforeSize_) == 0;
    }

private:
    // At most this many bytes are watched on each side of ArgList.
    static constexpr size_t Span = 256;
    unsigned char* padding_;
    size_t paddingSize_;
    unsigned char sentinel_ = 0;
    const unsigned char* after_;
    const unsigned char* before_;
    size_t afterSize_;
    size_t beforeSize_;
    unsigned char savedAfter_[Span]{};
    unsigned char savedBefore_[Span]{};
};

// Each text is bracketed, so a list "a b" differs from a, b, and an empty argument shows as [].
std::string VisibleList(const std::vector<std::wstring>& texts) {
    std::string list;
    for (const std::wstring& text : texts) {
        list += '[';
        list += Visible(text);
        list += ']';
    }
    return list;
}

// Captures standard error around each call and checks everything the call
// must have left behind.
class TokenizerTest : public HostFixture {
protected:
    // Tokenizes text and returns the first fault found, or an empty string.
    std::string Run(const std::wstring& text, int* result = nullptr) {
        // The reference is run first, on the UTF-16 form of the same text.
        const reference::Tokens expected = reference::Tokenize(Utf16(text));
        // A snapshot of all MAX_ARG_LEN units of argbuf, from which Disagreement rebuilds what the
        // call must leave.
        const std::u16string before(reinterpret_cast<const char16_t*>(ArgList.argbuf), MAX_ARG_LEN);
        // Clears captured output, so Err() holds only this call's standard error.
        ClearOutput();
        // Refills the padding and saves the neighbours just before the call, so only the tokenizer
        // can change them.
        neighbours_.Remember();
        const int got = TokenizeArguments(text.c_str());
        // Returns before storing the result, so *result keeps the caller's value.
        if (!neighbours_.Unchanged()) return "memory beside ArgList was written";
        if (result) *result = got;
        // The invariants are checked first; the comparison with the reference runs only if they
        // hold, so the more basic fault is reported.
        std::string fault = BrokenInvariant(got);
        if (fault.empty()) fault = Disagreement(expected, before, got, Err());
        return fault;
    }

    // Runs each case and compares the result and the argument texts.
    template <typename Case, size_t N> void ExpectSplits(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(Visible(c.text));
            // -2 matches no expected result, so a Run that returns before storing a result fails
            // the check below.
            int result = -2;
            EXPECT_EQ("", Run(c.text, &result));
            EXPECT_EQ(c.result, result);
            EXPECT_EQ(VisibleList(c.arguments), VisibleList(Arguments()));
        }
    }

    // Builds texts from arglen, not from the terminator. After -1, argc is 0, so the list is
    // empty.
    static std::vector<std::wstring> Arguments() {
        std::vector<std::wstring> arguments;
        for (int k = 0; k < ArgList.argc; ++k) {
            arguments.emplace_back(ArgList.argv[k], static_cast<size_t>(ArgList.arglen[k]));
        }
        return arguments;
    }

private:
    // Built once with the fixture; the ArgList neighbours it watches stay in place for the whole
    // test.
    Neighbours neighbours_;
};

// ---- Splitting -------------------------------------------------------------

struct SplitCase {
    const wchar_t* text;
    int result;
    std::vector<std::wstring> arguments;
};

// As these cases show, a '/' inside an argument that began with '/' starts a new argument. The
// exceptions are a quoted '/' and the '//' of "://" after a letter. Quotes are dropped and joined
// to the text around them, and an unclosed quote runs to the end.
TEST_F(TokenizerTest, WorkedExamples) {
    // clang-format off
    const SplitCase cases[] = {
        {L"/C:x/K:y",                   2, {L"/C:x", L"/K:y"}},
        {L"/K:Alt-F1/C:none/E:none",    3, {L"/K:Alt-F1", L"/C:none", L"/E:none"}},
        {L"/d/r/s",                     3, {L"/d", L"/r", L"/s"}},
        {L"/D /R",                      2, {L"/D", L"/R"}},
        {L"/S! /K:F5",                  2, {L"/S!", L"/K:F5"}},
        {L"/C:x://a/b.wav",             1, {L"/C:x://a/b.wav"}},
        {L"/C:x:// /K:y/z",             3, {L"/C:x://", L"/K:y", L"/z"}},
        {L"/a/b:x://c/d",               2, {L"/a", L"/b:x://c/d"}},
        {L"/C:c:/dir/x.wav",            3, {L"/C:c:", L"/dir", L"/x.wav"}},
        {L"/C:c:\\dir\\x.wav",          1, {L"/C:c:\\dir\\x.wav"}},
        {L"/1://b/c",                   3, {L"/1:", L"//b", L"/c"}},
        {L"//x",                        1, {L"//x"}},
        {L"///",                        2, {L"//", L"/"}},
        {L"/ab/",                       2, {L"/ab", L"/"}},
        {L"/K:Ctrl-/",                  2, {L"/K:Ctrl-", L"/"}},
        {L"/K:\"Ctrl-/\"",              1, {L"/K:Ctrl-/"}},
        {L"a/b",                        1, {L"a/b"}},
        {L"\"/C:my file.wav\"",         1, {L"/C:my file.wav"}},
        {L"/E:none /C:\"my file.wav\"", 2, {L"/E:none", L"/C:my file.wav"}},
        {L"/C:\"a b\"/K:y",             2, {L"/C:a b", L"/K:y"}},
        {L"/C:\"a/b\"",                 1, {L"/C:a/b"}},
        {L"/C\"x\"",                    1, {L"/Cx"}},
        {L"a\"b c\"d",                  1, {L"ab cd"}},
        {L"\"/\"C/x",                   2, {L"/C", L"/x"}},
        {L"\"/C:x://a\"/K:b",           1, {L"/C:x://a/K:b"}},
        {L"/C:\"x\"://y/z",             3, {L"/C:x:", L"//y", L"/z"}},
        {L"\"\" x",                     1, {L"x"}},
        {L"\" \"",                      1, {L""}},
        {L"\"/C:x\" \"  \" \"/K:y\"",   3, {L"/C:x", L"", L"/K:y"}},
        {L"\"a  \"",                    1, {L"a"}},
        {L"\"a b",                      1, {L"a b"}},
        {L"/[!*.bak *.tmp]",            2, {L"/[!*.bak", L"*.tmp]"}},
        {L"/K=x",                       1, {L"/K=x"}},
        {L"a,b",                        1, {L"a,b"}},
    };
    // clang-format on
    ExpectSplits(cases);
}

// White space here includes \v, \f, U+00A0 and U+3000, but not U+0085, which stays inside an
// argument. U+00AA and U+00B5 do not count as letters for the URL rule, so those texts split.
TEST_F(TokenizerTest, WhiteSpaceQuotesAndLetters) {
    // clang-format off
    const SplitCase cases[] = {
        {L"",                         0, {}},
        {L"  \t \r\n ",               0, {}},
        {L"\u00A0\u3000",             0, {}},
        {L"  a   b  ",                2, {L"a", L"b"}},
        {L"a \t\r\n b",               2, {L"a", L"b"}},
        {L"a\tb",                     2, {L"a", L"b"}},
        {L"a\rb",                     2, {L"a", L"b"}},
        {L"a\nb",                     2, {L"a", L"b"}},
        {L"a\vb\fc",                  3, {L"a", L"b", L"c"}},
        {L"a\u00A0b",                 2, {L"a", L"b"}},
        {L"a\u3000b",                 2, {L"a", L"b"}},
        {L"a\u0085b",                 1, {L"a\u0085b"}},
        {L"\u0085",                   1, {L"\u0085"}},
        {L"\"  a\"",                  1, {L"  a"}},
        {L"\"a\u00A0\t\"",            1, {L"a"}},
        {L"\"a\u0085\"",              1, {L"a\u0085"}},
        {L"/C:\"x y",                 1, {L"/C:x y"}},
        {L"\"/a /b\"/c",              2, {L"/a /b", L"/c"}},
        // Only a letter before ':' opens a URL, the platform's letters too.
        {L"/C:\u00C0://x/y",          1, {L"/C:\u00C0://x/y"}},
        {L"/C:\u0416://x/y",          1, {L"/C:\u0416://x/y"}},
        {L"/C:\u00AA://x/y",          3, {L"/C:\u00AA:", L"//x", L"/y"}},
        {L"/C:\u00B5://x/y",          3, {L"/C:\u00B5:", L"//x", L"/y"}},
        {L"/C:x:/",                   2, {L"/C:x:", L"/"}},
        // The look-ahead reads the raw text: a quote after ':' is no '/'.
        {L"/C:x:\"/\"/y",             2, {L"/C:x:/", L"/y"}},
        {L"/:://a/b",                 3, {L"/::", L"//a", L"/b"}},
        {L"://x/y",                   1, {L"://x/y"}},
    };
    // clang-format on
    ExpectSplits(cases);
}

// Calls the tokenizer directly rather than through Run, because Run's invariants require argc to
// be 0 after -1, whereas here argc stays 2 from the earlier call. Every byte of ArgList must be
// unchanged, and nothing may be written to either stream.
TEST_F(TokenizerTest, NullTextLeavesTheListAlone) {
    ASSERT_EQ(2, TokenizeArguments(L"/a b"));
    std::vector<unsigned char> before(sizeof ArgList);
    std::memcpy(before.data(), &ArgList, sizeof ArgList);
    EXPECT_EQ(-1, TokenizeArguments(nullptr));
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): every byte, padding too, is left as it was
    EXPECT_EQ(0, std::memcmp(before.data(), &ArgList, sizeof ArgList));
    EXPECT_TEXT_EQ(L"", Both());
}

TEST_F(TokenizerTest, EachCallStartsAfresh) {
    // Run checks that each call clears what the longer call before it left in argv, arglen and
    // between arguments.
    EXPECT_EQ("", Run(L"/a /b /c /d \"/C:x://y\""));
    EXPECT_EQ("", Run(L"\"x"));
    EXPECT_EQ(VisibleList({L"x"}), VisibleList(Arguments()));
    EXPECT_EQ("", Run(L"/ab/"));
    EXPECT_EQ(VisibleList({L"/ab", L"/"}), VisibleList(Arguments()));
    // Nothing found: argbuf begins with a NUL again, whatever it held.
    EXPECT_EQ("", Run(L" \"\" \t"));
    EXPECT_EQ(0, ArgList.argc);
    EXPECT_EQ(L'\0', ArgList.argbuf[0]);
}

// ---- The buffer's limits ---------------------------------------------------

std::wstring Repeat(const wchar_t* piece, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

std::wstring Letters(int count) {
    return std::wstring(static_cast<size_t>(count), L'q');
}

// 1023 one-letter arguments take positions 0 to 2045; an argument of 6145
// characters then ends at position 8190.
std::wstring FullBufferOf1024Arguments() {
    // The 1024th argument's NUL takes position 8191, the last one. No further argument can start
    // inside argbuf.
    return Repeat(L"a ", 1023) + Letters(6145);
}

struct LimitCase {
    // The label shown by SCOPED_TRACE when a case fails.
    const char* name;
    std::wstring text;
    int result;
    // The exact standard error expected; empty when the call must succeed.
    const wchar_t* err;
    std::vector<int> lengths;  // of every argument, when the result is not -1
};

// For example, OnesThen(1023, 3) gives 1023 ones followed by a 3. A last of 0 adds nothing.
std::vector<int> OnesThen(int count, int last) {
    std::vector<int> lengths(static_cast<size_t>(count), 1);
    if (last) lengths.push_back(last);
    return lengths;
}

// Traces by position. 8192 letters would put the 8192nd at 8191, which is reserved for the NUL, so
// b is 8191. With 8191 letters, a blank and q, the q would start at 8192. With 8190 letters, the q
// starts at 8191 and its NUL has no room. Quotes alone store nothing, but a quoted blank makes an
// empty argument that needs a position.
TEST_F(TokenizerTest, BufferAndArgumentLimits) {
    // Past 1024 arguments, further text is dropped without error. A letter that would start at
    // 8192 still reports overflow, as the full-buffer cases show.
    const LimitCase cases[] = {
        {"8191 letters", Letters(8191), 1, L"", {8191}},
        {"8192 letters", Letters(8192), -1, Overflow8191, {}},
        {"8191 letters and a blank", Letters(8191) + L" ", 1, L"", {8191}},
        {"8191 letters, a blank, a letter", Letters(8191) + L" q", -1, Overflow8192, {}},
        {"8190 letters, a blank, a letter", Letters(8190) + L" q", -1, Overflow8191, {}},
        {"8191 letters, a blank, a quoted blank", Letters(8191) + L" \" \"", -1, Overflow8192, {}},
        {"trailing quotes alone store nothing", Letters(8191) + L" \"\"", 1, L"", {8191}},
        {"8190-character switch split", L"/" + Letters(8189) + L"/q", -1, Overflow8191, {}},
        {"8189-character switch split", L"/" + Letters(8188) + L"/", 2, L"", {8189, 1}},
        {"1024 one-letter arguments", Repeat(L"a ", 1024), 1024, L"", OnesThen(1024, 0)},
        {"1025 one-letter arguments", Repeat(L"a ", 1025), 1024, L"", OnesThen(1024, 0)},
        {"1025th argument switch-split", Repeat(L"a ", 1023) + L"/ab/cd", 1024, L"", OnesThen(1023, 3)},
        {"1024 arguments ending at 8190", FullBufferOf1024Arguments(), 1024, L"", OnesThen(1023, 6145)},
        {"then white space only", FullBufferOf1024Arguments() + L" \t ", 1024, L"", OnesThen(1023, 6145)},
        {"then a blank and a letter", FullBufferOf1024Arguments() + L" b", -1, Overflow8192, {}},
        {"then a blank and a quoted blank", FullBufferOf1024Arguments() + L" \" \"", -1, Overflow8192, {}},
        {"1024 arguments ending at 8188, then two more", Repeat(L"a ", 1023) + Letters(6143) + L" b c", 1024, L"",
         OnesThen(1023, 6143)},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -2;
        EXPECT_EQ("", Run(c.text, &result));
        EXPECT_EQ(c.result, result);
        EXPECT_TEXT_EQ(c.err, Err());
        EXPECT_TEXT_EQ(L"", Out());
        // Lengths are compared only for successes; after -1 only argc is defined.
        if (c.result < 0) {
            EXPECT_EQ(0, ArgList.argc);
            continue;
        }
        std::vector<int> lengths;
        for (int k = 0; k < ArgList.argc; ++k) lengths.push_back(ArgList.arglen[k]);
        EXPECT_EQ(c.lengths, lengths);
    }
}

// Inside a batch file, the message names the file and its line in brackets after the prefix. 9000
// letters fail at the same position as 8192.
TEST_F(TokenizerTest, OverflowMessageCarriesTheBatchPosition) {
    EnterBatchFile(L"C:\\setup.btm", L"7");
    // Overflow is detected at the first position that does not fit, however long the text is.
    EXPECT_EQ(-1, TokenizeArguments(Letters(9000).c_str()));
    EXPECT_TEXT_EQ(L"Clavonet plugin: C:\\setup.btm [7]  Buffer overflow: b = 8191, MAX_ARG_LEN = 8192 \r\n", Err());
}

// ---- Generated texts -------------------------------------------------------

struct Symbol {
    // The text appended when this symbol is picked.
    const wchar_t* text;
    // Its relative chance. The weights sum to 88, so 'a' is picked 12 times in 88.
    int weight;
};
// clang-format off
constexpr Symbol Symbols[] = {
    {L"\"",     8}, {L"/",     12}, {L":",      5}, {L"://",   3}, {L"x://",  2}, {L"/K:",    3},
    {L"a",     12}, {L"Z",      4}, {L"7",      4}, {L"\u00C0", 1}, {L"\u0416", 1}, {L"\u00AA", 1},
    {L" ",     12}, {L"  ",     3}, {L"\t",     1}, {L"\r",     1}, {L"\n",     1}, {L"\u00A0", 2},
    {L"\u0085", 2}, {L"\u3000", 2}, {L"\u2003", 1}, {L"\u2190", 1}, {L"\uFFFF", 1}, {L"!",      1},
    {L"=",      1}, {L"\\",     1}, {L",",      1}, {L"[",      1},
};
// clang-format on
constexpr const wchar_t* Separators[] = {L" ", L"  ", L"\t", L"\u00A0", L"\u3000", L"\r\n"};
// Pieces whose argument counts Many adds up with the reference; "/a/b" makes two arguments and a
// quoted blank makes an empty one.
constexpr const wchar_t* ShortArguments[] = {L"a", L"/b", L"/a/b", L"\" \"", L"ab", L"\"/c d\"", L"x://y/z"};

class TextGenerator {
public:
    // totalWeight_ must be summed before the first call to Mixed, which picks from it.
    explicit TextGenerator(uint64_t seed) : random_(seed) {
        for (const Symbol& symbol : Symbols) totalWeight_ += symbol.weight;
    }

    // Of 100 picks, 88 give a short mix and 4 each give the other three shapes. The shape is
    // passed out for the failure message.
    std::wstring Next(const char** shape) {
        const int pick = Below(100);
        if (pick < 88) {
            *shape = "short";
            return Mixed(Below(25));
        }
        if (pick < 92) {
            *shape = "long run";
            // Runs of 8170 to 8199 letters, with a few symbols around them, straddle position
            // 8191. Some fit and some overflow.
            return Mixed(Below(4)) + LetterRun(8170 + Below(30)) + Mixed(Below(6));
        }
        if (pick < 96) {
            *shape = "many arguments";
            return Many();
        }
        *shape = "words to the limit";
        return Words();
    }

private:
    // Returns a value from 0 to n-1; n must be positive.
    int Below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

    std::wstring Mixed(int symbols) {
        std::wstring text;
        for (int i = 0; i < symbols; ++i) {
            int pick = Below(totalWeight_);
            const Symbol* symbol = Symbols;
            while (pick >= symbol->weight) pick -= (symbol++)->weight;
            text += symbol->text;
        }
        return text;
    }

    // A run of letters, perhaps a switch, perhaps quoted or ending in blanks.
    std::wstring LetterRun(int length) {
        // A switch one time in three.
        std::wstring run = Below(3) == 0 ? L"/" : L"";
        // Either 'a' or U+0416, a letter above Latin-1.
        run += std::wstring(static_cast<size_t>(length), Below(2) ? L'a' : L'\u0416');
        // One time in four the run is quoted, with 0 to 3 blanks before the closing quote, which
        // the tokenizer trims.
        if (Below(4) == 0) run = L"\"" + run + std::wstring(static_cast<size_t>(Below(4)), L' ') + L"\"";
        return run;
    }

    // About 1024 short arguments; often the argument nearest the 1024th
    // is long enough to end a few positions either side of 8190.
    std::wstring Many() {
        std::wstring text;
        // 1018 to 1029 arguments, so the text ends either side of the 1024-argument limit.
        const int count = 1018 + Below(12);
        int pieces = 0;
        int used = 0;
        while (pieces < count) {
            const std::wstring argument = ShortArguments[Below(static_cast<int>(std::size(ShortArguments)))];
            // Each argument the reference finds in the piece counts once. used adds its length
            // plus its NUL, so used is where the next argument would start in argbuf.
            for (const int length : reference::Tokenize(Utf16(argument)).untrimmed) {
                ++pieces;
                used += length + 1;
            }
            text += argument;
            text += Separators[Below(static_cast<int>(std::size(Separators)))];
        }
        // Three times in four, the run's length is MAX_ARG_LEN - 2 - used, moved by -3 to +3.
        // std::max keeps it at least 1 when used has already passed that point.
        if (Below(4)) text += LetterRun(std::max(1, MAX_ARG_LEN - 2 - used + Below(7) - 3));
        if (Below(2)) text += Separators[Below(static_cast<int>(std::size(Separators)))];
        // A few mixed symbols may add quotes or further arguments after the full buffer.
        return text + Mixed(Below(6));
    }

    std::wstring Words() {
        std::wstring text;
        // Texts of 8150 to 8209 characters, near the buffer's size.
        const int target = 8150 + Below(60);
        while (static_cast<int>(text.size()) < target) {
            text += LetterRun(1 + Below(700));
            // Four times in five a separator; otherwise 0 to 2 mixed symbols, which may glue runs
            // together or open quotes.
            text += Below(5) ? Separators[Below(static_cast<int>(std::size(Separators)))] : Mixed(Below(3));
        }
        return text;
    }

    std::mt19937_64 random_;
    int totalWeight_ = 0;
};

TEST_F(TokenizerTest, GeneratedTextsKeepEveryRule) {
    // An error means the variable was set but could not be read as a number; otherwise a fixed
    // default seed makes runs repeatable.
    const EnvironmentNumber chosen = ReadEnvironmentNumber("CLAVONET_TOKENIZER_SEED");
    ASSERT_EQ("", chosen.error);
    const uint64_t seed = chosen.value.value_or(0x5eed7a11u);
    constexpr int Cases = 100000;
    TextGenerator generator(seed);
    int failures = 0;
    int overflows = 0;
    int full = 0;
    // Stops after 5 failures. Because the generator is deterministic, the seed and case number in
    // each message are enough to rerun it.
    for (int n = 0; n < Cases && failures < 5; ++n) {
        const char* shape = "";
        const std::wstring text = generator.Next(&shape);
        // If Run reports a memory fault before storing a result, result stays 0 and counts as
        // neither an overflow nor a full list.
        int result = 0;
        const std::string fault = Run(text, &result);
        if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", case " << n << " (" << shape << ", " << text.size()
                          << " characters): " << fault
                          << "\n  text: " << (text.size() <= 300 ? Visible(text) : "(too long to show)");
        }
        // Counts how often each limit was reached, for the checks below.
        overflows += result < 0;
        full += result == MAX_ARGS;
    }
    // The generator must reach both limits, or the run proves little.
    EXPECT_GT(overflows, 500) << "seed " << seed;
    EXPECT_GT(full, 500) << "seed " << seed;
}

}  // namespace
