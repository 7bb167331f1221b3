/*
 * Turns the host's %_4ver text into HostVersion and sets UseCurrentKeyTable from it.
 */
#include "plugin/plugin.h"
#include "plugin/text.h"

#include <cerrno>
#include <cwchar>

int HostVersion = 0;
bool UseCurrentKeyTable = false;

void DetectHostVersion() {
    wchar_t buffer[TextCapacity];
    CopyText(buffer, TextCapacity, L"%_4ver");
    ExpandVariables(buffer, 1);
    buffer[TextCapacity - 1] = 0;

    errno = 0;
    const long value = wcstol(buffer, nullptr, 10);
    // Unparsable text (wcstol gives 0), overflow, or a value outside 8 to 100 leaves HostVersion
    // 0, so UseCurrentKeyTable stays false; 24 sets it true.
    HostVersion = (errno != ERANGE && value >= 8 && value <= 100) ? static_cast<int>(value) : 0;
    UseCurrentKeyTable = HostVersion > 23;
}
