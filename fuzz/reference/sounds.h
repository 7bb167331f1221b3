// What the plug-in must make of a sound argument of /C: or /E:, against the
// fake host: a named sound, a .WAV file the host resolves, or one message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

inline constexpr int32_t SoundFile = 30;

struct SoundOutcome {
    int32_t code = -1;      // the sound, or -1 after the message
    std::u16string file;    // the true name for code 30, else empty
    std::u16string errors;  // the message, after its prefix
    // The names QueryTrueName and QueryIsFile must be asked about.
    std::vector<std::u16string> trueNameQueries;
    std::vector<std::u16string> isFileQueries;
};

SoundOutcome ParseSoundArgument(const std::u16string& text);
// The name of the first row of the sound names that carries code, or null.
const char16_t* SoundName(int32_t code);

}  // namespace reference
