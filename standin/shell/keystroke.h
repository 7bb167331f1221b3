// Offering keystrokes to the plug-in's key handler, with modifier keys held,
// and reading back what the clipboard holds.
#pragma once

#include "standin/shell/escapes.h"
#include "standin/shell/plugin_host.h"

#include <string>

enum HeldModifier { HeldShift = 1, HeldCtrl = 2, HeldAlt = 4 };

// Routes the plug-in's GetAsyncKeyState through the shell's own modifier
// state, so a script can hold Shift, Ctrl and Alt, and notes which sound
// the plug-in plays. Call after each load.
void InterceptPluginCalls(const LoadedPlugin& plugin);
void SetHeldModifiers(int held);

struct KeystrokeResult {
    bool consumed = false;
    int codeAfter = 0;
    std::wstring nameAfter;
    std::wstring sound;  // what the plug-in played: "none", "the host's beep", ...
};

// Builds the host's key-event record and calls the key handler. A key
// reported by name (code 0) carries the name; currentHost decides whether
// a name buffer is passed at all.
KeystrokeResult OfferKeystroke(const LoadedPlugin& plugin, int code, const std::wstring& name,
                               const std::wstring& commandLine, bool currentHost);

// The clipboard's text in quotes, written in the form of the line that asks
// (escapes.h), or a note in parentheses when it has none.
std::wstring ClipboardText(LineForm form);
