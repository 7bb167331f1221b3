// Fixed texts of the clavonet command, written out here independently of
// the plug-in's own copies.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

inline const std::wstring ExpectedHelp =
    L"Display and change plugin settings.\n"
    L"\n"
    L"CLAVONET /C: /D /E: /K: /L /R /S \r\n"
    L"\n"
    L"\t/C:\tset the Clavonet success sound\n"
    L"\t/D\trestore plugin defaults\n"
    L"\t/E:\tset the Clavonet error sound\n"
    L"\t/K:\tset the Clavonet hotkey\n"
    L"\t/L\tlist all supported hotkeys\n"
    L"\t/R\trestore saved defaults from the registry  \n"
    L"\t/S\tsave current settings to the registry\n"
    L"\n"
    L"Valid sounds for /C: and /E: include NONE, SUCCESS, ERROR,  \n"
    L"ASTERISK, QUESTION, HAND, EXCLAMATION, DEFAULT, and\n"
    L"filenames ending in .WAV.\n";

inline std::wstring ExpectedReport(const std::wstring& hotkey, const std::wstring& success, const std::wstring& error) {
    // clang-format off
    return L"\r\nClavonet v1.0.5 options:\r\n\n"
           L"    Clavonet hotkey . . . . . . . /K : " + hotkey + L"\r\n"
           L"    Clavonet success sound  . . . /C : " + success + L"\r\n"
           L"    Clavonet error sound  . . . . /E : " + error + L"\r\n";
    // clang-format on
}

inline const std::wstring DefaultReport = ExpectedReport(L"Alt-C", L"Success", L"Error");

// The seventeen sound names; a code's name in a report is the first listed
// here for it.
struct ExpectedSoundName {
    const wchar_t* name;
    int32_t code;
};
// clang-format off
inline const ExpectedSoundName ExpectedSoundNames[] = {
    {L"None",         0},
    {L"Success",      1},
    {L"Asterisk",    10},
    {L"Question",    11},
    {L"Hand",        12},
    {L"Exit",        13},
    {L"Start",       14},
    {L"Welcome",     15},
    {L"Exclamation", 16},
    {L"Exclam",      16},
    {L"Default",     17},
    {L"OK",          17},
    {L"Error",       29},
    {L"Honk",        29},
    {L"*",           10},
    {L"!",           16},
    {L"?",           11},
};
// clang-format on

// What a failed save reports on its second line: the system's one-line text
// for the code without trailing white space, "Unknown error" for -1, or
// "Error n" where the system has no text.
inline std::wstring ExpectedSystemText(LSTATUS status) {
    if (status == -1) return L"Unknown error";
    wchar_t text[1024] = {};
    if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                        nullptr, static_cast<DWORD>(status), 0, text, 1024, nullptr)) {
        return L"Error " + std::to_wstring(status);
    }
    std::wstring line = text;
    while (!line.empty() &&
           (line.back() == L' ' || (line.back() >= L'\t' && line.back() <= L'\r') || line.back() == 0xA0)) {
        line.pop_back();
    }
    return line;
}
