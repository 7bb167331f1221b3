// Private to keys/: the index of every key name, which the compiler builds from the key tables.
#pragma once

#include "keys/key_tables.h"

// ---- The name index ----------------------------------------------------------------
// Every text that names a key in either generation (a key name or an alias)
// or a modifier, with what it names. Built by the compiler from the key
// tables (key_name_index.cpp); a text's ASCII-folded hash picks a slot, and
// the slots from there on, up to a free one, lead to the entries it may be.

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

// The words a hotkey name may spell a modifier with, and its ModifierMask bit.
struct ModifierWord {
    wchar_t text[8];
    uint8_t bit;
};
inline constexpr ModifierWord ModifierWords[] = {
    {L"s", ModifierShift},   {L"shift", ModifierShift},  {L"c", ModifierCtrl}, {L"ctl", ModifierCtrl},
    {L"ctrl", ModifierCtrl}, {L"control", ModifierCtrl}, {L"a", ModifierAlt},  {L"alt", ModifierAlt},
};
inline constexpr int ModifierWordCount = static_cast<int>(std::size(ModifierWords));

// Room for every text of the tables and the modifier words; the distinct
// ones, ignoring ASCII case, fill the index's entries from the first.
inline constexpr int KeyNameCapacity =
    LegacyKeyCount + LegacyAliasCount + CurrentKeyCount + CurrentAliasCount + ModifierWordCount;
inline constexpr int KeyNameSlots = 256;

// A slot: its entry's number + 1 in the low byte (0 in a free slot), and in
// the high byte the KeyNameFingerprint of the entry's text, so that most
// texts that are not the entry's are told apart without reading it.
struct KeyNameIndexTable {
    uint16_t slots[KeyNameSlots];
    KeyNameEntry entries[KeyNameCapacity];
};
extern const KeyNameIndexTable KeyNameIndex;

// The text of an entry, as its table writes it.
constexpr const wchar_t* KeyNameText(KeyNameSource source, int index) {
    switch (source) {
    case FromLegacyKey: return LegacyKeyTable[index].name;
    case FromLegacyAlias: return LegacyKeyAliases[index].alias;
    case FromCurrentKey: return CurrentKeyTable[index].name;
    case FromCurrentAlias: return CurrentKeyAliases[index].alias;
    case FromModifierWord: return ModifierWords[index].text;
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
static_assert(KeyNameCapacity < 255, "a slot holds an entry's number + 1 in 8 bits");
