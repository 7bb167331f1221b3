// The numbers that steer the long random runs of the tests, read from the
// environment: CLAVONET_ROBUSTNESS_SEED and the like.
#pragma once

#include <optional>
#include <string>

// A whole decimal number, digits only, that fits in 64 bits; nothing for
// any other text ("", "abc", "12x", " 7", "-1", "+1", "0x10").
std::optional<unsigned long long> WholeNumber(const std::string& text);

// The variable's value: unset, a whole number, or an error that names the
// variable and quotes what it holds, for a test to fail with.
struct EnvironmentNumber {
    std::optional<unsigned long long> value;
    std::string error;
};
EnvironmentNumber ReadEnvironmentNumber(const char* name);
