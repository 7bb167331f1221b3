// The hotkey list of /L, written through the host.
#include "keys/key_tables.h"

// One line per key, its available combinations joined by " · ".
int ListHotkeys() {
    for (int row = 0; row < KeyCount(); ++row) {
        wchar_t line[TextCapacity];
        line[0] = 0;
        for (int column = 0; column < KeyColumnCount(); ++column) {
            if (KeyCell(row, column) <= 0) continue;
            if (line[0]) AppendText(line, L" \u00B7 ");
            AppendText(line, ModifierPrefixes[column]);
            AppendText(line, KeyName(row));
        }
        QPuts(line);
        QPuts(L"\r\n");
    }
    return 0;
}
