/*
 * Compares PluginSettings with a reference::Settings record and reports each difference through
 * Expect. The hotkey and the two sound codes are compared for equality. Each of the two file-name
 * buffers is checked for a terminator inside it, then for its text.
 */
#include "support/settings_checks.h"

#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>

namespace {

void CheckFile(const wchar_t (&file)[TextCapacity], const std::u16string& expected) {
    // std::find searches only the TextCapacity characters of the array, so a missing terminator is
    // found without reading past the buffer.
    Expect(std::find(std::begin(file), std::end(file), L'\0') != std::end(file), "a file name without its terminator");
    ExpectText(TextOf(file), expected, "a file name other than the reference's");
}

}  // namespace

void CheckSettings(const reference::Settings& expected) {
    Expect(PluginSettings.hotkey == expected.hotkey, "a hotkey other than the reference's");
    Expect(PluginSettings.successSound == expected.successSound, "a success sound other than the reference's");
    Expect(PluginSettings.failureSound == expected.failureSound, "a failure sound other than the reference's");
    CheckFile(PluginSettings.successFile, expected.successFile);
    CheckFile(PluginSettings.failureFile, expected.failureFile);
}
