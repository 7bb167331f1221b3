// File-name services of the stand-in host.
#define HOST_API
#include "base/base.h"

namespace {

// Characters no Windows file name can hold.
bool HasInvalidCharacter(const wchar_t* name) {
    for (; *name; ++name) {
        if (*name < 0x20) return true;
        switch (*name) {
        case L'<':
        case L'>':
        case L'|':
        case L'"':
        case L'*':
        case L'?': return true;
        default: break;
        }
    }
    return false;
}

}  // namespace

// The full path with each existing component in the case the file system
// keeps; trueName stays empty for a name that cannot be a file name.
int QueryTrueName(const wchar_t* name, wchar_t* trueName) {
    if (!name || !trueName || !*name || HasInvalidCharacter(name)) return 1;
    const DWORD length = GetFullPathNameW(name, TrueNameCapacity, trueName, nullptr);
    if (length == 0 || length >= TrueNameCapacity) {
        trueName[0] = 0;
        return 1;
    }
    // Wine's GetLongPathNameW overruns a MAX_PATH buffer of its own for a
    // longer path: such a path keeps the form GetFullPathNameW gave it.
    if (length >= MAX_PATH) return 0;
    static wchar_t exact[TrueNameCapacity];
    const DWORD exactLength = GetLongPathNameW(trueName, exact, TrueNameCapacity);
    if (exactLength > 0 && exactLength < TrueNameCapacity) lstrcpyW(trueName, exact);
    return 0;
}

int QueryIsFile(const wchar_t* name) {
    if (!name || !*name) return 0;
    const DWORD attributes = GetFileAttributesW(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
