// The clipboard as the tests read and fill it.
#pragma once

#include <optional>
#include <string>

// The clipboard's CF_UNICODETEXT, read no further than the block's own size
// and up to its first NUL; nullopt when it holds no text, and "(busy)" when
// another program holds it open.
std::optional<std::wstring> ReadClipboardText();

// Replaces the clipboard's content with text.
void PutOnClipboard(const std::wstring& text);
