// The interactive prompt: a line editor on the console that, like the host's,
// offers every keystroke to the plug-in's key handler before it edits.
#pragma once

#include "standin/shell/escapes.h"
#include "standin/shell/plugin_host.h"

#include <string>

// Runs one command line, written in form; false ends the prompt.
using LineRunner = bool (*)(const std::wstring& line, LineForm form);

// True when standard input is a console.
bool InputIsConsole();
// Reads key events, offering each to plugin's key handler, and runs each
// line typed with runLine, as typed, until it or Ctrl-D ends the prompt.
// The plug-in object may be unloaded and loaded again by runLine.
void RunPrompt(const LoadedPlugin& plugin, LineRunner runLine);
