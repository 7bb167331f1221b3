// What the platform classes each UTF-16 unit as, measured once (see
// fuzz/platform/character_types.c): the table the fake GetStringTypeW
// answers from.
#pragma once

#include <cstddef>
#include <cstdint>

struct CharacterTypeRun {
    uint16_t first;  // the first unit of the run
    uint16_t type;   // its CT_CTYPE1 type, the same up to the next run's first
};

// In order of their first units, from U+0000.
extern const CharacterTypeRun CharacterTypeRuns[];
extern const size_t CharacterTypeRunCount;
