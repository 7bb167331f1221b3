// Hotkey names and key codes, both ways, in the generation in force. Pure:
// no platform or host call.
#include "keys/keys.h"

namespace {

constexpr int NoColumn = -1;

// The column named by each modifier mask. Shift+Alt names no combination;
// Shift+Ctrl+Alt only one with a seventh column.
constexpr int ColumnOfMask[ModifierMaskCount] = {
    ColumnNone,      ColumnShift, ColumnCtrl,    ColumnCtrlShift,
    ColumnAlt,       NoColumn,    ColumnCtrlAlt, ColumnCtrlAltShift,
};

struct ModifierWord {
    const wchar_t* word;
    int bit;
};

constexpr ModifierWord ModifierWords[] = {
    {L"s", ModifierShift}, {L"shift", ModifierShift},
    {L"c", ModifierCtrl},  {L"ctl", ModifierCtrl},   {L"ctrl", ModifierCtrl}, {L"control", ModifierCtrl},
    {L"a", ModifierAlt},   {L"alt", ModifierAlt},
};

// The modifier bit a word stands for, or 0 when it is no modifier word.
int ModifierBit(const wchar_t* word) {
    for (const ModifierWord& modifier : ModifierWords) {
        if (EqualsIgnoringCase(word, modifier.word)) return modifier.bit;
    }
    return 0;
}

// Replaces an alias by its key name, scanning every alias in order so that
// a replaced name is compared with the aliases after it.
void ReplaceAliases(wchar_t (&name)[TextCapacity]) {
    for (int i = 0; i < KeyAliasCount(); ++i) {
        if (EqualsIgnoringCase(name, KeyAlias(i))) CopyText(name, KeyAliasName(i));
    }
}

}  // namespace

// Modifier words each ended by a "-", then the key name. A "-" that would
// start a token is part of it, so "-" and "Alt--" name the key "-".
KeyCode ParseHotkeyName(const wchar_t* text) {
    wchar_t token[TextCapacity];
    int length = 0;
    int mask = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'-' && length > 0) {
            token[length] = 0;
            const int bit = ModifierBit(token);
            if (!bit) return 0;
            mask |= bit;
            length = 0;
        } else if (length < TextCapacity - 1) {
            token[length++] = *p;
        }
    }
    token[length] = 0;
    if (length == 0) return 0;

    const int column = ColumnOfMask[mask];
    if (column == NoColumn || column >= KeyColumnCount()) return 0;

    ReplaceAliases(token);
    KeyCode code = 0;
    for (int row = 0; row < KeyCount(); ++row) {
        if (EqualsIgnoringCase(token, KeyName(row))) code = KeyCell(row, column);
    }
    return code;
}

// Where a code stands in two cells, the later cell names it. Only positive
// codes are looked for: the table marks -1 and -2 name no hotkey.
int FormatHotkeyName(KeyCode code, wchar_t (&out)[TextCapacity]) {
    if (code == 0) {
        CopyText(out, L"None");
        return 0;
    }
    int foundRow = -1;
    int foundColumn = -1;
    if (code > 0) {
        for (int row = 0; row < KeyCount(); ++row) {
            for (int column = 0; column < KeyColumnCount(); ++column) {
                if (KeyCell(row, column) == code) {
                    foundRow = row;
                    foundColumn = column;
                }
            }
        }
    }
    if (foundRow < 0) {
        CopyText(out, L"(unknown)");
        return -1;
    }
    CopyText(out, ModifierPrefixes[foundColumn]);
    AppendText(out, KeyName(foundRow));
    return 0;
}

int IsValidHotkey(KeyCode code) {
    if (code <= 0) return 0;
    for (int row = 0; row < KeyCount(); ++row) {
        for (int column = 0; column < KeyColumnCount(); ++column) {
            if (KeyCell(row, column) == code) return 1;
        }
    }
    return 0;
}
