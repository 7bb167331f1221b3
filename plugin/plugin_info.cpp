// What the host learns of the plug-in, and its last call.
#include "plugin/plugin.h"
#include "sounds/sounds.h"

namespace {
PluginInfo Info;
}

// Fills the record on every call; the host may ask any number of times.
PluginInfo* GetPluginInfo(void) {
    Info.name = PluginName;
    Info.author = L"Tarnwick";
    Info.email = L"clavonet@tarnwick.example";
    Info.webPage = L"https://tarnwick.example/clavonet";
    Info.description = L"Hotkeys to copy and paste the entire command line.";
    Info.implements = L"clavonet,*key";
    Info.major = static_cast<int32_t>(VersionMajor);
    Info.minor = static_cast<int32_t>(VersionMinor);
    Info.build = static_cast<int32_t>(VersionBuild);
    return &Info;
}

// Nothing is saved at shutdown. The built-in sound, which plays from this
// module, is stopped if it may still be playing: the host may unload the
// plug-in next. Any other sound plays on.
int ShutdownPlugin(void) {
    StopSounds();
    return 0;
}
