// The sound vocabulary and what the plug-in must make of a sound argument
// of /C: or /E:: a named sound, a .WAV file the host resolves, or one
// message. The host's answers are the caller's: the fake host's in the
// native build, the stand-in's under Wine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline constexpr int32_t SoundFile = 30;

// The seventeen names a user may give, each with its code; a code's name in
// a report is the first listed for it.
struct SoundNameRow {
    const char16_t* name;
    int32_t code;
};
extern const SoundNameRow SoundNames[17];

// The name of the first row that carries code, or null.
const char16_t* SoundName(int32_t code);
// The code of a name, any ASCII case; nullopt for any other text.
std::optional<int32_t> SoundOfName(std::u16string_view name);
// What a report shows for a sound: its name, else the file for code 30,
// else nothing.
std::u16string SoundLabel(int32_t code, const std::u16string& file);

// What the host answers while a sound argument is read.
struct SoundHost {
    // What QueryTrueName writes for a name: up to 32768 characters, with a
    // terminator after them if they are fewer; empty when it finds none.
    std::function<std::u16string(const std::u16string&)> trueName;
    // What QueryIsFile answers for a true name.
    std::function<bool(const std::u16string&)> isFile;
    // The error prefix as the plug-in writes it in the host's state.
    std::u16string errorPrefix;
};

struct SoundOutcome {
    int32_t code = -1;      // the sound, or -1 after the message
    std::u16string file;    // the true name for code 30, else empty
    std::u16string errors;  // the message with its prefix
    // The names QueryTrueName and QueryIsFile must be asked about, in order.
    std::vector<std::u16string> trueNameQueries;
    std::vector<std::u16string> isFileQueries;
};

SoundOutcome ParseSoundArgument(const std::u16string& text, const SoundHost& host);

}  // namespace reference
