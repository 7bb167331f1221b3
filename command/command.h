// The clavonet command: its argument tokenizer, the command itself with its
// report and help text, and the host's usage and help queries.
#pragma once

#include "base/base.h"

inline constexpr int MAX_ARGS = 1024;
inline constexpr int MAX_ARG_LEN = 8192;

// The arguments of the latest TokenizeArguments call, valid until the next.
struct ArgumentList {
    wchar_t* argv[MAX_ARGS];
    int32_t arglen[MAX_ARGS];
    int32_t argc;
    wchar_t argbuf[MAX_ARG_LEN];
};
extern ArgumentList ArgList;

// Splits the command's argument text into ArgList; the number of arguments,
// or -1 for a null text or after the overflow message.
int TokenizeArguments(const wchar_t* text);

// The clavonet command on the host's argument text: 0 done, 1 a usage
// error, an invalid value or a null text, 2 the settings were not saved.
int SettingsCommand(wchar_t* arguments);

// The command's help text, for /? and the host's help request.
extern const wchar_t HelpText[];

// Prints the current hotkey and sounds.
void WriteSettingsReport();

// The system's text for a Win32 error code, without trailing white space.
void SystemErrorText(int code, wchar_t (&out)[TextCapacity]);

// The syntax of the named command and what follows it, into out (1024
// characters): 1, or 0 for a name that is not one of the plug-in's commands
// or that begins with "@" or "_".
int CommandUsage(const wchar_t* name, wchar_t* out);
// The help text of the named command, or null.
const wchar_t* CommandHelpText(const wchar_t* name);
// Shows the named command's help in a message box and waits for it to
// close: 1, or 0 for a name that is not one of the plug-in's commands.
int ShowCommandHelp(const wchar_t* name);
