/*
 * Holds ParseSoundArgument against the reference on the fake host, writing into a file-name buffer
 * that sits alone in a heap block of exactly TextCapacity characters, prefilled with '?'.
 * CheckSoundArgumentNull requires a null text to leave every character of that buffer as filled.
 * CheckSoundArgument requires a terminator within the buffer and the reference's text before it.
 */
#include "checks/sound_checks.h"

#include "fake/fake.h"
#include "reference/sounds.h"
#include "sounds/sounds.h"
#include "support/fake_world.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <memory>

namespace {

// The caller's buffer, alone in a heap block of its size.
struct FileNameBuffer {
    wchar_t text[TextCapacity];
};

std::unique_ptr<FileNameBuffer> FilledBuffer() {
    auto buffer = std::make_unique<FileNameBuffer>();
    // make_unique zeroes the block; the '?' fill prevents those zeros from passing as a terminator
    // the parser never wrote.
    std::fill(std::begin(buffer->text), std::end(buffer->text), L'?');
    return buffer;
}

}  // namespace

void CheckSoundArgumentNull() {
    // Cleared so that only this call's messages and host queries are compared.
    fake::Written = fake::HostRecord{};
    const auto fileName = FilledBuffer();
    Expect(ParseSoundArgument(nullptr, fileName->text) == -1, "a null text not refused");
    Expect(std::all_of(std::begin(fileName->text), std::end(fileName->text), [](wchar_t c) { return c == L'?'; }),
           "a null text changed the file name");
    Expect(fake::Written.errors.empty(), "a message for a null text");
}

void CheckSoundArgument(const std::u16string& given) {
    fake::Written = fake::HostRecord{};
    const HeapText text(given);
    const auto fileName = FilledBuffer();
    const SoundCode code = ParseSoundArgument(text.get(), fileName->text);
    // The reference asks FakeSoundHost, the same fake host, so both see the same files and true
    // names.
    const reference::SoundOutcome expected = reference::ParseSoundArgument(given, FakeSoundHost());

    Expect(code == expected.code, "another sound than the reference's");
    Expect(std::find(std::begin(fileName->text), std::end(fileName->text), L'\0') != std::end(fileName->text),
           "a file name without its terminator");
    ExpectText(TextOf(fileName->text), expected.file, "another file name than the reference's");
    ExpectText(fake::Written.errors, expected.errors, "another message than the reference's");
    // Messages go only to the error text; nothing may reach standard output.
    Expect(fake::Written.output.empty(), "output on standard output");
    Expect(fake::Written.trueNameQueries == expected.trueNameQueries, "the host asked for other true names");
    Expect(fake::Written.isFileQueries == expected.isFileQueries, "the host asked whether other names are files");
}
