#include "plugin/plugin.h"

// Keeps the module handle so the built-in sound can be played from it.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) PluginModule = instance;
    return TRUE;
}
