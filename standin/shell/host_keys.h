// The host's keyboard: the value and the name with which the host reports a
// console key event to a plug-in's key handler, in each host generation.
#pragma once

#include <windows.h>

#include <string>

struct HostKey {
    int code = 0;       // the host's value, bits 0-16 only
    std::wstring name;  // the combination's name, as "Ctrl-Shift-F1"
};

// The key the host reports for a key-down event, for a current (version 24
// and later) or a legacy host. False for keys the host does not report:
// ordinary typing, modifier keys, and combinations its keyboard lacks.
bool HostKeyOf(WORD virtualKey, DWORD controlKeyState, bool currentHost, HostKey& key);

// True while the host's version (%_4ver) is 24 or later: a current host,
// with the current keyboard.
bool CurrentHost();

// Shift, Ctrl and Alt of an event's control-key state as HeldModifier bits.
int HeldModifiersOf(DWORD controlKeyState);
