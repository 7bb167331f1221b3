// Linked into the targets that tokenize: argbuf is the last member of
// ArgList, but the record's alignment leaves a few bytes after it that
// AddressSanitizer counts as part of ArgList. Poisoned before the first
// input, they make a write just past argbuf an overflow like any other.
#include "command/arguments.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    constexpr size_t End = offsetof(ArgumentList, argbuf) + sizeof ArgumentList::argbuf;
    static_assert(End <= sizeof(ArgumentList));
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(&ArgList) + End, sizeof(ArgumentList) - End);
    return 0;
}
