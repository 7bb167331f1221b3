// The seven exports of a loaded clavonet.dll, found by name as a host finds
// them. Header-only, so that a test program that must link nothing else
// (unload_test) can use it too.
#pragma once

#include "plugin/plugin.h"

struct ShippedExports {
    HMODULE module;
    PluginInfo* (*GetPluginInfo)();
    int (*InitializePlugin)();
    int (*ShutdownPlugin)();
    int (*key)(KeyEventRecord*);
    int (*clavonet)(wchar_t*);
    int (*Usage)(const wchar_t*, wchar_t*);
    int (*Help)(const wchar_t*, ...);

    // The module and every export found.
    bool Complete() const {
        return module && GetPluginInfo && InitializePlugin && ShutdownPlugin && key && clavonet && Usage && Help;
    }
};

// The exports of module; a null module, or a missing export, leaves nulls.
inline ShippedExports FindExports(HMODULE module) {
    const auto find = [module]<typename F>(F& function, const char* name) {
        function = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    };
    ShippedExports exports{};
    exports.module = module;
    find(exports.GetPluginInfo, "GetPluginInfo");
    find(exports.InitializePlugin, "InitializePlugin");
    find(exports.ShutdownPlugin, "ShutdownPlugin");
    find(exports.key, "key");
    find(exports.clavonet, "clavonet");
    find(exports.Usage, "Usage");
    find(exports.Help, "Help");
    return exports;
}

// Alt-C as a host of version 24 or later reports it (key code and name),
// on line: whether the plug-in took the keystroke.
inline bool PressAltC(const ShippedExports& plugin, wchar_t* line) {
    wchar_t name[16] = L"Alt-C";
    KeyEventRecord record{};
    record.keyCode = 0x1002E;
    record.commandLine = line;
    record.keyName = name;
    plugin.key(&record);
    return record.keyCode == 0;
}
