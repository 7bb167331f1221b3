#include "command/command_texts.h"

// Written as it stands by /?, /?? and the host's help box; the blanks before
// some line ends are part of the text.
const wchar_t HelpText[] =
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
