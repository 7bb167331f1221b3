// Private to command/: the help text, the settings report and the system's error texts.
#pragma once

#include "command/command.h"

// The command's help text, for /? and the host's help request.
extern const wchar_t HelpText[];

// The help text of the named command, or null.
const wchar_t* CommandHelpText(const wchar_t* name);

// Prints the current hotkey and sounds.
void WriteSettingsReport();

// The system's text for a Win32 error code, without trailing white space.
void SystemErrorText(int code, wchar_t (&out)[TextCapacity]);
