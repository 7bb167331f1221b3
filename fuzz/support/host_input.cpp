#include "support/host_input.h"

#include "base/base.h"
#include "fake/fake.h"

#include <algorithm>

void ReadHostScript(FuzzInput& input) {
    fake::ResetHost();
    const uint8_t flags = input.Byte();
    fake::Host.trueName = static_cast<fake::TrueNameRule>(flags & 3);
    fake::Host.isFile = (flags & 4) != 0;
    fake::Host.inBatch = (flags & 8) != 0;
    fake::Host.trueNameLength = std::min<size_t>(input.Word(), TrueNameCapacity);
}
