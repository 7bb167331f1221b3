// ParseSoundArgument on any text, against a host whose true names may be
// empty, short, at the limits or fill all 32,768 characters of its buffer,
// and whose batch file's name and line run past the error prefix's buffer:
// the code, the file name, the message (exactly) and what the host is
// asked, against the reference's.
#include "checks/sound_checks.h"
#include "support/fuzz_input.h"
#include "support/host_input.h"

namespace {

// The tokenizer keeps every argument shorter.
constexpr size_t TextLimit = 8191;

}  // namespace

// Input: the host's answers as ReadHostScript reads them, then the argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    ReadHostScript(input);
    const std::u16string given = input.Text(TextLimit);
    CheckSoundArgumentNull();
    CheckSoundArgument(given);
    return 0;
}
