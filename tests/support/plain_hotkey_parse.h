// ParseHotkeyName as the naming rules read, scan by scan over the plug-in's
// tables: tokens of at most 1023 characters, modifier words in a list, the
// aliases replaced in their order, the last row of the name. Nothing
// clever: the reference that the plug-in's name index is tested against,
// and the baseline that make bench times it against.
#pragma once

#include "keys/key_tables.h"
#include "tests/support/ascii_case.h"

#include <cstddef>

// Whole texts equal with A-Z equal to a-z.
inline bool PlainSameName(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
        if (!*a) return true;
    }
}

template <typename Row, size_t Rows, typename Alias, size_t Aliases>
KeyCode PlainParse(const wchar_t* text, const Row (&rows)[Rows], const Alias (&aliases)[Aliases], int columns) {
    const struct {
        const wchar_t* word;
        int bit;
    } words[] = {{L"s", 1},    {L"shift", 1},   {L"c", 2}, {L"ctl", 2},
                 {L"ctrl", 2}, {L"control", 2}, {L"a", 4}, {L"alt", 4}};
    wchar_t token[1024];
    int length = 0;
    int mask = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'-' && length > 0) {
            token[length] = 0;
            int bit = 0;
            for (const auto& entry : words) {
                if (PlainSameName(token, entry.word)) bit = entry.bit;
            }
            if (!bit) return 0;
            mask |= bit;
            length = 0;
        } else if (length < 1023) {
            token[length++] = *p;
        }
    }
    token[length] = 0;
    if (length == 0) return 0;
    const int columnOfMask[8] = {0, 1, 2, 4, 3, -1, 5, 6};
    const int column = columnOfMask[mask];
    if (column < 0 || column >= columns) return 0;
    const wchar_t* name = token;
    for (const Alias& alias : aliases) {
        if (PlainSameName(name, alias.alias)) name = alias.name;
    }
    KeyCode code = 0;
    for (const Row& row : rows) {
        if (PlainSameName(name, row.name)) code = row.cells[column];
    }
    return code;
}

inline KeyCode PlainParse(const wchar_t* text, bool current) {
    return current ? PlainParse(text, CurrentKeyTable, CurrentKeyAliases, CurrentColumnCount)
                   : PlainParse(text, LegacyKeyTable, LegacyKeyAliases, LegacyColumnCount);
}
