#include "support/fuzz_input.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint8_t AnyUnit = 0xF0;
constexpr char16_t Shorthands[] = {u'\u3000', u'\u4E00', u'\uFFFF', u'\u0100'};

}  // namespace

HeapText::HeapText(const std::u16string& text) : chars_(new wchar_t[text.size() + 1]), length_(text.size()) {
    for (size_t i = 0; i < text.size(); ++i) chars_[i] = static_cast<wchar_t>(text[i]);
    chars_[text.size()] = 0;
}

uint8_t FuzzInput::Byte() {
    return AtEnd() ? 0 : data_[pos_++];
}

uint16_t FuzzInput::Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
}

uint32_t FuzzInput::Dword() {
    const uint32_t low = Word();
    return low | static_cast<uint32_t>(Word()) << 16;
}

std::u16string FuzzInput::Text(size_t limit) {
    std::u16string text;
    while (text.size() < limit && !AtEnd()) {
        const uint8_t byte = Byte();
        char16_t c = byte;
        if (byte == AnyUnit) {
            c = Word();
        } else if (byte > AnyUnit && byte <= AnyUnit + std::size(Shorthands)) {
            c = Shorthands[byte - AnyUnit - 1];
        }
        if (c == 0) break;
        text += c;
    }
    return text;
}

std::string FuzzInput::Bytes(size_t count) {
    const size_t n = std::min(count, size_ - std::min(pos_, size_));
    std::string bytes(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return bytes;
}

std::u16string TextOf(const wchar_t* text) {
    std::u16string result;
    for (; *text; ++text) result += static_cast<char16_t>(*text);
    return result;
}

std::u16string UpperAscii(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}
