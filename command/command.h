// The clavonet command as the plug-in frame uses it: the command itself and
// the host's usage and help queries. The tokenizer, the help text and the
// report are private to command/.
#pragma once

#include "base/base.h"

// The clavonet command on the host's argument text: 0 done, 1 a usage
// error, an invalid value or a null text, 2 the settings were not saved.
int SettingsCommand(wchar_t* arguments);

// The syntax of the named command and what follows it, into out (1024
// characters): 1, or 0 for a name that is not one of the plug-in's commands
// or that begins with "@" or "_".
int CommandUsage(const wchar_t* name, wchar_t* out);
// Shows the named command's help in a message box and waits for it to
// close: 1, or 0 for a name that is not one of the plug-in's commands.
int ShowCommandHelp(const wchar_t* name);
