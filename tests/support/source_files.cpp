/*
 * Builds the Windows path of a source-tree file from the compile-time CLAVONET_SOURCE_DIR. The
 * folder and the relative path are joined with a slash and decoded from UTF-8. A path that begins
 * at a Unix root is given drive Z:, and every slash becomes a backslash.
 */
#include "tests/support/source_files.h"

#include <windows.h>

namespace {

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return {};
    // With MB_ERR_INVALID_CHARS, bytes that are not valid UTF-8 make the size 0, so the path comes
    // back empty.
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

}  // namespace

std::wstring SourceTreePath(const char* relativePath) {
    std::wstring path = FromUtf8(std::string(CLAVONET_SOURCE_DIR) + "/" + relativePath);
    if (!path.empty() && path[0] == L'/') path.insert(0, L"Z:");
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}
