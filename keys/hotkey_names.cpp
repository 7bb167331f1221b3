// Hotkey names and key codes, both ways, and the active key table they
// read, in the generation in force. Pure: no platform or host call.
#include "keys/key_name_index.h"

int KeyCount() {
    return UseCurrentKeyTable ? CurrentKeyCount : LegacyKeyCount;
}

int KeyColumnCount() {
    return UseCurrentKeyTable ? CurrentColumnCount : LegacyColumnCount;
}

const wchar_t* KeyName(int row) {
    return UseCurrentKeyTable ? CurrentKeyTable[row].name : LegacyKeyTable[row].name;
}

KeyCode KeyCell(int row, int column) {
    return UseCurrentKeyTable ? CurrentKeyTable[row].cells[column] : LegacyKeyTable[row].cells[column];
}

namespace {

constexpr int NoColumn = -1;

// The column named by each modifier mask. Shift+Alt names no combination;
// Shift+Ctrl+Alt only one with a seventh column.
// clang-format off
constexpr int ColumnOfMask[ModifierMaskCount] = {
    ColumnNone,      ColumnShift, ColumnCtrl,    ColumnCtrlShift,
    ColumnAlt,       NoColumn,    ColumnCtrlAlt, ColumnCtrlAltShift,
};
// clang-format on

// The token being read: its folded text while it can still name anything,
// its length (saturated once it is too long to), and its hash.
class Token {
public:
    void Append(wchar_t c) {
        if (length_ >= MaxLength) return;
        const wchar_t folded = FoldAscii(c);
        if (length_ < MaxLength - 1) text_[length_] = folded;
        ++length_;
        hash_ = KeyNameHash(hash_, folded);
    }
    bool Empty() const { return length_ == 0; }
    void Clear() {
        length_ = 0;
        hash_ = KeyNameHashSeed;
    }
    // The index entry of this text, or null when no key or modifier has it.
    const KeyNameEntry* Find() const {
        if (length_ >= MaxLength) return nullptr;
        const unsigned fingerprint = KeyNameFingerprint(hash_);
        for (int slot = KeyNameSlot(hash_); KeyNameIndex.slots[slot] != 0; slot = (slot + 1) % KeyNameSlots) {
            const unsigned held = KeyNameIndex.slots[slot];
            if (held >> 8 != fingerprint) continue;
            const KeyNameEntry& entry = KeyNameIndex.entries[(held & 0xFF) - 1];
            if (Matches(KeyNameText(entry.source, entry.index))) return &entry;
        }
        return nullptr;
    }

private:
    // Longer than any text of the index: such a token names nothing.
    static constexpr int MaxLength = AliasCapacity;

    bool Matches(const wchar_t* name) const {
        for (int i = 0; i < length_; ++i) {
            if (FoldAscii(name[i]) != text_[i]) return false;
        }
        return name[length_] == 0;
    }

    wchar_t text_[MaxLength - 1]{};
    int length_ = 0;
    uint32_t hash_ = KeyNameHashSeed;
};

}  // namespace

// Modifier words each ended by a "-", then the key name. A "-" that would
// start a token is part of it, so "-" and "Alt--" name the key "-". Names
// are looked up in the index of every name and alias, whose entries carry
// the row each names after the aliases, in either generation.
KeyCode ParseHotkeyName(const wchar_t* text) {
    Token token;
    int mask = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'-' && !token.Empty()) {
            const KeyNameEntry* word = token.Find();
            if (!word || !word->modifier) return 0;
            mask |= word->modifier;
            token.Clear();
        } else {
            token.Append(*p);
        }
    }
    if (token.Empty()) return 0;

    const int column = ColumnOfMask[mask];
    if (column == NoColumn || column >= KeyColumnCount()) return 0;
    const KeyNameEntry* key = token.Find();
    const int row = key ? key->row[UseCurrentKeyTable ? 1 : 0] : -1;
    return row < 0 ? 0 : KeyCell(row, column);
}

// Where a code stands in two cells, the later cell names it. Only positive
// codes are looked for: the table marks -1 and -2 name no hotkey.
int FormatHotkeyName(KeyCode code, wchar_t (&out)[TextCapacity]) {
    if (code == 0) {
        CopyBounded(out, L"None");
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
        CopyBounded(out, L"(unknown)");
        return -1;
    }
    CopyBounded(out, ModifierPrefixes[foundColumn]);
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
