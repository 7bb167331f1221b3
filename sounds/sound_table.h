// Private to sounds/: the sound table, a row per sound a user may name.
#pragma once

#include "sounds/sounds.h"

// The codes that only the sound table and playback name; sounds.h has the
// others.
inline constexpr SoundCode SoundNone = 0;
inline constexpr SoundCode SoundAsterisk = 10;
inline constexpr SoundCode SoundQuestion = 11;
inline constexpr SoundCode SoundHand = 12;
inline constexpr SoundCode SoundExit = 13;
inline constexpr SoundCode SoundStart = 14;
inline constexpr SoundCode SoundWelcome = 15;
inline constexpr SoundCode SoundExclamation = 16;
inline constexpr SoundCode SoundDefault = 17;

inline constexpr int SoundNameCapacity = 12;  // at most 11 characters
inline constexpr int SoundNamesPerRow = 3;

// A system sound's alias id, as the platform makes it from "S" and one
// character; it goes where a sound's name would.
constexpr DWORD SystemSoundAlias(char c) {
    return static_cast<DWORD>('S') | (static_cast<DWORD>(c) << 8);
}

// A sound a user may name: its code, its names (the first is the one a
// report shows; "" after the last) and, for a system sound, the alias id
// that plays it (0 for any other).
struct SoundRow {
    SoundCode code;
    wchar_t names[SoundNamesPerRow][SoundNameCapacity];
    DWORD alias;
};

// A code without a row has no name and plays the system's default sound.
// clang-format off
inline constexpr SoundRow SoundTable[] = {
//   code               names                                  alias
    {SoundNone,         {L"None"},                             0},
    {SoundBuiltIn,      {L"Success"},                          0},
    {SoundAsterisk,     {L"Asterisk", L"*"},                   SystemSoundAlias('*')},
    {SoundQuestion,     {L"Question", L"?"},                   SystemSoundAlias('?')},
    {SoundHand,         {L"Hand"},                             SystemSoundAlias('H')},
    {SoundExit,         {L"Exit"},                             SystemSoundAlias('E')},
    {SoundStart,        {L"Start"},                            SystemSoundAlias('S')},
    {SoundWelcome,      {L"Welcome"},                          SystemSoundAlias('W')},
    {SoundExclamation,  {L"Exclamation", L"Exclam", L"!"},     SystemSoundAlias('!')},
    {SoundDefault,      {L"Default", L"OK"},                   SystemSoundAlias('D')},
    {SoundHostBeep,     {L"Error", L"Honk"},                   0},
};
// clang-format on

// The row of code, or null when the code has none.
constexpr const SoundRow* FindSoundRow(SoundCode code) {
    for (const SoundRow& row : SoundTable) {
        if (row.code == code) return &row;
    }
    return nullptr;
}
// The code of the sound named name, ignoring ASCII case, or -1 when no
// sound has that name.
SoundCode FindSoundCode(const wchar_t* name);
