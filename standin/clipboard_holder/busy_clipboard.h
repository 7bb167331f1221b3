// Another program holding the clipboard open, to try a copy that fails.
#pragma once

// Starts clipboard_holder.exe beside the shell and waits until it holds the
// clipboard; false when it could not.
bool HoldClipboard();
// Lets the holder close the clipboard and waits for it to end.
void ReleaseClipboard();
