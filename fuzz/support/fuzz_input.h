// Reading a fuzzer's bytes as the values and texts a target needs. Past the
// end every value reads as 0 and every text as empty.
//
// A text is one byte a character, so that ASCII and Latin-1 cost one byte:
//   00-EF and F6-FF  the character of that value (00 ends the text)
//   F0 lo hi         any UTF-16 unit, little-endian
//   F1 F2 F3 F4      U+3000 (a space above U+00FF), U+4E00 (a letter above
//                    U+00FF), U+FFFF, U+0100 (a letter above U+00FF)
//   F5 lo hi         the characters since the last F5 (or the start)
//                    repeated until the text holds that many characters:
//                    so that a few bytes reach any buffer's limit ("0",
//                    F5 FE 03, "24" is 1022 zeros and "24"; "a ", F5 00 08,
//                    "b", F5 00 20 is 1024 arguments, then b's up to 8192)
// make_corpus.py writes the seeds in the same form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A writable NUL-terminated text in a heap block of exactly its size, so
// that AddressSanitizer reports any access past the terminator.
class HeapText {
public:
    explicit HeapText(const std::u16string& text);

    wchar_t* get() const { return chars_.get(); }
    size_t length() const { return length_; }

private:
    std::unique_ptr<wchar_t[]> chars_;
    size_t length_;
};

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    uint8_t Byte();
    uint16_t Word();
    uint32_t Dword();
    // Characters up to a NUL character or the end, at most limit of them;
    // the NUL is consumed.
    std::u16string Text(size_t limit);
    // Up to count bytes, fewer at the end.
    std::string Bytes(size_t count);

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The characters of a NUL-terminated wide text.
std::u16string TextOf(const wchar_t* text);
// The first count characters of a wide text, NULs included.
std::u16string TextOf(const wchar_t* text, size_t count);
// Whether two texts hold the same units: as == does, at the speed of a
// memory comparison, for texts of thousands of characters.
bool SameUnits(const std::u16string& a, const std::u16string& b);
