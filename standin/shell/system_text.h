// What the shell says about a failed Win32 call.
#pragma once

#include <windows.h>

#include <string>

// The system's text for an error code, followed by the code: "File not
// found. (error 2)", or "(error 2)" alone when the system has no text.
std::wstring SystemErrorText(DWORD error);
