// The exports through which the host hands over keystrokes, the clavonet
// command and its usage and help requests.
#include "command/command.h"
#include "copy/copy.h"
#include "plugin/plugin.h"

int key(KeyEventRecord* record) {
    return HandleKeyEvent(record);
}

int clavonet(wchar_t* arguments) {
    return SettingsCommand(arguments);
}

int Usage(const wchar_t* name, wchar_t* out) {
    return CommandUsage(name, out);
}

// Only the first argument is read.
int Help(const wchar_t* name, ...) {
    return ShowCommandHelp(name);
}
