// Private to keys/: the index of every key name; built by key_tables.cpp, read by hotkey_names.cpp.
#pragma once

#include "keys/key_tables.h"

// ---- The name index ----------------------------------------------------------------
// Every text that names a key in either generation (a key name or an alias)
// or a modifier, with what it names. Built by the compiler from the tables
// above; a text's ASCII-folded hash picks a slot, and the slots from there
// on, up to a free one, lead to the entries it may be.

// Where an entry's text stands.
enum KeyNameSource : uint8_t {
    FromLegacyKey,
    FromLegacyAlias,
    FromCurrentKey,
    FromCurrentAlias,
    FromModifierWord,
};

struct KeyNameEntry {
    KeyNameSource source;
    uint8_t index;     // its row or alias number there
    uint8_t modifier;  // its ModifierMask bit as a modifier word; 0 when it is none
    int8_t row[2];     // the key row it names, aliases followed: legacy, current; -1 none
};

inline constexpr int KeyNameCount = 108;  // distinct texts, ignoring ASCII case
inline constexpr int KeyNameSlots = 256;
inline constexpr int ModifierWordCount = 8;

// A slot: its entry's number + 1 in the low byte (0 in a free slot), and in
// the high byte the KeyNameFingerprint of the entry's text, so that most
// texts that are not the entry's are told apart without reading it.
struct KeyNameTable {
    uint16_t slots[KeyNameSlots];
    KeyNameEntry entries[KeyNameCount];
};
extern const KeyNameTable KeyNames;

// "s", "shift", "c", "ctl", "ctrl", "control", "a", "alt".
extern const wchar_t ModifierWords[ModifierWordCount][8];

// The text of an entry, as its table writes it.
constexpr const wchar_t* KeyNameText(KeyNameSource source, int index) {
    switch (source) {
    case FromLegacyKey: return LegacyKeyTable[index].name;
    case FromLegacyAlias: return LegacyKeyAliases[index].alias;
    case FromCurrentKey: return CurrentKeyTable[index].name;
    case FromCurrentAlias: return CurrentKeyAliases[index].alias;
    case FromModifierWord: return ModifierWords[index];
    }
    return L"";
}

// The hash of a folded text, one character at a time (FNV-1a on 16 bits);
// after a Fibonacci mix its top 8 bits give the slot it starts from, and
// the 8 below them its fingerprint.
inline constexpr uint32_t KeyNameHashSeed = 2166136261u;
constexpr uint32_t KeyNameHash(uint32_t hash, wchar_t folded) {
    return (hash ^ folded) * 16777619u;
}
constexpr int KeyNameSlot(uint32_t hash) {
    return static_cast<int>((hash * 2654435769u) >> 24);
}
constexpr unsigned KeyNameFingerprint(uint32_t hash) {
    return ((hash * 2654435769u) >> 16) & 0xFFu;
}
static_assert(KeyNameSlots == 256, "KeyNameSlot takes the hash's top 8 bits");
static_assert(KeyNameCount < 255, "a slot holds an entry's number + 1 in 8 bits");
