#include "support/argument_list_tail.h"

#include "command/command.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>

void PoisonArgumentListTail() {
    constexpr size_t end = offsetof(ArgumentList, argbuf) + sizeof ArgumentList::argbuf;
    static_assert(end <= sizeof(ArgumentList));
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(&ArgList) + end, sizeof(ArgumentList) - end);
}
