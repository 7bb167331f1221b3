// The wide-text helpers at and beyond their capacity: a result is always
// terminated inside the buffer and nothing past the buffer is written.
#include "base/text.h"
#include "tests/support/page_end.h"
#include "tests/support/visible_text.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

// Every cell past the capacity starts as Guard, so any other value found there later shows a write
// beyond the buffer.
constexpr wchar_t Guard = 0xFDD0;  // a noncharacter no helper writes

// A buffer of capacity characters followed by guard characters, and what
// the helper under test left in it.
class GuardedBuffer {
public:
    explicit GuardedBuffer(int capacity, const std::wstring& content = L"")
        : capacity_(capacity), cells_(static_cast<size_t>(capacity) + 8, Guard) {
        // Content longer than the capacity is cut and no terminator is added: GuardedBuffer(4,
        // L"abcd") fills all four cells with letters.
        for (size_t i = 0; i < content.size() && i < static_cast<size_t>(capacity); ++i) cells_[i] = content[i];
    }
    wchar_t* data() { return cells_.data(); }
    int capacity() const { return capacity_; }
    // The text up to its terminator, which must lie inside the capacity.
    std::wstring text() const {
        // Only the first capacity cells are searched, so a buffer with no 0 inside them reads as
        // the marker text rather than running on into the guards.
        for (int i = 0; i < capacity_; ++i) {
            if (cells_[static_cast<size_t>(i)] == 0) return std::wstring(cells_.data(), static_cast<size_t>(i));
        }
        return L"(not terminated)";
    }
    bool guardsIntact() const {
        for (auto i = static_cast<size_t>(capacity_); i < cells_.size(); ++i) {
            if (cells_[i] != Guard) return false;
        }
        return true;
    }

private:
    int capacity_;
    std::vector<wchar_t> cells_;
};

TEST(CopyBounded, CutsToTheCapacityAndAlwaysTerminates) {
    // A capacity of n keeps at most n - 1 characters: with capacity 3, "abc" becomes "ab" and the
    // terminator takes the third cell.
    const struct {
        int capacity;
        const wchar_t* text;
        const wchar_t* result;
    } cases[] = {
        {1, L"", L""},
        {1, L"abc", L""},
        {2, L"abc", L"a"},
        {3, L"abc", L"ab"},
        {4, L"abc", L"abc"},
        {5, L"abc", L"abc"},
        {1024, L"Ctrl-Alt-Shift-Backspace", L"Ctrl-Alt-Shift-Backspace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", " << Visible(c.text));
        // Before the copy the cells hold 'z' and Guard, never 0, so text() finds a terminator only
        // if CopyBounded wrote one.
        GuardedBuffer buffer(c.capacity, L"zzzzzzzz");
        CopyBounded(buffer.data(), buffer.capacity(), c.text);
        EXPECT_TEXT_EQ(c.result, buffer.text());
        EXPECT_TRUE(buffer.guardsIntact());
    }
}

// With capacity 0 there is no cell even for a terminator; data()[0] is already a guard and must
// stay one.
TEST(CopyBounded, AtCapacityZeroWritesNothing) {
    GuardedBuffer buffer(0);
    CopyBounded(buffer.data(), 0, L"abc");
    EXPECT_TRUE(buffer.guardsIntact());
}

// TextCapacity - 1 characters just fit beside the terminator; TextCapacity characters lose their
// last one.
TEST(CopyBounded, ATextOfTheFullCommonCapacityIsCutByOne) {
    const std::wstring fits(TextCapacity - 1, L'f');
    const std::wstring tooLong(TextCapacity, L't');
    GuardedBuffer buffer(TextCapacity);
    CopyBounded(buffer.data(), buffer.capacity(), fits.c_str());
    EXPECT_EQ(fits, buffer.text());
    CopyBounded(buffer.data(), buffer.capacity(), tooLong.c_str());
    EXPECT_EQ(tooLong.substr(0, TextCapacity - 1), buffer.text());
    EXPECT_TRUE(buffer.guardsIntact());
}

TEST(AppendText, FillsUpToTheCapacityAndNoFurther) {
    // clang-format off
    const struct {
        // With capacity 8 the text reaches at most 7 characters: "abc" + "defgh" stops at
        // "abcdefg", and an already full "abcdefg" takes nothing more.
        int capacity;
        const wchar_t* before;  // with its terminator
        const wchar_t* text;
        const wchar_t* result;
    } cases[] = {
        {8, L"abc", L"de", L"abcde"},
        {8, L"abc", L"defg", L"abcdefg"},
        {8, L"abc", L"defgh", L"abcdefg"},
        {8, L"abcdefg", L"h", L"abcdefg"},
        {8, L"", L"0123456789", L"0123456"},
        {1, L"", L"x", L""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", " << Visible(c.before) << " + "
                                        << Visible(c.text));
        // The terminator is written as part of the content, so the cells after it up to the
        // capacity stay Guard and the helper finds the end of before by itself.
        GuardedBuffer buffer(c.capacity, std::wstring(c.before) + L'\0');
        AppendText(buffer.data(), buffer.capacity(), c.text);
        EXPECT_TEXT_EQ(c.result, buffer.text());
        EXPECT_TRUE(buffer.guardsIntact());
    }
}

// Characters that end where a page no one may touch begins: a helper that
// reads or writes one character past them faults.
class PageEndText {
public:
    explicit PageEndText(const std::wstring& content)
        : text_(static_cast<wchar_t*>(memory_.Place(content.data(), content.size() * sizeof(wchar_t)))) {}
    wchar_t* data() const { return text_; }

private:
    // Declared before text_, so it is constructed before text_'s initializer calls Place on it.
    PageEnd memory_;
    wchar_t* text_;
};

// A buffer with no terminator inside its capacity is left as it is: the
// helper does not look past the capacity for one.
TEST(AppendText, AnUnterminatedBufferIsLeftAlone) {
    // All four cells hold letters, so no terminator lies within the capacity.
    GuardedBuffer buffer(4, L"abcd");
    AppendText(buffer.data(), buffer.capacity(), L"e");
    EXPECT_TEXT_EQ(L"(not terminated)", buffer.text());
    EXPECT_TRUE(buffer.guardsIntact());
    GuardedBuffer empty(0);
    AppendText(empty.data(), 0, L"e");
    EXPECT_TRUE(empty.guardsIntact());

    const PageEndText atPageEnd(L"abcd");
    ASSERT_NE(nullptr, atPageEnd.data());
    // The fourth character is the last before the untouchable page, so reading even one character
    // beyond the capacity to look for a terminator would fault.
    AppendText(atPageEnd.data(), 4, L"e");
    EXPECT_EQ(L"abcd", std::wstring(atPageEnd.data(), 4));
}

TEST(AppendDecimal, WritesEverySignedValueAndCutsLikeText) {
    // "Error " takes 6 cells; capacity 10 leaves 3 more before the terminator, so INT32_MIN is cut
    // to "-21", and capacity 7 leaves no room at all.
    const struct {
        int capacity;
        const wchar_t* before;
        int32_t value;
        const wchar_t* result;
    } cases[] = {
        {32, L"Error ", 0, L"Error 0"},
        {32, L"Error ", 5, L"Error 5"},
        {32, L"Error ", -5, L"Error -5"},
        {32, L"Error ", 1784, L"Error 1784"},
        {32, L"Error ", INT32_MAX, L"Error 2147483647"},
        {32, L"Error ", INT32_MIN, L"Error -2147483648"},
        {10, L"Error ", -2147483647 - 1, L"Error -21"},
        {7, L"Error ", 42, L"Error "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " into " << c.capacity);
        GuardedBuffer buffer(c.capacity, std::wstring(c.before) + L'\0');
        AppendDecimal(buffer.data(), buffer.capacity(), c.value);
        EXPECT_TEXT_EQ(c.result, buffer.text());
        EXPECT_TRUE(buffer.guardsIntact());
    }
}

// As a C runtime's wcstol reads a version: white space, a sign, digits up to
// the first other character; a number past 32 bits does not fit.
TEST(ReadDecimal, ReadsLikeWcstolWithin32Bits) {
    const struct {
        // Like wcstol, a value past the top gives INT32_MAX with fits false, one below the bottom
        // gives INT32_MIN, and text with no digits gives 0 with fits true.
        const wchar_t* text;
        bool fits;
        int32_t value;
    } cases[] = {
        {L"24", true, 24},
        {L"24.00", true, 24},
        {L" \t\n\v\f\r\u00A0\u300030", true, 30},
        {L"+25", true, 25},
        {L"-24", true, -24},
        {L"--24", true, 0},
        {L"+-24", true, 0},
        {L"- 24", true, 0},
        {L"x24", true, 0},
        {L"", true, 0},
        {L"\u008524", true, 0},
        {L"\uFF1224", true, 0},  // a full-width digit is no digit
        {L"2147483647", true, INT32_MAX},
        {L"-2147483648", true, INT32_MIN},
        {L"2147483648", false, INT32_MAX},
        {L"-2147483649", false, INT32_MIN},
        {L"4294967320", false, INT32_MAX},
        {L"99999999999999999999999999999999", false, INT32_MAX},
        {L"00000000000000000000000000000024", true, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Visible(c.text));
        // 7 is a value no case expects, so every case shows that ReadDecimal stores a result even
        // when it reads no digits or the number does not fit.
        int32_t value = 7;
        EXPECT_EQ(c.fits, ReadDecimal(c.text, value));
        EXPECT_EQ(c.value, value);
    }
}

TEST(TextEquals, ComparesEveryCharacterExactly) {
    EXPECT_TRUE(TextEquals(L"/?", L"/?"));
    EXPECT_TRUE(TextEquals(L"", L""));
    EXPECT_FALSE(TextEquals(L"/?", L"/??"));
    EXPECT_FALSE(TextEquals(L"/??", L"/?"));
    EXPECT_FALSE(TextEquals(L"/\u001F", L"/?"));  // equal but for bit 5
    EXPECT_FALSE(TextEquals(L"a", L"A"));
    EXPECT_FALSE(TextEquals(L"0\u00AD0", L"00"));
}

TEST(HasTerminator, LooksNoFurtherThanItsCount) {
    const wchar_t text[] = {L'a', L'b', 0, L'c'};
    EXPECT_FALSE(HasTerminator(text, 0));
    EXPECT_FALSE(HasTerminator(text, 2));
    EXPECT_TRUE(HasTerminator(text, 3));
    EXPECT_TRUE(HasTerminator(text, 4));
    const PageEndText atPageEnd(L"abcd");
    ASSERT_NE(nullptr, atPageEnd.data());
    // The page ends right after the four characters, so a false answer without a fault shows the
    // search stops at the count.
    EXPECT_FALSE(HasTerminator(atPageEnd.data(), 4));
}

TEST(TextLength, CountsUpToTheTerminator) {
    EXPECT_EQ(0, TextLength(L""));
    EXPECT_EQ(3, TextLength(L"a\u00B7b"));
    // The literal's embedded NUL ends the count at 2; the characters after it are not reached.
    EXPECT_EQ(2, TextLength(L"ab\0cd"));
    // A surrogate pair is counted as its two UTF-16 units.
    EXPECT_EQ(2, TextLength(L"\xD83D\xDE00"));
}

TEST(CaseFolding, OnlyAsciiLettersFold) {
    // clang-format off
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    } cases[] = {
        {L"Alt-C", L"aLT-c", true},
        {L"", L"", true},
        {L"a", L"", false},
        {L"", L"a", false},
        {L"ab", L"abc", false},
        {L"\u00DC", L"\u00FC", false},  // Ü and ü differ
        {L"@", L"`", false},            // the characters beside A-Z and a-z
        {L"[", L"{", false},
        {L"Z", L"z", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(Visible(c.a) + " / " + Visible(c.b));
        EXPECT_EQ(c.equal, EqualsIgnoringCase(c.a, c.b));
        // Each pair is also tried the other way round, so the comparison must give the same answer
        // in both directions.
        EXPECT_EQ(c.equal, EqualsIgnoringCase(c.b, c.a));
    }
    EXPECT_TRUE(StartsWithIgnoringCase(L"/cSUCCESS", L"/C"));
    EXPECT_TRUE(StartsWithIgnoringCase(L"/C", L"/C"));
    EXPECT_TRUE(StartsWithIgnoringCase(L"anything", L""));
    EXPECT_FALSE(StartsWithIgnoringCase(L"/", L"/C"));
    EXPECT_FALSE(StartsWithIgnoringCase(L"/\u00C7", L"/C"));
}

TEST(CaseFolding, UpperCasingChangesOnlyAToZ) {
    // é, ÿ and dotless ı have upper-case forms outside ASCII; the expected text keeps them
    // unchanged, so only a to z may change.
    wchar_t text[] = L"a-z A-Z @[`{ \u00E9\u00FF \u0131 1.wav";
    UpperCaseInPlace(text);
    EXPECT_TEXT_EQ(L"A-Z A-Z @[`{ \u00E9\u00FF \u0131 1.WAV", text);
}

}  // namespace
