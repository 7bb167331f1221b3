// The sound table read both ways: a code's name, a name's code.
#include "sounds/sound_table.h"

namespace {

// No name is another's, ignoring ASCII case, and no code has two rows: so
// a name gives one code whatever order the rows are read in, and a code one
// name.
constexpr bool EachNameAndCodeOnce() {
    for (const SoundRow& row : SoundTable) {
        for (const SoundRow& other : SoundTable) {
            if (&other != &row && other.code == row.code) return false;
            for (const auto& name : row.names) {
                for (const auto& otherName : other.names) {
                    if (name[0] && &name != &otherName && EqualsIgnoringCase(name, otherName)) return false;
                }
            }
        }
    }
    return true;
}
static_assert(EachNameAndCodeOnce(), "a sound name or code stands twice in the table");

}  // namespace

const wchar_t* SoundName(SoundCode code) {
    const SoundRow* row = FindSoundRow(code);
    return row ? row->names[0] : nullptr;
}

SoundCode FindSoundCode(const wchar_t* name) {
    for (const SoundRow& row : SoundTable) {
        for (const auto& rowName : row.names) {
            if (rowName[0] && EqualsIgnoringCase(name, rowName)) return row.code;
        }
    }
    return -1;
}
