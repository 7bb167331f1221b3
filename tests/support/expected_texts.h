// Fixed texts of the clavonet command, written out here independently of
// the plug-in's own copies.
#pragma once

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
    return L"\r\nClavonet v1.0.5 options:\r\n\n"
           L"    Clavonet hotkey . . . . . . . /K : " + hotkey + L"\r\n"
           L"    Clavonet success sound  . . . /C : " + success + L"\r\n"
           L"    Clavonet error sound  . . . . /E : " + error + L"\r\n";
}

inline const std::wstring DefaultReport = ExpectedReport(L"Alt-C", L"Success", L"Error");
