// The host's usage and help requests for the plug-in's commands.
#include "command/command.h"
#include "plugin/plugin.h"
#include "plugin/text.h"

namespace {

constexpr wchar_t CommandNames[][10] = {L"clavonet"};
const wchar_t* const CommandHelp[] = {HelpText};
constexpr int CommandCount = sizeof CommandNames / sizeof CommandNames[0];

// The help text of the named command, or null.
const wchar_t* HelpFor(const wchar_t* name) {
    for (int i = 0; i < CommandCount; ++i) {
        if (EqualsIgnoringCase(name, CommandNames[i])) return CommandHelp[i];
    }
    return nullptr;
}

}  // namespace

// The syntax line and what follows it: the help text after its first run
// of line feeds. Names beginning with "@" or "_" are the host's own.
int Usage(const wchar_t* name, wchar_t* out) {
    if (name[0] == L'@' || name[0] == L'_') return 0;
    const wchar_t* text = HelpFor(name);
    if (!text) return 0;
    while (*text && *text != L'\n') ++text;
    while (*text == L'\n') ++text;
    CopyText(out, TextCapacity, text);
    return 1;
}

// Shows the whole help text in a message box over the foreground window and
// waits for it to close.
int Help(const wchar_t* name, ...) {
    wchar_t caption[TextCapacity];
    wsprintfW(caption, L"%s Plugin Help", PluginName);
    const wchar_t* text = HelpFor(name);
    if (!text) return 0;
    MessageBoxW(GetForegroundWindow(), text, caption, MB_OK);
    return 1;
}
