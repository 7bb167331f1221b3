// The key-table generation in force, chosen once by the host's version.
#include "keys/key_tables.h"

int HostVersion = 0;
bool UseCurrentKeyTable = false;

// "%_4ver" as a base-10 number; 24.00 reads as 24. Versions outside 8-100
// are not usable, and an unusable version selects the legacy tables.
void DetectHostVersion() {
    wchar_t buffer[TextCapacity];
    CopyBounded(buffer, L"%_4ver");
    ExpandVariables(buffer, 1);
    buffer[TextCapacity - 1] = 0;

    int32_t value = 0;
    const bool fits = ReadDecimal(buffer, value);
    HostVersion = (fits && value >= 8 && value <= 100) ? value : 0;
    UseCurrentKeyTable = HostVersion > 23;
}
