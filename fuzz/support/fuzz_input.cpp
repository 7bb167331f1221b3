/*
 * Decodes a fuzzer's bytes into numbers and texts using the one-byte-a-character scheme, with
 * escapes for any unit, for shorthands and for repeats. It also copies texts into exactly sized
 * heap blocks and compares texts unit by unit.
 */
#include "support/fuzz_input.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr uint8_t AnyUnit = 0xF0;
constexpr char16_t Shorthands[] = {u'\u3000', u'\u4E00', u'\uFFFF', u'\u0100'};
// F0 plus the four shorthands plus one gives F5.
constexpr uint8_t Repeat = AnyUnit + std::size(Shorthands) + 1;

}  // namespace

HeapText::HeapText(const std::u16string& text)
    : chars_(std::make_unique<wchar_t[]>(text.size() + 1)), length_(text.size()) {
    std::copy(text.begin(), text.end(), chars_.get());
    chars_[text.size()] = 0;
}

uint8_t FuzzInput::Byte() {
    // Past the end every byte reads as 0, so a Word or Dword cut short by the end is zero-filled.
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
    size_t repeated = 0;  // where the characters to repeat begin
    while (text.size() < limit && !AtEnd()) {
        const uint8_t byte = Byte();
        if (byte == Repeat) {
            // The repeat length is capped at limit; the loop then cycles over the characters since
            // the previous F5, so "ab" followed by F5 05 00 gives "ababa".
            const size_t length = std::min<size_t>(Word(), limit);
            // With nothing new since the previous F5, repeated already equals the size and nothing
            // is added.
            for (size_t i = repeated; repeated < text.size() && text.size() < length; ++i) text += text[i];
            repeated = text.size();
            continue;
        }
        char16_t c = byte;
        if (byte == AnyUnit) {
            c = Word();
        } else if (byte > AnyUnit && byte < Repeat) {
            c = Shorthands[byte - AnyUnit - 1];
        }
        // A NUL ends the text in any form, including F0 00 00.
        if (c == 0) break;
        text += c;
    }
    return text;
}

std::string FuzzInput::Bytes(size_t count) {
    // The inner min keeps the subtraction from wrapping when pos_ has passed size_.
    const size_t n = std::min(count, size_ - std::min(pos_, size_));
    std::string bytes(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return bytes;
}

std::u16string TextOf(const wchar_t* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return TextOf(text, length);
}

// The units copied as memory: wchar_t is char16_t's size with -fshort-wchar.
std::u16string TextOf(const wchar_t* text, size_t count) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return {reinterpret_cast<const char16_t*>(text), count};
}

bool SameUnits(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}
