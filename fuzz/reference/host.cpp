/*
 * Works out what the plug-in must make of the fake host's variables. Each value is first cut to
 * the buffer the plug-in hands the host, then used: ReadLong parses numbers as wcstol does,
 * ErrorPrefix adds the batch position, and HostVersion accepts only 8 to 100.
 */
#include "reference/host.h"

#include "fake/fake.h"
#include "reference/characters.h"

namespace reference {

namespace {

// A host variable's value as a buffer of capacity characters holds it: a
// value that fills the buffer loses its last character to the terminator.
std::u16string InBuffer(const std::u16string& value, size_t capacity) {
    // With a capacity of 8192, a value of 8192 characters keeps only its first 8191.
    return value.substr(0, capacity - 1);
}

}  // namespace

bool ReadLong(const std::u16string& text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    constexpr int64_t Beyond = int64_t{1} << 40;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Stops growing once past 2^40, so the 64-bit sum never overflows. Any value that large is
        // already outside 32 bits, so "99999999999999" still yields false and INT32_MAX.
        if (magnitude < Beyond) magnitude = magnitude * 10 + (text[i] - u'0');
    }
    const int64_t number = negative ? -magnitude : magnitude;
    const bool fits = number >= INT32_MIN && number <= INT32_MAX;
    value = fits ? static_cast<int32_t>(number) : (negative ? INT32_MIN : INT32_MAX);
    return fits;
}

std::u16string ErrorPrefix() {
    constexpr size_t PrefixCapacity = 8192;
    std::u16string prefix = u"Clavonet plugin: ";
    const std::u16string batch = InBuffer(fake::Host.batch, PrefixCapacity);
    // The test is made on the cut value. An empty %_batch therefore gets the full prefix with the
    // batch name.
    if (!batch.empty() && batch[0] == u'0') return prefix;
    const fake::HostScript& host = fake::Host;
    // The name, the bracketed line and the two blanks are cut as a single piece to 8191
    // characters.
    return prefix + InBuffer(host.batchName + u" [" + host.batchLine + u"]  ", PrefixCapacity);
}

int HostVersion() {
    constexpr size_t VersionCapacity = 1024;
    int32_t version = 0;
    const bool fits = ReadLong(InBuffer(fake::Host.version, VersionCapacity), version);
    return fits && version >= 8 && version <= 100 ? version : 0;
}

}  // namespace reference
