// The key vocabulary: the key tables of both host generations, the
// generation in force, and hotkey names (parse, format, list, validate).
#pragma once

#include "base/base.h"

// Positive: the host's value for a keystroke (bits 0-16) with the plug-in's
// modifier bits (17-18). 0: no key / no hotkey. Negative values are table
// marks only.
using KeyCode = int32_t;
inline constexpr KeyCode KeyInvalid = -1;     // exists as a name, cannot be a hotkey
inline constexpr KeyCode KeyNotAllowed = -2;  // an ordinary typing key

// Modifier keys, as a hotkey name spells them and as the key handler finds
// them held: Shift 1, Ctrl 2, Alt 4.
enum ModifierMask : int {
    ModifierShift = 1,
    ModifierCtrl = 2,
    ModifierAlt = 4,
    ModifierMaskCount = 8,
};

// The plug-in's own modifier bits (17-18 of a key code), added to the
// host's value by the modifier keys held.
inline constexpr KeyCode CtrlShiftBits = 0x20000;
inline constexpr KeyCode CtrlAltBits = 0x40000;
inline constexpr KeyCode CtrlAltShiftBits = 0x60000;

// ---- The generation in force --------------------------------------------------

// The host's version, 0 when it reports none that is usable; set once by
// DetectHostVersion.
extern int HostVersion;
// True for hosts of version 24 and later: selects the current key tables
// and the key handler's key-name path.
extern bool UseCurrentKeyTable;
// Reads %_4ver and sets HostVersion and UseCurrentKeyTable.
void DetectHostVersion();

// ---- Key tables ---------------------------------------------------------------
// For every key its name and, per modifier column, the key code of that
// combination or a mark (-1 invalid, -2 an ordinary typing key).

// Modifier columns, in table order; each names its cells with its prefix.
enum KeyColumn : int {
    ColumnNone = 0,
    ColumnShift = 1,
    ColumnCtrl = 2,
    ColumnAlt = 3,
    ColumnCtrlShift = 4,
    ColumnCtrlAlt = 5,
    ColumnCtrlAltShift = 6,  // current generation only
};

inline constexpr int ModifierColumnCount = 7;
inline constexpr int PrefixCapacity = 16;
inline constexpr int AliasCapacity = 16;

inline constexpr int LegacyKeyCount = 74;
inline constexpr int LegacyColumnCount = 6;
inline constexpr int LegacyNameCapacity = 8;
inline constexpr int LegacyAliasCount = 17;

inline constexpr int CurrentKeyCount = 72;
inline constexpr int CurrentColumnCount = 7;
inline constexpr int CurrentNameCapacity = 10;
inline constexpr int CurrentAliasCount = 25;

struct LegacyKeyRow {
    wchar_t name[LegacyNameCapacity];
    KeyCode cells[LegacyColumnCount];
};

struct LegacyKeyAlias {
    wchar_t alias[AliasCapacity];
    wchar_t name[LegacyNameCapacity];
};

struct CurrentKeyRow {
    wchar_t name[CurrentNameCapacity];
    KeyCode cells[CurrentColumnCount];
};

struct CurrentKeyAlias {
    wchar_t alias[AliasCapacity];
    wchar_t name[CurrentNameCapacity];
};

// "", "Shift-", "Ctrl-", "Alt-", "Ctrl-Shift-", "Ctrl-Alt-", "Ctrl-Alt-Shift-";
// both generations, the legacy one using the first six.
extern const wchar_t ModifierPrefixes[ModifierColumnCount][PrefixCapacity];

extern const LegacyKeyRow LegacyKeyTable[LegacyKeyCount];
extern const LegacyKeyAlias LegacyKeyAliases[LegacyAliasCount];
extern const CurrentKeyRow CurrentKeyTable[CurrentKeyCount];
extern const CurrentKeyAlias CurrentKeyAliases[CurrentAliasCount];

// The key table in force. Each of these reads UseCurrentKeyTable when it
// is called; rows and columns are counted from 0 and must lie below the
// matching count.
int KeyCount();
int KeyColumnCount();
const wchar_t* KeyName(int row);
KeyCode KeyCell(int row, int column);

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

// ---- Hotkey names ---------------------------------------------------------------

// Key name text to the active table's cell; 0 for an unknown name or a
// syntax error, -1 or -2 straight from the table.
KeyCode ParseHotkeyName(const wchar_t* text);
// The display name of code: "None" for 0, "(unknown)" (result -1) for a
// negative code or one no cell holds.
int FormatHotkeyName(KeyCode code, wchar_t (&out)[TextCapacity]);
// Writes every available hotkey of the active table, one key a line.
int ListHotkeys();
// 1 when code is positive and stands in the active key table.
int IsValidHotkey(KeyCode code);
