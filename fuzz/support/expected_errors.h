// Error output as the plug-in must write it to the fake host.
#pragma once

#include <string>

// "Clavonet plugin: " and, inside the fake host's batch file, its name and
// line: what comes before every error message.
std::u16string ErrorPrefix();

// errors is the tokenizer's overflow report alone, at position 8191 or 8192.
bool IsOverflowReport(const std::u16string& errors);
