/*
 * Builds the error prefix from the fake host's batch state and recognises the tokenizer's overflow
 * report.
 */
#include "support/expected_errors.h"

#include "fake/fake.h"

std::u16string ErrorPrefix() {
    std::u16string prefix = u"Clavonet plugin: ";
    if (fake::Host.inBatch) prefix += fake::Host.batchName + u" [" + fake::Host.batchLine + u"]  ";
    return prefix;
}

bool IsOverflowReport(const std::u16string& errors) {
    // The overflow is reported at position 8191 or 8192.
    return errors == ErrorPrefix() + u"Buffer overflow: b = 8191, MAX_ARG_LEN = 8192 \r\n" ||
           errors == ErrorPrefix() + u"Buffer overflow: b = 8192, MAX_ARG_LEN = 8192 \r\n";
}
