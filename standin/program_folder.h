// The folder of the running program, where the build puts clavonet.dll,
// the stand-in TakeCmd.dll and the helper programs side by side.
#pragma once

#include <windows.h>

#include <string>

// With a trailing backslash.
inline std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full(path, length);
    return full.substr(0, full.find_last_of(L"\\/") + 1);
}
