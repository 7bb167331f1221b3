// Loads a plug-in DLL the way the host does and calls into it.
#pragma once

#include "plugin/plugin.h"

#include <string>
#include <vector>

struct LoadedPlugin {
    HMODULE module = nullptr;
    PluginInfo* info = nullptr;
    std::vector<std::wstring> commands;  // plain names of the implements list
    std::wstring keyHandler;             // the "*" name, without the star
};

// LoadLibrary, GetPluginInfo with a check of the record, InitializePlugin.
// On failure returns false with the reason in error.
bool LoadPlugin(const std::wstring& path, LoadedPlugin& plugin, std::wstring& error);
// ShutdownPlugin, then FreeLibrary.
void UnloadPlugin(LoadedPlugin& plugin);
// The plug-in's export by name, or null.
void* PluginExport(HMODULE module, const std::wstring& name);
template <typename F> F PluginFunction(HMODULE module, const std::wstring& name) {
    return reinterpret_cast<F>(PluginExport(module, name));
}
