// ParseSoundArgument on any text, against a host whose true names may be
// empty, short, at the limits or fill all 32,768 characters of its buffer,
// and whose batch file's name and line run past the error prefix's buffer:
// the code, the file name, the message (exactly) and what the host is
// asked, against the reference's.
#include "fake/fake.h"
#include "reference/sounds.h"
#include "sounds/sounds.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/host_input.h"

#include <algorithm>
#include <memory>

namespace {

// The tokenizer keeps every argument shorter.
constexpr size_t TextLimit = 8191;

// The caller's buffer, alone in a heap block of its size.
struct FileNameBuffer {
    wchar_t text[TextCapacity];
};

std::unique_ptr<FileNameBuffer> FilledBuffer() {
    auto buffer = std::make_unique<FileNameBuffer>();
    std::fill(std::begin(buffer->text), std::end(buffer->text), L'?');
    return buffer;
}

// A null text: -1, no message, the file name untouched.
void CheckNullText() {
    const auto fileName = FilledBuffer();
    Expect(ParseSoundArgument(nullptr, fileName->text) == -1, "a null text not refused");
    Expect(std::all_of(std::begin(fileName->text), std::end(fileName->text), [](wchar_t c) { return c == L'?'; }),
           "a null text changed the file name");
    Expect(fake::Written.errors.empty(), "a message for a null text");
}

}  // namespace

// Input: the host's answers as ReadHostScript reads them, then the argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    ReadHostScript(input);
    const std::u16string given = input.Text(TextLimit);
    CheckNullText();

    const HeapText text(given);
    const auto fileName = FilledBuffer();
    const SoundCode code = ParseSoundArgument(text.get(), fileName->text);
    const reference::SoundOutcome expected = reference::ParseSoundArgument(given);

    Expect(code == expected.code, "another sound than the reference's");
    Expect(std::find(std::begin(fileName->text), std::end(fileName->text), L'\0') != std::end(fileName->text),
           "a file name without its terminator");
    ExpectText(TextOf(fileName->text), expected.file, "another file name than the reference's");
    ExpectText(fake::Written.errors, expected.errors, "another message than the reference's");
    Expect(fake::Written.output.empty(), "output on standard output");
    Expect(fake::Written.trueNameQueries == expected.trueNameQueries, "the host asked for other true names");
    Expect(fake::Written.isFileQueries == expected.isFileQueries, "the host asked whether other names are files");
    return 0;
}
