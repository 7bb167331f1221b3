// Wide-text helpers. Pure code: the only platform question, the character
// classes above U+00FF, goes through PlatformCharacterType.
#include "base/text.h"

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

}  // namespace

int TextLength(const wchar_t* text) {
    int n = 0;
    while (text[n]) ++n;
    return n;
}

void CopyBounded(wchar_t* out, int capacity, const wchar_t* text) {
    if (capacity <= 0) return;
    int n = 0;
    // Copies at most capacity-1 characters to leave room for the terminator, so capacity 4 with
    // "hello" gives "hel".
    for (; n < capacity - 1 && text[n]; ++n) out[n] = text[n];
    out[n] = 0;
}

void AppendText(wchar_t* out, int capacity, const wchar_t* text) {
    int used = 0;
    while (used < capacity && out[used]) ++used;
    // When no terminator lies within capacity, used equals capacity and nothing is written.
    if (used < capacity) CopyBounded(out + used, capacity - used, text);
}

void AppendDecimal(wchar_t* out, int capacity, int32_t value) {
    // Digits from the last, of the magnitude as unsigned so INT32_MIN works.
    wchar_t digits[12];
    // Twelve slots hold at most ten digits of 2147483648, a '-' and the terminator at index 11;
    // digits fill leftward from there.
    int first = 11;
    digits[first] = 0;
    // Negating as unsigned avoids signed overflow: INT32_MIN gives 2147483648.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // A do-while so that a value of 0 still writes "0".
    do {
        digits[--first] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) digits[--first] = L'-';
    AppendText(out, capacity, digits + first);
}

bool HasTerminator(const wchar_t* text, int count) {
    for (int i = 0; i < count; ++i) {
        if (!text[i]) return true;
    }
    return false;
}

bool TextEquals(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        if (*a != *b) return false;
        if (!*a) return true;
    }
}

bool StartsWithIgnoringCase(const wchar_t* text, const wchar_t* prefix) {
    // A text shorter than prefix fails at its NUL, which never folds equal to a prefix character.
    for (; *prefix; ++text, ++prefix) {
        if (FoldAscii(*text) != FoldAscii(*prefix)) return false;
    }
    return true;
}

void UpperCaseInPlace(wchar_t* text) {
    for (; *text; ++text) {
        if (*text >= L'a' && *text <= L'z') *text = static_cast<wchar_t>(*text - (L'a' - L'A'));
    }
}

bool IsWhiteSpace(wchar_t c) {
    if (c <= 0xFF) return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
    return c != 0xFFFF && (PlatformCharacterType(c) & C1_SPACE) != 0;
}

bool IsLetter(wchar_t c) {
    if (c <= 0xFF) {
        // The Latin-1 ranges skip 0xD7 and 0xF7, the multiplication and division signs.
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= 0xC0 && c <= 0xD6) ||
               (c >= 0xD8 && c <= 0xF6) || c >= 0xF8;
    }
    return c != 0xFFFF && (PlatformCharacterType(c) & (C1_ALPHA | C1_UPPER | C1_LOWER)) != 0;
}

bool ReadDecimal(const wchar_t* text, int32_t& value) {
    while (IsWhiteSpace(*text)) ++text;
    const bool negative = *text == L'-';
    // A sign with no digits after it leaves magnitude 0, so the result is 0 and true.
    if (*text == L'-' || *text == L'+') ++text;
    // The magnitude stops growing once it is past every 32-bit value.
    constexpr int64_t Past = int64_t{INT32_MAX} + 2;
    int64_t magnitude = 0;
    for (; IsDigit(*text); ++text) {
        magnitude = magnitude * 10 + (*text - L'0');
        // Clamping at Past, 2147483649, keeps the int64 from overflowing on long digit runs;
        // "-2147483649" then gives -2147483649, which fails the range test, so value becomes
        // INT32_MIN and the result is false.
        if (magnitude > Past) magnitude = Past;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    const bool fits = signedValue >= INT32_MIN && signedValue <= INT32_MAX;
    value = fits ? static_cast<int32_t>(signedValue) : (negative ? INT32_MIN : INT32_MAX);
    return fits;
}
