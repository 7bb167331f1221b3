// The plug-in frame: identity, host version, error prefix and the exports
// through which the host drives the plug-in.
#pragma once

#include "plugin/host.h"

// The record GetPluginInfo hands to the host (64-bit layout).
struct PluginInfo {
    const wchar_t* name;
    const wchar_t* author;
    const wchar_t* email;
    const wchar_t* webPage;
    const wchar_t* description;
    const wchar_t* implements;   // "clavonet,*key": a command and a key handler
    int32_t major;
    int32_t minor;
    int32_t build;
    uint8_t reserved[20];        // zero, never written
};
static_assert(offsetof(PluginInfo, description) == 32);
static_assert(offsetof(PluginInfo, implements) == 40);
static_assert(offsetof(PluginInfo, major) == 48);
static_assert(offsetof(PluginInfo, build) == 56);
static_assert(offsetof(PluginInfo, reserved) == 60);
static_assert(sizeof(PluginInfo) == 80);

inline constexpr wchar_t PluginName[] = L"Clavonet";
inline constexpr unsigned VersionMajor = 1;
inline constexpr unsigned VersionMinor = 0;
inline constexpr unsigned VersionBuild = 5;
inline constexpr unsigned VersionRevision = 3;
inline constexpr wchar_t PlatformTag[] = L"x64";

// The plug-in's own module, kept at load; the built-in sound lives in it.
extern HMODULE PluginModule;
// The host's version, 0 when it reports none that is usable; set once by
// InitializePlugin.
extern int HostVersion;
// True for hosts of version 24 and later: selects the current key tables
// and the key handler's key-name path.
extern bool UseCurrentKeyTable;

// Reads %_4ver and sets HostVersion and UseCurrentKeyTable.
void DetectHostVersion();
// Writes "Clavonet plugin: " and, inside a batch file, its name and line to
// standard error; every error message follows it on the same line.
void WriteErrorPrefix();
// The standard-error handle that every error message is written to.
HANDLE ErrorOutput();

extern "C" {
PluginInfo* GetPluginInfo(void);
int InitializePlugin(void);
int ShutdownPlugin(void);
int key(KeyEventRecord* record);
int clavonet(wchar_t* arguments);
int Usage(const wchar_t* name, wchar_t* out);
int Help(const wchar_t* name, ...);
}
