// ParseHotkeyName, FormatHotkeyName and IsValidHotkey held against the
// reference on one name or code, under the generation given (which this
// puts in force). Shared by the fuzz target and the exhaustive check.
#pragma once

#include <cstdint>
#include <string>

// The code of a name; the text is left as it was.
void CheckParse(const std::u16string& name, bool current);
// A code's display name and result, whether it is a hotkey, and the code
// its display name parses back to (the later of two cells names a code).
void CheckFormat(int32_t code, bool current);
