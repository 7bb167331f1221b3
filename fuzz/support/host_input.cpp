/*
 * Fills the fake host's answers from the fuzzer bytes, starting from a reset host.
 */
#include "support/host_input.h"

#include "base/base.h"
#include "fake/fake.h"

#include <algorithm>

void ReadHostScript(FuzzInput& input) {
    fake::ResetHost();
    fake::HostScript& host = fake::Host;
    const uint8_t flags = input.Byte();
    host.trueName = static_cast<fake::TrueNameRule>(flags & 3);
    host.isFile = (flags & 4) != 0;
    // The sized true name is capped at 32768 characters, whatever the 16-bit word asks for.
    host.trueNameLength = std::min<size_t>(input.Word(), TrueNameCapacity);
    host.trueNameTail = input.Text(TrueNameCapacity);
    host.batch = input.Text(HostTextLimit);
    host.batchName = input.Text(HostTextLimit);
    host.batchLine = input.Text(HostTextLimit);
}
