// Private to plugin/: the stack cookie that code built with
// -fstack-protector-strong checks, for the mingw-w64 builds (GCC and clang).
#pragma once

#include <windows.h>

#include <cstdint>

// The cookie's value in the image, before the entry point seeds it. No
// seeded cookie equals it, so a load that kept it was never seeded.
inline constexpr uint64_t UnseededStackCookie = 0x2B992DDFA2320000u;

// Sets the cookie from sources that the loader lock allows: a clock, ids and
// addresses, never a library that is not loaded yet. module is the image's
// address. Called before any function that checks a cookie runs.
void SeedStackCookie(const void* module);
