#include "base/base.h"

// Set by the library's entry point when the system loads the plug-in.
HMODULE PluginModule = nullptr;
