// The plug-in's help box. Wine shows no message box without a display, so
// there the shell writes the box's caption and text in the terminal.
#pragma once

#include "standin/shell/plugin_host.h"

// Routes the plug-in's MessageBoxW through the shell. Call after each load.
void InterceptHelpBox(const LoadedPlugin& plugin);
