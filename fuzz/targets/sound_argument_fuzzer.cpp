// ParseSoundArgument on any text, against a host whose true names may be
// empty, short, exactly at the limits, or fill all 32,768 characters of the
// buffer without a terminator.
#include "fake/fake.h"
#include "sounds/sounds.h"
#include "support/expected_errors.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/host_input.h"

#include <algorithm>
#include <memory>

namespace {

// The caller's buffer, alone in a heap block of its size.
struct FileNameBuffer {
    wchar_t text[TextCapacity];
};

constexpr size_t TextLimit = 8191;  // the tokenizer keeps every argument shorter
constexpr size_t BatchNameLimit = 1000;

// One message after the prefix, on one line, quoting either the user's
// text upper-cased or the true name as the plug-in saw it.
void CheckMessage(const std::u16string& text) {
    const std::u16string& errors = fake::Written.errors;
    const std::u16string prefix = ErrorPrefix();
    if (errors.rfind(prefix, 0) != 0) Finding("an error message without its prefix", errors);
    const std::u16string message = errors.substr(prefix.size());
    if (message.size() < 2 || message.substr(message.size() - 2) != u"\r\n") {
        Finding("an error message that does not end its line", errors);
    }
    const size_t open = message.find(u'"');
    if (open == std::u16string::npos) {
        if (message != u"Missing sound name or filename\r\n") Finding("an unquoted message", message);
        return;
    }
    const size_t close = message.rfind(u'"');
    const std::u16string quoted = message.substr(open + 1, close - open - 1);
    const std::u16string seen = fake::Written.trueName.substr(0, TrueNameCapacity - 1);
    if (quoted != UpperAscii(text) && quoted != seen) Finding("a message quoting neither text nor true name", message);
}

}  // namespace

// Input: the host's answers as ReadHostScript reads them, then the texts:
// the argument, the sized true name's ending, and the batch file's name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    ReadHostScript(input);
    const std::u16string given = input.Text(TextLimit);
    fake::Host.trueNameTail = input.Text();
    fake::Host.batchName = input.Text(BatchNameLimit);

    const HeapText text(given);
    const auto fileName = std::make_unique<FileNameBuffer>();
    std::fill(std::begin(fileName->text), std::end(fileName->text), L'?');
    const SoundCode code = ParseSoundArgument(text.get(), fileName->text);

    Expect(code == -1 || code == 0 || code == 1 || (code >= 10 && code <= 17) || code == 29 || code == 30,
           "a sound code that is no result");
    Expect(std::find(std::begin(fileName->text), std::end(fileName->text), L'\0') != std::end(fileName->text),
           "a file name without its terminator");
    const std::u16string file = TextOf(fileName->text);
    Expect(file.empty() == (code != SoundFile), "a file name without code 30, or code 30 without one");
    if (code == SoundFile) {
        Expect(fake::Host.isFile && file == fake::Written.trueName, "a file that is not the existing true name");
    }
    if (code >= 0) {
        Expect(fake::Written.errors.empty(), "an error message with a sound");
    } else {
        CheckMessage(given);
    }
    return 0;
}
