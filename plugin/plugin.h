// The plug-in frame, on top of everything else: the record through which
// the host learns what the plug-in is, and the seven exports through which
// it drives the plug-in.
#pragma once

#include "base/base.h"

// The record GetPluginInfo hands to the host (64-bit layout).
struct PluginInfo {
    const wchar_t* name;
    const wchar_t* author;
    const wchar_t* email;
    const wchar_t* webPage;
    const wchar_t* description;
    const wchar_t* implements;  // "clavonet,*key": a command and a key handler
    int32_t major;
    int32_t minor;
    int32_t build;
    uint8_t reserved[20];  // zero, never written
};
static_assert(offsetof(PluginInfo, description) == 32);
static_assert(offsetof(PluginInfo, implements) == 40);
static_assert(offsetof(PluginInfo, major) == 48);
static_assert(offsetof(PluginInfo, build) == 56);
static_assert(offsetof(PluginInfo, reserved) == 60);
static_assert(sizeof(PluginInfo) == 80);

// Exported under exactly these names (clavonet.def).
extern "C" {
PluginInfo* GetPluginInfo(void);
int InitializePlugin(void);
int ShutdownPlugin(void);
int key(KeyEventRecord* record);
int clavonet(wchar_t* arguments);
int Usage(const wchar_t* name, wchar_t* out);
int Help(const wchar_t* name, ...);
}
