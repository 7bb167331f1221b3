// The names a user may give a sound.
#include "sounds/sound_table.h"

// Names are matched ignoring ASCII case and in this order; the name of a
// code is the first row that carries it.
// clang-format off
const SoundNameEntry SoundNames[SoundNameCount] = {
    {L"None",         0},
    {L"Success",      1},
    {L"Asterisk",    10},
    {L"Question",    11},
    {L"Hand",        12},
    {L"Exit",        13},
    {L"Start",       14},
    {L"Welcome",     15},
    {L"Exclamation", 16},
    {L"Exclam",      16},
    {L"Default",     17},
    {L"OK",          17},
    {L"Error",       29},
    {L"Honk",        29},
    {L"*",           10},
    {L"!",           16},
    {L"?",           11},
};
// clang-format on

const wchar_t* SoundName(SoundCode code) {
    for (const SoundNameEntry& entry : SoundNames) {
        if (entry.code == code) return entry.name;
    }
    return nullptr;
}
