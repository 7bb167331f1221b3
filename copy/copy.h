// The hotkey copy: the key handler that watches every keystroke of the
// host's line editor, and the clipboard copy it makes for the hotkey.
#pragma once

#include "base/base.h"

// Takes the configured hotkey from the host's key event: the key code is
// set to 0, so the host drops the keystroke, and the command line goes to
// the clipboard. Every other keystroke is left as it was. Always 0.
int HandleKeyEvent(KeyEventRecord* record);

// The outcome of a copy, as the integers the host's conventions know.
enum CopyResult : int {
    CopyNoText = -1,   // a null text: nothing done, no sound
    CopyDone = 0,      // on the clipboard, or an empty text: nothing done, no sound
    CopyNoMemory = 1,  // global memory could not be allocated or locked
    CopyRefused = 2,   // the clipboard could not be opened, emptied or given the text
};

// Puts text on the clipboard as CF_UNICODETEXT and plays the success sound,
// or the failure sound when the copy failed.
CopyResult CopyTextToClipboard(const wchar_t* text);
