#include "standin/shell/escapes.h"

namespace {

// The value of a hex digit, or -1.
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The unit written as four hex digits at text[at], or -1.
int HexUnit(const std::wstring& text, size_t at) {
    if (text.size() < at + 4) return -1;
    int unit = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHigh(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::wstring Unescape(const std::wstring& line, LineForm form) {
    if (form == LineForm::Typed) return line;
    std::wstring text;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == L'\\' && i + 1 < line.size()) {
            if (line[i + 1] == L'\\') {
                text += L'\\';
                ++i;
                continue;
            }
            const int unit = line[i + 1] == L'u' ? HexUnit(line, i + 2) : -1;
            if (unit >= 0) {
                text += static_cast<wchar_t>(unit);
                // Together with the loop's ++i, this steps past the backslash, the u and the four
                // digits, six units in all.
                i += 5;
                continue;
            }
        }
        text += line[i];
    }
    return text;
}

std::wstring Escape(const std::wstring& text, LineForm form) {
    constexpr wchar_t Digits[] = L"0123456789ABCDEF";
    const auto lone = [&](size_t i) {
        const wchar_t c = text[i];
        if (IsHigh(c)) return i + 1 == text.size() || !IsLow(text[i + 1]);
        if (IsLow(c)) return i == 0 || !IsHigh(text[i - 1]);
        return false;
    };
    std::wstring escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (lone(i)) {
            escaped += L"\\u";
            for (int shift = 12; shift >= 0; shift -= 4) escaped += Digits[(c >> shift) & 0xF];
            continue;
        }
        escaped += c;
        const bool beginsEscape = i + 1 < text.size() && (text[i + 1] == L'\\' || lone(i + 1) ||
                                                          (text[i + 1] == L'u' && HexUnit(text, i + 2) >= 0));
        if (form == LineForm::Escaped && c == L'\\' && beginsEscape) escaped += L'\\';
    }
    return escaped;
}
