// The clavonet command, up to eight times in a row, against a host and a
// registry scripted by the input and against the reference's model of the
// command: after each call the result, the output and the error texts
// (exactly), the settings, what the host was asked and each registry
// root's values are the model's; a refused command changed nothing at all.
// Before the commands, the defaults and the host version read from %_4ver
// are the model's too.
#include "checks/settings_checks.h"
#include "checks/tokenizer_checks.h"
#include "fake/fake.h"
#include "support/fuzz_input.h"
#include "support/host_input.h"
#include "support/registry_input.h"

namespace {

constexpr int MaxCommands = 8;
// Long enough for runs of white space around a full argbuf.
constexpr size_t CommandLimit = 32768;

}  // namespace

// Input: the host's answers as ReadHostScript reads them, the host version
// text, the two registry roots (HKEY_CURRENT_USER first) as
// ReadRegistryRoot reads them, then up to eight commands.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    ReadHostScript(input);
    fake::Host.version = input.Text(HostTextLimit);
    fake::ResetRegistry();
    ReadRegistryRoot(input, fake::CurrentUser);
    ReadRegistryRoot(input, fake::LocalMachine);
    ResetArgumentList();

    CheckStart();
    CheckCommandNull();
    reference::Settings model;
    for (int i = 0; i < MaxCommands && !input.AtEnd(); ++i) CheckCommand(input.Text(CommandLimit), model);
    return 0;
}
