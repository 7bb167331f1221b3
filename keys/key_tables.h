// Private to keys/: the key tables of both host generations and the table in force.
#pragma once

#include "keys/keys.h"

#include <iterator>

// The host's version, 0 when it reports none that is usable; set once by
// DetectHostVersion.
extern int HostVersion;

// ---- Key tables ---------------------------------------------------------------
// For every key its name and, per modifier column, the key code of that
// combination or a mark (-1 invalid, -2 an ordinary typing key). Hosts up to
// version 23 use the legacy tables, later hosts the current ones. Each table
// is as long as its rows: the counts are read from the tables.

// Modifier columns, in table order; each names its cells with its prefix.
enum KeyColumn : int {
    // These values index each row's cells and ModifierPrefixes. They are not mask bits: Alt is 3
    // and Ctrl-Shift is 4, and ColumnOfMask in hotkey_names.cpp maps each modifier mask to its
    // column.
    ColumnNone = 0,
    ColumnShift = 1,
    ColumnCtrl = 2,
    ColumnAlt = 3,
    ColumnCtrlShift = 4,
    ColumnCtrlAlt = 5,
    // Only current rows have this seventh cell. A legacy lookup must stay below LegacyColumnCount,
    // and KeyColumnCount gives whichever bound is in force.
    ColumnCtrlAltShift = 6,  // current generation only
};

// This is 6 because Ctrl-Alt-Shift is the last column, so legacy rows hold columns 0 to 5.
inline constexpr int LegacyColumnCount = ColumnCtrlAltShift;  // all but Ctrl-Alt-Shift
inline constexpr int CurrentColumnCount = ColumnCtrlAltShift + 1;
// ModifierPrefixes is checked against this count, so it covers the wider generation, and legacy
// lookups simply never reach the last prefix.
inline constexpr int ModifierColumnCount = CurrentColumnCount;
// This is room for the longest prefix, "Ctrl-Alt-Shift-", which is 15 characters, plus its
// terminator.
inline constexpr int PrefixCapacity = 16;
// Token in hotkey_names.cpp uses this as its length limit. A token of 16 characters or more can
// match no index text, because aliases, key names and modifier words all hold at most 15
// characters and a terminator.
inline constexpr int AliasCapacity = 16;
// The longest legacy names, such as "Grave" and "Right", fit with their terminator. A legacy
// alias's target uses the same size so that it can hold any legacy key name.
inline constexpr int LegacyNameCapacity = 8;
// This is 10 for "Backspace", which is 9 characters, plus its terminator.
inline constexpr int CurrentNameCapacity = 10;

// A row's name is what FormatHotkeyName and ListHotkeys print after the column's prefix. The cells
// are indexed by KeyColumn.
struct LegacyKeyRow {
    wchar_t name[LegacyNameCapacity];
    // A cell holds a positive code, or the mark -1 or -2, and never 0. A code may stand in two
    // cells: legacy Num- and Num+ share one Ctrl-Shift code. FormatHotkeyName then names the later
    // cell, and IsValidHotkey accepts the code either way.
    KeyCode cells[LegacyColumnCount];
};

// The alias text is replaced by name, which must be a row name of the same generation
// (AliasesNameKeys checks this). RowNamedBy applies the aliases in array order.
struct LegacyKeyAlias {
    wchar_t alias[AliasCapacity];
    wchar_t name[LegacyNameCapacity];
};

// Rows for hosts whose version is above 23, as DetectHostVersion chooses.
struct CurrentKeyRow {
    wchar_t name[CurrentNameCapacity];
    // The seventh cell is the only one key() reaches when Shift, Ctrl and Alt are all held under
    // the current tables, because ModifierBits adds 0x60000 only there.
    KeyCode cells[CurrentColumnCount];
};

// Current aliases may be single characters such as "-", "+" or "/", which the legacy table keeps
// as row names. The same text can therefore name different keys in the two generations.
struct CurrentKeyAlias {
    wchar_t alias[AliasCapacity];
    wchar_t name[CurrentNameCapacity];
};

// Both generations name their columns so, the legacy one using the first six.
inline constexpr wchar_t ModifierPrefixes[][PrefixCapacity] = {
    L"", L"Shift-", L"Ctrl-", L"Alt-", L"Ctrl-Shift-", L"Ctrl-Alt-", L"Ctrl-Alt-Shift-",
};
// Every column either table can report needs a prefix. FormatHotkeyName and ListHotkeys index this
// array with the column they found.
static_assert(std::size(ModifierPrefixes) == ModifierColumnCount, "one prefix per column");

// clang-format off
// Hosts up to version 23. Rows 0-47 match the current table but for Ctrl-M
// (checked below).
inline constexpr LegacyKeyRow LegacyKeyTable[] = {
//                 none    Shift     Ctrl      Alt      C-S      C-A
    {L"F1",    {0x1003B, 0x10054, 0x1005E, 0x10068, 0x30054, 0x5005E}},
    {L"F2",    {0x1003C, 0x10055, 0x1005F, 0x10069, 0x30055, 0x5005F}},
    {L"F3",    {0x1003D, 0x10056, 0x10060, 0x1006A, 0x30056, 0x50060}},
    {L"F4",    {0x1003E, 0x10057, 0x10061, 0x1006B, 0x30057, 0x50061}},
    {L"F5",    {0x1003F, 0x10058, 0x10062, 0x1006C, 0x30058, 0x50062}},
    {L"F6",    {0x10040, 0x10059, 0x10063, 0x1006D, 0x30059, 0x50063}},
    {L"F7",    {0x10041, 0x1005A, 0x10064, 0x1006E, 0x3005A, 0x50064}},
    {L"F8",    {0x10042, 0x1005B, 0x10065, 0x1006F, 0x3005B, 0x50065}},
    {L"F9",    {0x10043, 0x1005C, 0x10066, 0x10070, 0x3005C, 0x50066}},
    {L"F10",   {0x10044, 0x1005D, 0x10067, 0x10071, 0x3005D, 0x50067}},
    {L"F11",   {0x10085, 0x10087, 0x10089, 0x1008B, 0x30087, 0x50089}},
    {L"F12",   {0x10086, 0x10088, 0x1008A, 0x1008C, 0x30088, 0x5008A}},
    {L"Home",  {0x10047, 0x100CA, 0x10077,      -1, 0x300CA, 0x50077}},
    {L"End",   {0x1004F, 0x100CB, 0x10075,      -1, 0x300CB, 0x50075}},
    {L"PgUp",  {0x10049,      -1, 0x10084,      -1, 0x30049, 0x50084}},
    {L"PgDn",  {0x10051,      -1, 0x10076,      -1, 0x30051, 0x50076}},
    {L"Ins",   {0x10052,      -1,      -1,      -1, 0x30052, 0x50092}},
    {L"Del",   {0x10053,      -1, 0x10093,      -1, 0x30053,      -1}},
    {L"Up",    {0x10048,      -1, 0x1008D,      -1, 0x30048, 0x5008D}},
    {L"Down",  {0x10050,      -1, 0x10091,      -1, 0x30050, 0x50091}},
    {L"Left",  {0x1004B, 0x100C8, 0x10073, 0x100F4, 0x300CC, 0x50073}},
    {L"Right", {0x1004D, 0x100C9, 0x10074, 0x100F6, 0x300CD, 0x50074}},
    {L"A",     {     -2,      -2,     0x1, 0x1001E, 0x20001, 0x5001E}},
    {L"B",     {     -2,      -2,     0x2, 0x10030, 0x20002, 0x50030}},
    {L"C",     {     -2,      -2,      -1, 0x1002E,      -1, 0x5002E}},
    {L"D",     {     -2,      -2,     0x4, 0x10020, 0x20004, 0x50020}},
    {L"E",     {     -2,      -2,     0x5, 0x10012, 0x20005, 0x50012}},
    {L"F",     {     -2,      -2,     0x6, 0x10021, 0x20006, 0x50021}},
    {L"G",     {     -2,      -2,     0x7, 0x10022, 0x20007, 0x50022}},
    {L"H",     {     -2,      -2,     0x8, 0x10023, 0x20008, 0x50023}},
    {L"I",     {     -2,      -2,     0x9, 0x10017,      -1, 0x50017}},
    {L"J",     {     -2,      -2,     0xA, 0x10024, 0x2000A, 0x50024}},
    {L"K",     {     -2,      -2,     0xB, 0x10025, 0x2000B, 0x50025}},
    {L"L",     {     -2,      -2,     0xC, 0x10026, 0x2000C, 0x50026}},
    {L"M",     {     -2,      -2,      -1, 0x10032, 0x2000D, 0x50032}},  // Ctrl: 0xD in the current table
    {L"N",     {     -2,      -2,     0xE, 0x10031, 0x2000E, 0x50031}},
    {L"O",     {     -2,      -2,     0xF, 0x10018, 0x2000F, 0x50018}},
    {L"P",     {     -2,      -2,    0x10, 0x10019, 0x20010, 0x50019}},
    {L"Q",     {     -2,      -2,    0x11, 0x10010, 0x20011, 0x50010}},
    {L"R",     {     -2,      -2,    0x12, 0x10013, 0x20012, 0x50013}},
    {L"S",     {     -2,      -2,      -1, 0x1001F,      -1, 0x5001F}},
    {L"T",     {     -2,      -2,    0x14, 0x10014, 0x20014, 0x50014}},
    {L"U",     {     -2,      -2,    0x15, 0x10016, 0x20015, 0x50016}},
    {L"V",     {     -2,      -2,    0x16, 0x1002F, 0x20016, 0x5002F}},
    {L"W",     {     -2,      -2,    0x17, 0x10011, 0x20017, 0x50011}},
    {L"X",     {     -2,      -2,    0x18, 0x1002D, 0x20018, 0x5002D}},
    {L"Y",     {     -2,      -2,    0x19, 0x10015, 0x20019, 0x50015}},
    {L"Z",     {     -2,      -2,    0x1A, 0x1002C, 0x2001A, 0x5002C}},
    {L"1",     {     -2,      -2,      -1, 0x100E2,      -1,      -1}},
    {L"2",     {     -2,      -2,      -1, 0x100E3,      -1,      -1}},
    {L"3",     {     -2,      -2,      -1, 0x100E4,      -1,      -1}},
    {L"4",     {     -2,      -2,      -1, 0x100E5,      -1,      -1}},
    {L"5",     {     -2,      -2,      -1, 0x100E6,      -1,      -1}},
    {L"6",     {     -2,      -2,      -1, 0x100E7,      -1,      -1}},
    {L"7",     {     -2,      -2,      -1, 0x100E8,      -1,      -1}},
    {L"8",     {     -2,      -2,      -1, 0x100E9,      -1,      -1}},
    {L"9",     {     -2,      -2,      -1, 0x100EA,      -1,      -1}},
    {L"0",     {     -2,      -2,      -1, 0x100EB,      -1,      -1}},
    {L"BkSp",  {     -2,      -1,    0x7F, 0x1000E, 0x3000E, 0x5000E}},
    {L"Grave", {     -2,      -2,      -1, 0x10029, 0x30029, 0x50029}},
    {L"-",     {     -2,      -2,      -1, 0x10082,      -1,      -1}},
    {L"=",     {     -2,      -2,      -1, 0x10083,      -1,      -1}},
    {L"[",     {     -2,      -2,      -1, 0x1001A,      -1, 0x5001A}},
    {L"]",     {     -2,      -2,      -1, 0x1001B,      -1, 0x5001B}},
    {L"\\",    {     -2,      -2,    0x1C, 0x1002B,      -1, 0x5002B}},
    {L";",     {     -2,      -2,      -1, 0x10027,      -1, 0x50027}},
    {L"'",     {     -2,      -2,      -1, 0x10028,      -1, 0x50028}},
    {L",",     {     -2,      -2,      -1, 0x10033,      -1, 0x50033}},
    {L".",     {     -2,      -2,      -1, 0x10034,      -1, 0x50034}},
    {L"/",     {     -2,      -2,      -1, 0x10035,      -1, 0x50035}},
    {L"Num/",  {     -2,      -2,      -1,      -1, 0x30035,      -1}},
    {L"Num*",  {     -2,      -2, 0x10037, 0x1002A, 0x30037, 0x50037}},
    {L"Num-",  {     -2,      -2, 0x1004A,      -2, 0x3004A, 0x5004A}},
    {L"Num+",  {     -2,      -2, 0x1004E,      -2, 0x3004A, 0x5004E}},  // Ctrl-Shift: Num-'s, not 0x3004E
};

// Hosts of version 24 and later.
inline constexpr CurrentKeyRow CurrentKeyTable[] = {
//                     none    Shift     Ctrl      Alt      C-S      C-A    C-A-S
    {L"F1",        {0x1003B, 0x10054, 0x1005E, 0x10068, 0x30054, 0x5005E, 0x7005E}},
    {L"F2",        {0x1003C, 0x10055, 0x1005F, 0x10069, 0x30055, 0x5005F, 0x7005F}},
    {L"F3",        {0x1003D, 0x10056, 0x10060, 0x1006A, 0x30056, 0x50060, 0x70060}},
    {L"F4",        {0x1003E, 0x10057, 0x10061, 0x1006B, 0x30057, 0x50061, 0x70061}},
    {L"F5",        {0x1003F, 0x10058, 0x10062, 0x1006C, 0x30058, 0x50062, 0x70062}},
    {L"F6",        {0x10040, 0x10059, 0x10063, 0x1006D, 0x30059, 0x50063, 0x70063}},
    {L"F7",        {0x10041, 0x1005A, 0x10064, 0x1006E, 0x3005A, 0x50064, 0x70064}},
    {L"F8",        {0x10042, 0x1005B, 0x10065, 0x1006F, 0x3005B, 0x50065, 0x70065}},
    {L"F9",        {0x10043, 0x1005C, 0x10066, 0x10070, 0x3005C, 0x50066, 0x70066}},
    {L"F10",       {0x10044, 0x1005D, 0x10067, 0x10071, 0x3005D, 0x50067, 0x70067}},
    {L"F11",       {0x10085, 0x10087, 0x10089, 0x1008B, 0x30087, 0x50089, 0x70089}},
    {L"F12",       {0x10086, 0x10088, 0x1008A, 0x1008C, 0x30088, 0x5008A, 0x7008A}},
    {L"Home",      {0x10047, 0x100CA, 0x10077,      -1, 0x300CA, 0x50077, 0x70077}},
    {L"End",       {0x1004F, 0x100CB, 0x10075,      -1, 0x300CB, 0x50075, 0x70075}},
    {L"PgUp",      {0x10049,      -1, 0x10084,      -1, 0x30049, 0x50084, 0x70084}},
    {L"PgDn",      {0x10051,      -1, 0x10076,      -1, 0x30051, 0x50076, 0x70076}},
    {L"Ins",       {0x10052,      -1,      -1,      -1, 0x30052, 0x50092, 0x70092}},
    {L"Del",       {0x10053,      -1, 0x10093,      -1, 0x30053,      -1, 0x70093}},
    {L"Up",        {0x10048,      -1, 0x1008D,      -1, 0x30048, 0x5008D, 0x7008D}},
    {L"Down",      {0x10050,      -1, 0x10091,      -1, 0x30050, 0x50091, 0x70091}},
    {L"Left",      {0x1004B, 0x100C8, 0x10073, 0x100F4, 0x300CC, 0x50073, 0x70073}},
    {L"Right",     {0x1004D, 0x100C9, 0x10074, 0x100F6, 0x300CD, 0x50074, 0x70074}},
    {L"A",         {     -2,      -2,     0x1, 0x1001E, 0x20001, 0x5001E, 0x7001E}},
    {L"B",         {     -2,      -2,     0x2, 0x10030, 0x20002, 0x50030, 0x7003E}},  // Ctrl-Alt-Shift: not 0x70030
    {L"C",         {     -2,      -2,      -1, 0x1002E,      -1, 0x5002E, 0x7002E}},
    {L"D",         {     -2,      -2,     0x4, 0x10020, 0x20004, 0x50020, 0x70020}},
    {L"E",         {     -2,      -2,     0x5, 0x10012, 0x20005, 0x50012, 0x70012}},
    {L"F",         {     -2,      -2,     0x6, 0x10021, 0x20006, 0x50021, 0x70021}},
    {L"G",         {     -2,      -2,     0x7, 0x10022, 0x20007, 0x50022, 0x70022}},
    {L"H",         {     -2,      -2,     0x8, 0x10023, 0x20008, 0x50023, 0x70023}},
    {L"I",         {     -2,      -2,     0x9, 0x10017,      -1, 0x50017, 0x70017}},
    {L"J",         {     -2,      -2,     0xA, 0x10024, 0x2000A, 0x50024, 0x70024}},
    {L"K",         {     -2,      -2,     0xB, 0x10025, 0x2000B, 0x50025, 0x70025}},
    {L"L",         {     -2,      -2,     0xC, 0x10026, 0x2000C, 0x50026, 0x70026}},
    {L"M",         {     -2,      -2,     0xD, 0x10032, 0x2000D, 0x50032, 0x70032}},
    {L"N",         {     -2,      -2,     0xE, 0x10031, 0x2000E, 0x50031, 0x70031}},
    {L"O",         {     -2,      -2,     0xF, 0x10018, 0x2000F, 0x50018, 0x70018}},
    {L"P",         {     -2,      -2,    0x10, 0x10019, 0x20010, 0x50019, 0x70019}},
    {L"Q",         {     -2,      -2,    0x11, 0x10010, 0x20011, 0x50010, 0x70010}},
    {L"R",         {     -2,      -2,    0x12, 0x10013, 0x20012, 0x50013, 0x70013}},
    {L"S",         {     -2,      -2,      -1, 0x1001F,      -1, 0x5001F, 0x7001F}},
    {L"T",         {     -2,      -2,    0x14, 0x10014, 0x20014, 0x50014, 0x70014}},
    {L"U",         {     -2,      -2,    0x15, 0x10016, 0x20015, 0x50016, 0x70016}},
    {L"V",         {     -2,      -2,    0x16, 0x1002F, 0x20016, 0x5002F, 0x7002F}},
    {L"W",         {     -2,      -2,    0x17, 0x10011, 0x20017, 0x50011, 0x70011}},
    {L"X",         {     -2,      -2,    0x18, 0x1002D, 0x20018, 0x5002D, 0x7002D}},
    {L"Y",         {     -2,      -2,    0x19, 0x10015, 0x20019, 0x50015, 0x70015}},
    {L"Z",         {     -2,      -2,    0x1A, 0x1002C, 0x2001A, 0x5002C, 0x7002C}},
    {L"1",         {     -2,      -2,    0xE2, 0x100E2, 0x200E2, 0x500E2, 0x700E2}},
    {L"2",         {     -2,      -2,    0xE3, 0x100E3, 0x200E3, 0x500E3, 0x700E3}},
    {L"3",         {     -2,      -2,    0xE4, 0x100E4, 0x200E4, 0x500E4, 0x700E4}},
    {L"4",         {     -2,      -2,    0xE5, 0x100E5, 0x200E5, 0x500E5, 0x700E5}},
    {L"5",         {     -2,      -2,    0xE6, 0x100E6, 0x200E6, 0x500E6, 0x700E6}},
    {L"6",         {     -2,      -2,    0xE7, 0x100E7, 0x200E7, 0x500E7, 0x700E7}},
    {L"7",         {     -2,      -2,    0xE8, 0x100E8, 0x200E8, 0x500E8, 0x700E8}},
    {L"8",         {     -2,      -2,    0xE9, 0x100E9, 0x200E9, 0x500E9, 0x700E9}},
    {L"9",         {     -2,      -2,    0xEA, 0x100EA, 0x200EA, 0x500EA, 0x700EA}},
    {L"0",         {     -2,      -2,    0xEB, 0x100EB, 0x200EB, 0x500EB, 0x700EB}},
    {L"Backspace", {     -2,   0x87F,    0x7F, 0x1000E, 0x3000E, 0x5000E, 0x7000E}},
    {L"`",         {     -2,      -2,   0x860, 0x10860, 0x20860, 0x50860, 0x70860}},
    {L"Minus",     {     -2,      -2,   0x8BD, 0x108BD, 0x208BD, 0x508BD, 0x708BD}},
    {L"Plus",      {     -2,      -2,   0x8BB, 0x10083, 0x208BB, 0x508BB, 0x708BB}},  // Alt: the legacy Alt-= value
    {L"Enter",     {     -2,   0x80D,   0xC0D,      -1, 0x2080D, 0x5080D, 0x7080D}},
    {L"[",         {     -2,      -2,   0x8DB, 0x1001A, 0x208DB, 0x5001A, 0x7001A}},
    {L"]",         {     -2,      -2,   0x8DD, 0x1001B, 0x208DD, 0x5001B, 0x7001B}},
    {L"\\",        {     -2,      -2,   0x8DC, 0x1002B, 0x208DC, 0x5002B, 0x7002B}},
    {L"Divide",    {     -2,      -2,   0x835, 0x10035, 0x20035, 0x50035, 0x70035}},
    {L"*",         {     -2,      -2, 0x10037, 0x1002A, 0x30037, 0x50037, 0x70037}},
    {L";",         {     -2,      -2,   0x827, 0x10027, 0x20027, 0x50027, 0x70027}},
    {L"'",         {     -2,      -2,   0x828, 0x10028, 0x20028, 0x50028, 0x70028}},
    {L",",         {     -2,      -2,   0x833, 0x10033, 0x20033, 0x50033, 0x70033}},
    {L"Decimal",   {     -2,      -2,   0x834, 0x10034, 0x20034, 0x50034, 0x70034}},
};

// Alternative names, scanned in order by the name parser; never printed.
inline constexpr LegacyKeyAlias LegacyKeyAliases[] = {
    {L"PageUp",     L"PgUp"},
    {L"PageDown",   L"PgDn"},
    {L"Insert",     L"Ins"},
    {L"Delete",     L"Del"},
    {L"Backspace",  L"BkSp"},
    {L"Backquote",  L"Grave"},
    {L"Minus",      L"-"},
    {L"Equals",     L"="},
    {L"Backslash",  L"\\"},
    {L"Semicolon",  L";"},
    {L"Semi",       L";"},
    {L"Apostrophe", L"'"},
    {L"Apos",       L"'"},
    {L"Comma",      L","},
    {L"Period",     L"."},
    {L"Dot",        L"."},
    {L"Slash",      L"/"},
};

// U+00BD, U+00DB, U+00DD and U+00DC are the virtual-key codes VK_OEM_MINUS,
// VK_OEM_4, VK_OEM_6 and VK_OEM_5 taken as characters.
inline constexpr CurrentKeyAlias CurrentKeyAliases[] = {
    {L"PageUp",     L"PgUp"},
    {L"PageDown",   L"PgDn"},
    {L"Insert",     L"Ins"},
    {L"Delete",     L"Del"},
    {L"BkSp",       L"Backspace"},
    {L"Grave",      L"`"},
    {L"-",          L"Minus"},
    {L"\u00BD",     L"Minus"},
    {L"+",          L"Plus"},
    {L"Equals",     L"Plus"},
    {L"=",          L"Plus"},
    {L"Backslash",  L"\\"},
    {L"\u00DB",     L"["},
    {L"\u00DD",     L"]"},
    {L"\u00DC",     L"\\"},
    {L"/",          L"Divide"},
    {L"Multiply",   L"*"},
    {L"Semicolon",  L";"},
    {L"Semi",       L";"},
    {L"Apostrophe", L"'"},
    {L"Apos",       L"'"},
    {L"Comma",      L","},
    {L".",          L"Decimal"},
    {L"Period",     L"Decimal"},
    {L"Dot",        L"Decimal"},
};
// clang-format on

inline constexpr int LegacyKeyCount = static_cast<int>(std::size(LegacyKeyTable));
// The counts come from the arrays themselves, so adding a row or alias needs no other edit here.
// With 74 legacy rows, 17 legacy aliases, 72 current rows, 25 current aliases and 8 modifier
// words, KeyNameCapacity is 196, within the limit below 255 that key_name_index.h asserts.
inline constexpr int LegacyAliasCount = static_cast<int>(std::size(LegacyKeyAliases));
inline constexpr int CurrentKeyCount = static_cast<int>(std::size(CurrentKeyTable));
inline constexpr int CurrentAliasCount = static_cast<int>(std::size(CurrentKeyAliases));

// ---- What the tables keep, checked by the compiler ---------------------------

// Every row has a name and every cell a code or a mark: a cell left out of a
// row would be 0.
template <typename Row, size_t Count> constexpr bool RowsAreWhole(const Row (&rows)[Count]) {
    for (const Row& row : rows) {
        // An empty name could never be matched, because ParseHotkeyName returns 0 for an empty
        // token.
        if (!row.name[0]) return false;
        for (const KeyCode cell : row.cells) {
            // A braced row that lists too few cells leaves the rest zero-filled. ParseHotkeyName
            // would then return 0 for that combination, the same answer as an unknown name, and
            // FormatHotkeyName would print "None" for it.
            if (cell == 0) return false;
        }
    }
    return true;
}
// The check runs at compile time, so a malformed row stops the build.
static_assert(RowsAreWhole(LegacyKeyTable) && RowsAreWhole(CurrentKeyTable), "a row without a name or a cell");

// Every alias stands for a key of its own table.
template <typename Alias, size_t AliasCount, typename Row, size_t RowCount>
constexpr bool AliasesNameKeys(const Alias (&aliases)[AliasCount], const Row (&rows)[RowCount]) {
    for (const Alias& alias : aliases) {
        bool found = false;
        // Names are compared ignoring ASCII case, as RowNamedBy and the parser compare them, so
        // "pgup" would also count as a target for "PgUp".
        for (const Row& row : rows) found = found || EqualsIgnoringCase(alias.name, row.name);
        // An alias with no row would give -1 from RowNamedBy in key_name_index.cpp, and that name
        // would parse to 0 although the index holds it.
        if (!found) return false;
    }
    return true;
}
// Both generations are checked separately, because each alias list is read only with its own
// table.
static_assert(AliasesNameKeys(LegacyKeyAliases, LegacyKeyTable) && AliasesNameKeys(CurrentKeyAliases, CurrentKeyTable),
              "an alias of a key its table does not have");

// The first 48 rows, F1 to Z, are the same keys with the same cells in both
// generations, but for Ctrl-M.
constexpr bool SharedRowsAgree() {
    // F1 to Z take rows 0 to 47 in both tables: 12 function keys, 10 navigation keys and 26
    // letters.
    constexpr int SharedRows = 48;
    for (int row = 0; row < SharedRows; ++row) {
        const LegacyKeyRow& legacy = LegacyKeyTable[row];
        const CurrentKeyRow& current = CurrentKeyTable[row];
        // Rows are compared by position, so a row inserted before Z in only one table fails here.
        if (!EqualsIgnoringCase(legacy.name, current.name)) return false;
        // Only the six legacy columns are compared, so the current seventh column may hold
        // anything.
        for (int column = 0; column < LegacyColumnCount; ++column) {
            // Ctrl-M is -1 in the legacy row and 0xD in the current one, and it is the only cell
            // allowed to differ.
            const bool ctrlM = EqualsIgnoringCase(legacy.name, L"M") && column == ColumnCtrl;
            if (!ctrlM && legacy.cells[column] != current.cells[column]) return false;
        }
    }
    return true;
}
// This keeps the code comment above LegacyKeyTable true for every later change to either table.
static_assert(SharedRowsAgree(), "the rows F1 to Z of the two generations differ");

// The key table in force. Each of these reads UseCurrentKeyTable when it
// is called; rows and columns are counted from 0 and must lie below the
// matching count.
int KeyCount();
// This is 7 under the current tables and 6 under the legacy ones, taken when the call is made.
int KeyColumnCount();
// There is no bounds check. row must lie below KeyCount() for the same UseCurrentKeyTable value,
// so counts and reads taken either side of a generation change do not match.
const wchar_t* KeyName(int row);
// This returns a positive code, -1 or -2, never 0, as RowsAreWhole guarantees. Under the legacy
// table a column of 6 indexes past the row's six cells, so callers bound it by KeyColumnCount().
KeyCode KeyCell(int row, int column);
