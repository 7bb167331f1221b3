// The host's keyboard. For each generation of the host, every key that it
// reports to a plug-in, with the value it reports for each combination of
// modifier keys. A cell holds the full key code of the combination as the
// plug-in knows it; the host itself reports bits 0-16 of it, and the plug-in
// adds bits 17-18 from the modifier keys it finds held. Combinations whose
// cell is -1 or -2 are not reported: they reach the line editor as typing.
#include "standin/shell/host_keys.h"

#include "standin/shell/keystroke.h"
#include "standin/takecmd/standin.h"

#include <cstdint>
#include <cwchar>

namespace {

// One key's row in a host generation's table. Columns is 6 in LegacyKeys, which lacks the
// Ctrl-Alt-Shift column, and 7 in CurrentKeys. The cells are indexed by the column ColumnOf gives,
// in the same order as ModifierPrefixes.
template <int Columns> struct KeyRow {
    // Matched against the event's virtual key in Lookup, which stops at the first matching row.
    // Some keys appear in one table only: VK_RETURN is only in CurrentKeys, while VK_DIVIDE,
    // VK_SUBTRACT and VK_ADD are only in LegacyKeys. On the other generation, Lookup does not find
    // them.
    WORD virtualKey;
    // The key's part of the reported name, written after the modifier prefix. The two tables spell
    // some keys differently, such as VK_BACK as BkSp in LegacyKeys and Backspace in CurrentKeys,
    // so the name reported depends on the host generation.
    const wchar_t* name;
    // Lookup reports only cells above zero. -1, -2 and 0 all make it return false, and the code
    // does not tell them apart. int32_t holds both these sentinels and the codes with bits 17-18
    // set.
    int32_t cells[Columns];  // none, Shift, Ctrl, Alt, Ctrl-Shift, Ctrl-Alt, Ctrl-Alt-Shift
};

// Indexed by column, so its order must match the cells'; column 4 with the F5 row gives
// "Ctrl-Shift-F5". The seventh prefix is reached only with CurrentKeys, since Lookup rejects
// column 6 for a six-column table.
constexpr const wchar_t* ModifierPrefixes[] = {
    L"", L"Shift-", L"Ctrl-", L"Alt-", L"Ctrl-Shift-", L"Ctrl-Alt-", L"Ctrl-Alt-Shift-",
};

// clang-format off
// Hosts before version 24: no Ctrl-Alt-Shift column.
constexpr KeyRow<6> LegacyKeys[] = {
    {/*  0 */ VK_F1,         L"F1",         {0x1003B, 0x10054, 0x1005E, 0x10068, 0x30054, 0x5005E}},
    {/*  1 */ VK_F2,         L"F2",         {0x1003C, 0x10055, 0x1005F, 0x10069, 0x30055, 0x5005F}},
    {/*  2 */ VK_F3,         L"F3",         {0x1003D, 0x10056, 0x10060, 0x1006A, 0x30056, 0x50060}},
    {/*  3 */ VK_F4,         L"F4",         {0x1003E, 0x10057, 0x10061, 0x1006B, 0x30057, 0x50061}},
    {/*  4 */ VK_F5,         L"F5",         {0x1003F, 0x10058, 0x10062, 0x1006C, 0x30058, 0x50062}},
    {/*  5 */ VK_F6,         L"F6",         {0x10040, 0x10059, 0x10063, 0x1006D, 0x30059, 0x50063}},
    {/*  6 */ VK_F7,         L"F7",         {0x10041, 0x1005A, 0x10064, 0x1006E, 0x3005A, 0x50064}},
    {/*  7 */ VK_F8,         L"F8",         {0x10042, 0x1005B, 0x10065, 0x1006F, 0x3005B, 0x50065}},
    {/*  8 */ VK_F9,         L"F9",         {0x10043, 0x1005C, 0x10066, 0x10070, 0x3005C, 0x50066}},
    {/*  9 */ VK_F10,        L"F10",        {0x10044, 0x1005D, 0x10067, 0x10071, 0x3005D, 0x50067}},
    {/* 10 */ VK_F11,        L"F11",        {0x10085, 0x10087, 0x10089, 0x1008B, 0x30087, 0x50089}},
    {/* 11 */ VK_F12,        L"F12",        {0x10086, 0x10088, 0x1008A, 0x1008C, 0x30088, 0x5008A}},
    {/* 12 */ VK_HOME,       L"Home",       {0x10047, 0x100CA, 0x10077,      -1, 0x300CA, 0x50077}},
    {/* 13 */ VK_END,        L"End",        {0x1004F, 0x100CB, 0x10075,      -1, 0x300CB, 0x50075}},
    {/* 14 */ VK_PRIOR,      L"PgUp",       {0x10049,      -1, 0x10084,      -1, 0x30049, 0x50084}},
    {/* 15 */ VK_NEXT,       L"PgDn",       {0x10051,      -1, 0x10076,      -1, 0x30051, 0x50076}},
    {/* 16 */ VK_INSERT,     L"Ins",        {0x10052,      -1,      -1,      -1, 0x30052, 0x50092}},
    {/* 17 */ VK_DELETE,     L"Del",        {0x10053,      -1, 0x10093,      -1, 0x30053,      -1}},
    {/* 18 */ VK_UP,         L"Up",         {0x10048,      -1, 0x1008D,      -1, 0x30048, 0x5008D}},
    {/* 19 */ VK_DOWN,       L"Down",       {0x10050,      -1, 0x10091,      -1, 0x30050, 0x50091}},
    {/* 20 */ VK_LEFT,       L"Left",       {0x1004B, 0x100C8, 0x10073, 0x100F4, 0x300CC, 0x50073}},
    {/* 21 */ VK_RIGHT,      L"Right",      {0x1004D, 0x100C9, 0x10074, 0x100F6, 0x300CD, 0x50074}},
    {/* 22 */ 'A',           L"A",          {     -2,      -2,     0x1, 0x1001E, 0x20001, 0x5001E}},
    {/* 23 */ 'B',           L"B",          {     -2,      -2,     0x2, 0x10030, 0x20002, 0x50030}},
    {/* 24 */ 'C',           L"C",          {     -2,      -2,      -1, 0x1002E,      -1, 0x5002E}},
    {/* 25 */ 'D',           L"D",          {     -2,      -2,     0x4, 0x10020, 0x20004, 0x50020}},
    {/* 26 */ 'E',           L"E",          {     -2,      -2,     0x5, 0x10012, 0x20005, 0x50012}},
    {/* 27 */ 'F',           L"F",          {     -2,      -2,     0x6, 0x10021, 0x20006, 0x50021}},
    {/* 28 */ 'G',           L"G",          {     -2,      -2,     0x7, 0x10022, 0x20007, 0x50022}},
    {/* 29 */ 'H',           L"H",          {     -2,      -2,     0x8, 0x10023, 0x20008, 0x50023}},
    {/* 30 */ 'I',           L"I",          {     -2,      -2,     0x9, 0x10017,      -1, 0x50017}},
    {/* 31 */ 'J',           L"J",          {     -2,      -2,     0xA, 0x10024, 0x2000A, 0x50024}},
    {/* 32 */ 'K',           L"K",          {     -2,      -2,     0xB, 0x10025, 0x2000B, 0x50025}},
    {/* 33 */ 'L',           L"L",          {     -2,      -2,     0xC, 0x10026, 0x2000C, 0x50026}},
    {/* 34 */ 'M',           L"M",          {     -2,      -2,      -1, 0x10032, 0x2000D, 0x50032}},  // no Ctrl-M
    {/* 35 */ 'N',           L"N",          {     -2,      -2,     0xE, 0x10031, 0x2000E, 0x50031}},
    {/* 36 */ 'O',           L"O",          {     -2,      -2,     0xF, 0x10018, 0x2000F, 0x50018}},
    {/* 37 */ 'P',           L"P",          {     -2,      -2,    0x10, 0x10019, 0x20010, 0x50019}},
    {/* 38 */ 'Q',           L"Q",          {     -2,      -2,    0x11, 0x10010, 0x20011, 0x50010}},
    {/* 39 */ 'R',           L"R",          {     -2,      -2,    0x12, 0x10013, 0x20012, 0x50013}},
    {/* 40 */ 'S',           L"S",          {     -2,      -2,      -1, 0x1001F,      -1, 0x5001F}},
    {/* 41 */ 'T',           L"T",          {     -2,      -2,    0x14, 0x10014, 0x20014, 0x50014}},
    {/* 42 */ 'U',           L"U",          {     -2,      -2,    0x15, 0x10016, 0x20015, 0x50016}},
    {/* 43 */ 'V',           L"V",          {     -2,      -2,    0x16, 0x1002F, 0x20016, 0x5002F}},
    {/* 44 */ 'W',           L"W",          {     -2,      -2,    0x17, 0x10011, 0x20017, 0x50011}},
    {/* 45 */ 'X',           L"X",          {     -2,      -2,    0x18, 0x1002D, 0x20018, 0x5002D}},
    {/* 46 */ 'Y',           L"Y",          {     -2,      -2,    0x19, 0x10015, 0x20019, 0x50015}},
    {/* 47 */ 'Z',           L"Z",          {     -2,      -2,    0x1A, 0x1002C, 0x2001A, 0x5002C}},
    {/* 48 */ '1',           L"1",          {     -2,      -2,      -1, 0x100E2,      -1,      -1}},
    {/* 49 */ '2',           L"2",          {     -2,      -2,      -1, 0x100E3,      -1,      -1}},
    {/* 50 */ '3',           L"3",          {     -2,      -2,      -1, 0x100E4,      -1,      -1}},
    {/* 51 */ '4',           L"4",          {     -2,      -2,      -1, 0x100E5,      -1,      -1}},
    {/* 52 */ '5',           L"5",          {     -2,      -2,      -1, 0x100E6,      -1,      -1}},
    {/* 53 */ '6',           L"6",          {     -2,      -2,      -1, 0x100E7,      -1,      -1}},
    {/* 54 */ '7',           L"7",          {     -2,      -2,      -1, 0x100E8,      -1,      -1}},
    {/* 55 */ '8',           L"8",          {     -2,      -2,      -1, 0x100E9,      -1,      -1}},
    {/* 56 */ '9',           L"9",          {     -2,      -2,      -1, 0x100EA,      -1,      -1}},
    {/* 57 */ '0',           L"0",          {     -2,      -2,      -1, 0x100EB,      -1,      -1}},
    {/* 58 */ VK_BACK,       L"BkSp",       {     -2,      -1,    0x7F, 0x1000E, 0x3000E, 0x5000E}},
    {/* 59 */ VK_OEM_3,      L"Grave",      {     -2,      -2,      -1, 0x10029, 0x30029, 0x50029}},
    {/* 60 */ VK_OEM_MINUS,  L"-",          {     -2,      -2,      -1, 0x10082,      -1,      -1}},
    {/* 61 */ VK_OEM_PLUS,   L"=",          {     -2,      -2,      -1, 0x10083,      -1,      -1}},
    {/* 62 */ VK_OEM_4,      L"[",          {     -2,      -2,      -1, 0x1001A,      -1, 0x5001A}},
    {/* 63 */ VK_OEM_6,      L"]",          {     -2,      -2,      -1, 0x1001B,      -1, 0x5001B}},
    {/* 64 */ VK_OEM_5,      L"\\",         {     -2,      -2,    0x1C, 0x1002B,      -1, 0x5002B}},
    {/* 65 */ VK_OEM_1,      L";",          {     -2,      -2,      -1, 0x10027,      -1, 0x50027}},
    {/* 66 */ VK_OEM_7,      L"'",          {     -2,      -2,      -1, 0x10028,      -1, 0x50028}},
    {/* 67 */ VK_OEM_COMMA,  L",",          {     -2,      -2,      -1, 0x10033,      -1, 0x50033}},
    {/* 68 */ VK_OEM_PERIOD, L".",          {     -2,      -2,      -1, 0x10034,      -1, 0x50034}},
    {/* 69 */ VK_OEM_2,      L"/",          {     -2,      -2,      -1, 0x10035,      -1, 0x50035}},
    {/* 70 */ VK_DIVIDE,     L"Num/",       {     -2,      -2,      -1,      -1, 0x30035,      -1}},
    {/* 71 */ VK_MULTIPLY,   L"Num*",       {     -2,      -2, 0x10037, 0x1002A, 0x30037, 0x50037}},
    {/* 72 */ VK_SUBTRACT,   L"Num-",       {     -2,      -2, 0x1004A,      -2, 0x3004A, 0x5004A}},
    {/* 73 */ VK_ADD,        L"Num+",       {     -2,      -2, 0x1004E,      -2, 0x3004A, 0x5004E}},  // Ctrl-Shift-Num+ as Ctrl-Shift-Num-
};

// Hosts of version 24 and later.
constexpr KeyRow<7> CurrentKeys[] = {
    {/*  0 */ VK_F1,         L"F1",         {0x1003B, 0x10054, 0x1005E, 0x10068, 0x30054, 0x5005E, 0x7005E}},
    {/*  1 */ VK_F2,         L"F2",         {0x1003C, 0x10055, 0x1005F, 0x10069, 0x30055, 0x5005F, 0x7005F}},
    {/*  2 */ VK_F3,         L"F3",         {0x1003D, 0x10056, 0x10060, 0x1006A, 0x30056, 0x50060, 0x70060}},
    {/*  3 */ VK_F4,         L"F4",         {0x1003E, 0x10057, 0x10061, 0x1006B, 0x30057, 0x50061, 0x70061}},
    {/*  4 */ VK_F5,         L"F5",         {0x1003F, 0x10058, 0x10062, 0x1006C, 0x30058, 0x50062, 0x70062}},
    {/*  5 */ VK_F6,         L"F6",         {0x10040, 0x10059, 0x10063, 0x1006D, 0x30059, 0x50063, 0x70063}},
    {/*  6 */ VK_F7,         L"F7",         {0x10041, 0x1005A, 0x10064, 0x1006E, 0x3005A, 0x50064, 0x70064}},
    {/*  7 */ VK_F8,         L"F8",         {0x10042, 0x1005B, 0x10065, 0x1006F, 0x3005B, 0x50065, 0x70065}},
    {/*  8 */ VK_F9,         L"F9",         {0x10043, 0x1005C, 0x10066, 0x10070, 0x3005C, 0x50066, 0x70066}},
    {/*  9 */ VK_F10,        L"F10",        {0x10044, 0x1005D, 0x10067, 0x10071, 0x3005D, 0x50067, 0x70067}},
    {/* 10 */ VK_F11,        L"F11",        {0x10085, 0x10087, 0x10089, 0x1008B, 0x30087, 0x50089, 0x70089}},
    {/* 11 */ VK_F12,        L"F12",        {0x10086, 0x10088, 0x1008A, 0x1008C, 0x30088, 0x5008A, 0x7008A}},
    {/* 12 */ VK_HOME,       L"Home",       {0x10047, 0x100CA, 0x10077,      -1, 0x300CA, 0x50077, 0x70077}},
    {/* 13 */ VK_END,        L"End",        {0x1004F, 0x100CB, 0x10075,      -1, 0x300CB, 0x50075, 0x70075}},
    {/* 14 */ VK_PRIOR,      L"PgUp",       {0x10049,      -1, 0x10084,      -1, 0x30049, 0x50084, 0x70084}},
    {/* 15 */ VK_NEXT,       L"PgDn",       {0x10051,      -1, 0x10076,      -1, 0x30051, 0x50076, 0x70076}},
    {/* 16 */ VK_INSERT,     L"Ins",        {0x10052,      -1,      -1,      -1, 0x30052, 0x50092, 0x70092}},
    {/* 17 */ VK_DELETE,     L"Del",        {0x10053,      -1, 0x10093,      -1, 0x30053,      -1, 0x70093}},
    {/* 18 */ VK_UP,         L"Up",         {0x10048,      -1, 0x1008D,      -1, 0x30048, 0x5008D, 0x7008D}},
    {/* 19 */ VK_DOWN,       L"Down",       {0x10050,      -1, 0x10091,      -1, 0x30050, 0x50091, 0x70091}},
    {/* 20 */ VK_LEFT,       L"Left",       {0x1004B, 0x100C8, 0x10073, 0x100F4, 0x300CC, 0x50073, 0x70073}},
    {/* 21 */ VK_RIGHT,      L"Right",      {0x1004D, 0x100C9, 0x10074, 0x100F6, 0x300CD, 0x50074, 0x70074}},
    {/* 22 */ 'A',           L"A",          {     -2,      -2,     0x1, 0x1001E, 0x20001, 0x5001E, 0x7001E}},
    {/* 23 */ 'B',           L"B",          {     -2,      -2,     0x2, 0x10030, 0x20002, 0x50030, 0x7003E}},  // Ctrl-Alt-Shift-B: 0x7003E, not 0x70030
    {/* 24 */ 'C',           L"C",          {     -2,      -2,      -1, 0x1002E,      -1, 0x5002E, 0x7002E}},
    {/* 25 */ 'D',           L"D",          {     -2,      -2,     0x4, 0x10020, 0x20004, 0x50020, 0x70020}},
    {/* 26 */ 'E',           L"E",          {     -2,      -2,     0x5, 0x10012, 0x20005, 0x50012, 0x70012}},
    {/* 27 */ 'F',           L"F",          {     -2,      -2,     0x6, 0x10021, 0x20006, 0x50021, 0x70021}},
    {/* 28 */ 'G',           L"G",          {     -2,      -2,     0x7, 0x10022, 0x20007, 0x50022, 0x70022}},
    {/* 29 */ 'H',           L"H",          {     -2,      -2,     0x8, 0x10023, 0x20008, 0x50023, 0x70023}},
    {/* 30 */ 'I',           L"I",          {     -2,      -2,     0x9, 0x10017,      -1, 0x50017, 0x70017}},
    {/* 31 */ 'J',           L"J",          {     -2,      -2,     0xA, 0x10024, 0x2000A, 0x50024, 0x70024}},
    {/* 32 */ 'K',           L"K",          {     -2,      -2,     0xB, 0x10025, 0x2000B, 0x50025, 0x70025}},
    {/* 33 */ 'L',           L"L",          {     -2,      -2,     0xC, 0x10026, 0x2000C, 0x50026, 0x70026}},
    {/* 34 */ 'M',           L"M",          {     -2,      -2,     0xD, 0x10032, 0x2000D, 0x50032, 0x70032}},
    {/* 35 */ 'N',           L"N",          {     -2,      -2,     0xE, 0x10031, 0x2000E, 0x50031, 0x70031}},
    {/* 36 */ 'O',           L"O",          {     -2,      -2,     0xF, 0x10018, 0x2000F, 0x50018, 0x70018}},
    {/* 37 */ 'P',           L"P",          {     -2,      -2,    0x10, 0x10019, 0x20010, 0x50019, 0x70019}},
    {/* 38 */ 'Q',           L"Q",          {     -2,      -2,    0x11, 0x10010, 0x20011, 0x50010, 0x70010}},
    {/* 39 */ 'R',           L"R",          {     -2,      -2,    0x12, 0x10013, 0x20012, 0x50013, 0x70013}},
    {/* 40 */ 'S',           L"S",          {     -2,      -2,      -1, 0x1001F,      -1, 0x5001F, 0x7001F}},
    {/* 41 */ 'T',           L"T",          {     -2,      -2,    0x14, 0x10014, 0x20014, 0x50014, 0x70014}},
    {/* 42 */ 'U',           L"U",          {     -2,      -2,    0x15, 0x10016, 0x20015, 0x50016, 0x70016}},
    {/* 43 */ 'V',           L"V",          {     -2,      -2,    0x16, 0x1002F, 0x20016, 0x5002F, 0x7002F}},
    {/* 44 */ 'W',           L"W",          {     -2,      -2,    0x17, 0x10011, 0x20017, 0x50011, 0x70011}},
    {/* 45 */ 'X',           L"X",          {     -2,      -2,    0x18, 0x1002D, 0x20018, 0x5002D, 0x7002D}},
    {/* 46 */ 'Y',           L"Y",          {     -2,      -2,    0x19, 0x10015, 0x20019, 0x50015, 0x70015}},
    {/* 47 */ 'Z',           L"Z",          {     -2,      -2,    0x1A, 0x1002C, 0x2001A, 0x5002C, 0x7002C}},
    {/* 48 */ '1',           L"1",          {     -2,      -2,    0xE2, 0x100E2, 0x200E2, 0x500E2, 0x700E2}},
    {/* 49 */ '2',           L"2",          {     -2,      -2,    0xE3, 0x100E3, 0x200E3, 0x500E3, 0x700E3}},
    {/* 50 */ '3',           L"3",          {     -2,      -2,    0xE4, 0x100E4, 0x200E4, 0x500E4, 0x700E4}},
    {/* 51 */ '4',           L"4",          {     -2,      -2,    0xE5, 0x100E5, 0x200E5, 0x500E5, 0x700E5}},
    {/* 52 */ '5',           L"5",          {     -2,      -2,    0xE6, 0x100E6, 0x200E6, 0x500E6, 0x700E6}},
    {/* 53 */ '6',           L"6",          {     -2,      -2,    0xE7, 0x100E7, 0x200E7, 0x500E7, 0x700E7}},
    {/* 54 */ '7',           L"7",          {     -2,      -2,    0xE8, 0x100E8, 0x200E8, 0x500E8, 0x700E8}},
    {/* 55 */ '8',           L"8",          {     -2,      -2,    0xE9, 0x100E9, 0x200E9, 0x500E9, 0x700E9}},
    {/* 56 */ '9',           L"9",          {     -2,      -2,    0xEA, 0x100EA, 0x200EA, 0x500EA, 0x700EA}},
    {/* 57 */ '0',           L"0",          {     -2,      -2,    0xEB, 0x100EB, 0x200EB, 0x500EB, 0x700EB}},
    {/* 58 */ VK_BACK,       L"Backspace",  {     -2,   0x87F,    0x7F, 0x1000E, 0x3000E, 0x5000E, 0x7000E}},
    {/* 59 */ VK_OEM_3,      L"`",          {     -2,      -2,   0x860, 0x10860, 0x20860, 0x50860, 0x70860}},
    {/* 60 */ VK_OEM_MINUS,  L"Minus",      {     -2,      -2,   0x8BD, 0x108BD, 0x208BD, 0x508BD, 0x708BD}},
    {/* 61 */ VK_OEM_PLUS,   L"Plus",       {     -2,      -2,   0x8BB, 0x10083, 0x208BB, 0x508BB, 0x708BB}},
    {/* 62 */ VK_RETURN,     L"Enter",      {     -2,   0x80D,   0xC0D,      -1, 0x2080D, 0x5080D, 0x7080D}},
    {/* 63 */ VK_OEM_4,      L"[",          {     -2,      -2,   0x8DB, 0x1001A, 0x208DB, 0x5001A, 0x7001A}},
    {/* 64 */ VK_OEM_6,      L"]",          {     -2,      -2,   0x8DD, 0x1001B, 0x208DD, 0x5001B, 0x7001B}},
    {/* 65 */ VK_OEM_5,      L"\\",         {     -2,      -2,   0x8DC, 0x1002B, 0x208DC, 0x5002B, 0x7002B}},
    {/* 66 */ VK_OEM_2,      L"Divide",     {     -2,      -2,   0x835, 0x10035, 0x20035, 0x50035, 0x70035}},
    {/* 67 */ VK_MULTIPLY,   L"*",          {     -2,      -2, 0x10037, 0x1002A, 0x30037, 0x50037, 0x70037}},
    {/* 68 */ VK_OEM_1,      L";",          {     -2,      -2,   0x827, 0x10027, 0x20027, 0x50027, 0x70027}},
    {/* 69 */ VK_OEM_7,      L"'",          {     -2,      -2,   0x828, 0x10028, 0x20028, 0x50028, 0x70028}},
    {/* 70 */ VK_OEM_COMMA,  L",",          {     -2,      -2,   0x833, 0x10033, 0x20033, 0x50033, 0x70033}},
    {/* 71 */ VK_OEM_PERIOD, L"Decimal",    {     -2,      -2,   0x834, 0x10034, 0x20034, 0x50034, 0x70034}},
};
// clang-format on

constexpr int HostValueMask = 0x1FFFF;

// The modifier column of a control-key state; -1 for Alt-Shift, which has
// none.
int ColumnOf(DWORD controlKeyState) {
    // The state is first reduced to the three held bits, so the left and right Ctrl or Alt keys
    // land in the same column. For SHIFT_PRESSED with LEFT_CTRL_PRESSED, the held set is
    // Ctrl|Shift and the column is 4.
    switch (HeldModifiersOf(controlKeyState)) {
    case 0: return 0;
    case HeldShift: return 1;
    case HeldCtrl: return 2;
    case HeldAlt: return 3;
    case HeldCtrl | HeldShift: return 4;
    case HeldCtrl | HeldAlt: return 5;
    case HeldCtrl | HeldAlt | HeldShift: return 6;
    // Alt-Shift is the combination of the three left to the default. Its -1 makes Lookup fail at
    // its range check, before any row is searched.
    default: return -1;
    }
}

// Searches one table for the key and gives its code and name for the column. It returns false when
// the column is out of range for the table, the key has no row, or the key's cell for that column
// is not above zero. Rows is deduced from the array, so a row added to a table needs no change
// here.
template <int Columns, size_t Rows>
bool Lookup(const KeyRow<Columns> (&table)[Rows], WORD virtualKey, int column, HostKey& key) {
    // Guards both ends: the -1 from ColumnOf, and column 6, which exists only in the seven-column
    // table. So Ctrl-Alt-Shift on a host before version 24 is never reported.
    if (column < 0 || column >= Columns) return false;
    for (const KeyRow<Columns>& row : table) {
        if (row.virtualKey != virtualKey) continue;
        const int32_t cell = row.cells[column];
        // Returns at once instead of looking for another row of the same key; key is left
        // untouched on every false return.
        if (cell <= 0) return false;
        // Keeps only the bits the host itself reports. CurrentKeys F1 gives 0x5005E for Ctrl-Alt
        // and 0x7005E for Ctrl-Alt-Shift, yet both mask to 0x1005E. Likewise the B row gives 0x2
        // for Ctrl and, from 0x20002, also 0x2 for Ctrl-Shift, so each pair differs only in the
        // modifiers found held.
        key.code = cell & HostValueMask;
        // Joins the column's prefix and the row's name. VK_F5 with Shift gives "Shift-F5" in
        // either table, and Ctrl-A in CurrentKeys gives code 0x1 with the name "Ctrl-A".
        key.name = std::wstring(ModifierPrefixes[column]) + row.name;
        return true;
    }
    return false;
}

}  // namespace

// The column is worked out once from the control-key state, then looked up in CurrentKeys for a
// current host and in LegacyKeys otherwise. VK_F5 with SHIFT_PRESSED gives column 1 and cell
// 0x10058, so code 0x10058 named "Shift-F5". Plain VK_F5 gives 0x1003F named "F5", with the empty
// prefix. A plain letter finds -2, so the call returns false and key keeps what it held.
bool HostKeyOf(WORD virtualKey, DWORD controlKeyState, bool currentHost, HostKey& key) {
    const int column = ColumnOf(controlKeyState);
    return currentHost ? Lookup(CurrentKeys, virtualKey, column, key) : Lookup(LegacyKeys, virtualKey, column, key);
}

// Reads the host version from the _4ver variable, and a null result counts as a host before
// version 24. wcstol takes the leading decimal digits, so "24" and "25.1" give true. "23.5" stops
// at 23 and gives false, and text with no digits gives 0 and false.
bool CurrentHost() {
    const wchar_t* version = StandinGetVariable(L"_4ver");
    return version && wcstol(version, nullptr, 10) > 23;
}

// Folds a console control-key state into the shell's held bits. Shift has one flag, while Ctrl and
// Alt each count from either side. Any other flag, such as those of the lock keys or ENHANCED_KEY,
// is ignored, so Caps Lock or Num Lock never moves a key to another column. For RIGHT_ALT_PRESSED
// with SHIFT_PRESSED the result is Alt|Shift, for which ColumnOf has no column.
int HeldModifiersOf(DWORD controlKeyState) {
    int held = 0;
    if (controlKeyState & SHIFT_PRESSED) held |= HeldShift;
    if (controlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) held |= HeldCtrl;
    if (controlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) held |= HeldAlt;
    return held;
}
