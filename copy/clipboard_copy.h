// Private to copy/: the clipboard copy and its outcome.
#pragma once

#include "copy/copy.h"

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
