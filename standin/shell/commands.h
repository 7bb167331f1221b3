// The shell's commands and the plug-in they drive, shared by scripts, -c
// commands and the interactive prompt (prompt.h).
#pragma once

#include "standin/shell/escapes.h"
#include "standin/shell/plugin_host.h"

#include <string>

// Loads the plug-in the way the host does, from path, which restart uses
// again; false, with the reason written on standard error, when it fails.
bool LoadShellPlugin(const std::wstring& path);
// Unloads it, if it is loaded.
void UnloadShellPlugin();
// The plug-in the shell has loaded; the same object across restarts.
const LoadedPlugin& ShellPlugin();

// Shows each command, after "> ", before it runs.
void ShowEachCommand(bool on);
// Runs one command line, read in its form (escapes.h): a script's line or a
// -c command with its escapes replaced first, a line typed at the prompt as
// it is. False ends the shell.
bool RunLine(const std::wstring& line, LineForm form);
// The result of the last command, and so the shell's exit code.
int LastResult();
