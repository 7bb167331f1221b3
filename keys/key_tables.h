// Private to keys/: the key tables and the table in force; used by keys/*.cpp, tests and the fuzz targets.
#pragma once

#include "keys/keys.h"

// The host's version, 0 when it reports none that is usable; set once by
// DetectHostVersion.
extern int HostVersion;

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
