/*
 * Loads a plug-in DLL and checks that it exports GetPluginInfo, InitializePlugin and
 * ShutdownPlugin. It then checks the returned info record and splits its comma-separated
 * implements list into command names and one key-handler name before calling InitializePlugin.
 * Every failure after LoadLibraryW goes through UnloadPlugin, which calls ShutdownPlugin only once
 * GetPluginInfo has returned a record, then frees the module and empties the LoadedPlugin.
 */
#include "standin/shell/plugin_host.h"

#include "standin/shell/system_text.h"

#include <string>

namespace {

// Export names are narrowed unit by unit: ASCII is kept and any other unit becomes '?', so L"Käse"
// is looked up as "K?se".
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

}  // namespace

void* PluginExport(HMODULE module, const std::wstring& name) {
    return reinterpret_cast<void*>(GetProcAddress(module, Narrow(name).c_str()));
}

bool LoadPlugin(const std::wstring& path, LoadedPlugin& plugin, std::wstring& error) {
    // Cleared first so that on any failure plugin holds no module or names from an earlier load.
    plugin = LoadedPlugin{};
    plugin.module = LoadLibraryW(path.c_str());
    if (!plugin.module) {
        error = L"cannot load " + path + L": " + SystemErrorText(GetLastError());
        return false;
    }
    using InfoFunction = PluginInfo* (*)();
    using InitFunction = int (*)();
    const auto getInfo = PluginFunction<InfoFunction>(plugin.module, L"GetPluginInfo");
    const auto initialize = PluginFunction<InitFunction>(plugin.module, L"InitializePlugin");
    if (!getInfo || !initialize || !PluginExport(plugin.module, L"ShutdownPlugin")) {
        error = path + L" is not a plug-in: GetPluginInfo, InitializePlugin or ShutdownPlugin is missing";
        UnloadPlugin(plugin);
        return false;
    }
    plugin.info = getInfo();
    // The record must have a non-empty name and a non-null implements; an empty implements string
    // passes and lists nothing.
    if (!plugin.info || !plugin.info->name || !*plugin.info->name || !plugin.info->implements) {
        error = path + L" returned an incomplete plug-in record";
        UnloadPlugin(plugin);
        return false;
    }
    const std::wstring implements = plugin.info->implements;
    // The <= reads the piece after the last comma. "Foo,*Keys," yields "Foo", "*Keys", then an
    // empty piece at start 10 that is skipped, and start 11 ends the loop.
    for (size_t start = 0; start <= implements.size();) {
        size_t end = implements.find(L',', start);
        if (end == std::wstring::npos) end = implements.size();
        const std::wstring name = implements.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        // A leading '*' marks the key handler; a later starred name replaces an earlier one.
        const bool isKeyHandler = name[0] == L'*';
        const std::wstring exportName = isKeyHandler ? name.substr(1) : name;
        // Each listed name must be exported under its name without the star, or the whole load
        // fails.
        if (!PluginExport(plugin.module, exportName)) {
            error = path;
            error += L" lists " + name + L" but does not export it";
            UnloadPlugin(plugin);
            return false;
        }
        if (isKeyHandler) {
            plugin.keyHandler = exportName;
        } else {
            plugin.commands.push_back(exportName);
        }
    }
    // Runs only after every check has passed; its return value is not looked at.
    initialize();
    return true;
}

void UnloadPlugin(LoadedPlugin& plugin) {
    // A plugin with no module is left alone, so a second call does nothing.
    if (!plugin.module) return;
    if (plugin.info) {
        using ShutdownFunction = int (*)();
        if (const auto shutdown = PluginFunction<ShutdownFunction>(plugin.module, L"ShutdownPlugin")) shutdown();
    }
    FreeLibrary(plugin.module);
    plugin = LoadedPlugin{};
}
