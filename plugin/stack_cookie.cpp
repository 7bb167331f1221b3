// The stack cookie of the code built with -fstack-protector-strong: each
// function with a local array or an address-taken local copies
// __stack_chk_guard into its frame on entry and calls __stack_chk_fail if
// the copy changed before it returns. This file is built without the
// protector: it writes the cookie that the others check, and its handler
// runs on a smashed stack.
#include "plugin/stack_cookie.h"

namespace {

// FAST_FAIL_STACK_COOKIE_CHECK_FAILURE, the code Windows' own cookie check
// ends a process with.
constexpr unsigned FastFailStackCookie = 2;

// One step of a 64-bit mix (SplitMix64's finalizer): every input bit
// changes about half the result's bits.
uint64_t Mix(uint64_t state, uint64_t input) {
    uint64_t mixed = state + input + 0x9E3779B97F4A7C15u;
    mixed = (mixed ^ (mixed >> 30u)) * 0xBF58476D1CE4E5B9u;
    mixed = (mixed ^ (mixed >> 27u)) * 0x94D049BB133111EBu;
    return mixed ^ (mixed >> 31u);
}

}  // namespace

extern "C" {

// Read by every protected function. In the image it holds the unseeded
// value; the DLL's entry point (plugin/dll_entry.cpp) seeds it first thing.
uintptr_t __stack_chk_guard = UnseededStackCookie;

// A smashed cookie: the stack can no longer be trusted, nor anything that
// code reached through it (the import table, the heap, the C runtime).
// int 0x29 ends the process at once with STATUS_STACK_BUFFER_OVERRUN
// (0xC0000409), as Windows' own check does, calling nothing: no exception
// handler, filter or debugger of the process runs.
[[noreturn]] void __stack_chk_fail(void) {
    for (;;) asm volatile("int $0x29" : : "c"(FastFailStackCookie));
}

}  // extern "C"

// The sources Windows' own C runtime seeds its cookie from: the performance
// counter, the process and thread ids, the tick count, the system time, and
// two addresses that address space layout randomization places anew each
// time (the image and this thread's stack). The lowest wide character of
// the cookie is zero: a text copied or read past the end of a buffer stops
// at it, so a string overflow cannot write the cookie back intact past it
// and a text read too far does not reveal it. The other 48 bits are never
// all zero, nor the unseeded value.
void SeedStackCookie(const void* module) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    uint64_t state = Mix(0, static_cast<uint64_t>(counter.QuadPart));
    state = Mix(state, (uint64_t{GetCurrentProcessId()} << 32u) | GetCurrentThreadId());
    state = Mix(state, GetTickCount64());
    state = Mix(state, (uint64_t{now.dwHighDateTime} << 32u) | now.dwLowDateTime);
    state = Mix(state, reinterpret_cast<uintptr_t>(module));
    state = Mix(state, reinterpret_cast<uintptr_t>(&counter));
    uint64_t cookie = state & ~uint64_t{0xFFFF};
    while (cookie == 0 || cookie == UnseededStackCookie) {
        state = Mix(state, 1);
        cookie = state & ~uint64_t{0xFFFF};
    }
    __stack_chk_guard = cookie;
}
