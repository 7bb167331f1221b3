// The host's help request for the plug-in's commands: the whole help text
// in a message box.
#include "command/command_texts.h"

// Over the foreground window, with the caption "Clavonet Plugin Help", and
// waits for the box to close.
int ShowCommandHelp(const wchar_t* name) {
    const wchar_t* text = CommandHelpText(name);
    if (!text) return 0;
    wchar_t caption[TextCapacity];
    CopyBounded(caption, PluginName);
    AppendText(caption, L" Plugin Help");
    MessageBoxW(GetForegroundWindow(), text, caption, MB_OK);
    return 1;
}
