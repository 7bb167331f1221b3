// The plug-in's fixed texts and its sound names as the tests compare them,
// from the one copy in reference/texts.h and reference/sounds.h.
#pragma once

#include <windows.h>

#include "reference/settings.h"
#include "reference/sounds.h"
#include "reference/texts.h"
#include "tests/support/host_answers.h"
#include "tests/support/utf16.h"

#include <cstdint>
#include <string>

inline const std::wstring ExpectedHelp = Wide(reference::HelpText);
inline const std::wstring ExpectedVersionLine = Wide(reference::VersionLine);

inline std::wstring ExpectedReport(const std::wstring& hotkey, const std::wstring& success, const std::wstring& error) {
    return Wide(reference::Report(Utf16(hotkey), Utf16(success), Utf16(error)));
}

inline const std::wstring DefaultReport = ExpectedReport(L"Alt-C", L"Success", L"Error");

// What a failed save reports on its second line: the system's one-line text
// for the code without trailing white space, "Unknown error" for -1, or
// "Error n" where the system has no text.
inline std::wstring ExpectedSystemText(LSTATUS status) {
    return Wide(reference::SystemErrorText(status, SystemText));
}
