// The shell's command runner, shared by scripts, -c commands and the
// interactive prompt.
#pragma once

#include "standin/shell/plugin_host.h"

#include <string>

// The plug-in the shell has loaded.
const LoadedPlugin& ShellPlugin();
// True while the host's version (%_4ver) is 24 or later.
bool CurrentHost();
// Runs one command line; false ends the shell.
bool RunLine(const std::wstring& line);
