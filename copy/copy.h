// The hotkey copy as the plug-in frame uses it: the key handler that
// watches every keystroke of the host's line editor. The clipboard copy it
// makes for the hotkey is private to copy/.
#pragma once

#include "base/base.h"

// Takes the configured hotkey from the host's key event: the key code is
// set to 0, so the host drops the keystroke, and the command line goes to
// the clipboard. Every other keystroke is left as it was. Always 0.
int HandleKeyEvent(KeyEventRecord* record);
