/*
 * Maps sound names to codes and turns a /C: or /E: argument into either a sound code or a file
 * path that the host has confirmed. SoundName and SoundOfName scan SoundNames in order, so the
 * first row wins in both directions. ParseSoundArgument tries a name first, then asks the host for
 * a true name and whether that name is a file, recording each query in order. Every refusal passes
 * through Refused, which prepends the host's error prefix and leaves code at -1.
 */
#include "reference/sounds.h"

#include "reference/characters.h"
#include "reference/texts.h"

namespace reference {

// clang-format off
const SoundNameRow SoundNames[17] = {
    {u"None",         0},
    {u"Success",      1},
    {u"Asterisk",    10},
    {u"Question",    11},
    {u"Hand",        12},
    {u"Exit",        13},
    {u"Start",       14},
    {u"Welcome",     15},
    {u"Exclamation", 16},
    {u"Exclam",      16},
    {u"Default",     17},
    {u"OK",          17},
    {u"Error",       29},
    {u"Honk",        29},
    {u"*",           10},
    {u"!",           16},
    {u"?",           11},
};
// clang-format on

namespace {

// The host's true-name buffer holds a terminator, so at most 32767 characters of its answer are
// kept.
constexpr size_t TrueNameCapacity = 32768;
constexpr size_t FileNameCapacity = 1024;

bool Holds(const std::u16string& text, char16_t c) {
    return text.find(c) != std::u16string::npos;
}

// The last component of the path has its first "." starting ".wav" at its end.
bool HasWavExtension(const std::u16string& path) {
    // Example: for C:\a.b\snd.x.WAV the search starts after the last backslash and finds the dot
    // of .x.WAV, which is not .wav, so the check fails; ding.WAV passes.
    const size_t slash = path.find_last_of(u"\\/");
    const size_t name = slash == std::u16string::npos ? 0 : slash + 1;
    const size_t dot = path.find(u'.', name);
    return dot != std::u16string::npos && EqualsFolded(std::u16string_view(path).substr(dot), u".wav");
}

SoundOutcome Refused(SoundOutcome outcome, const SoundHost& host, const std::u16string& message) {
    outcome.errors = host.errorPrefix + message;
    return outcome;
}

}  // namespace

const char16_t* SoundName(int32_t code) {
    for (const SoundNameRow& row : SoundNames) {
        if (row.code == code) return row.name;
    }
    return nullptr;
}

std::optional<int32_t> SoundOfName(std::u16string_view name) {
    for (const SoundNameRow& row : SoundNames) {
        if (EqualsFolded(name, row.name)) return row.code;
    }
    return std::nullopt;
}

std::u16string SoundLabel(int32_t code, const std::u16string& file) {
    if (const char16_t* name = SoundName(code)) return name;
    return code == SoundFile ? file : u"";
}

SoundOutcome ParseSoundArgument(const std::u16string& text, const SoundHost& host) {
    SoundOutcome outcome;
    if (text.empty()) return Refused(outcome, host, Message(messages::MissingSound));
    // Names are tried before any host query, so an argument such as Error never reaches the host.
    if (const std::optional<int32_t> code = SoundOfName(text)) {
        outcome.code = *code;
        return outcome;
    }
    if (!Holds(text, u'.')) return Refused(outcome, host, Message(messages::UnknownSound, UpperAscii(text)));
    // Wildcards are refused before the host is asked, so neither query list records them.
    if (Holds(text, u'*') || Holds(text, u'?')) {
        return Refused(outcome, host, Message(messages::Wildcards, UpperAscii(text)));
    }

    outcome.trueNameQueries.push_back(text);
    // What the host wrote, as far as its buffer keeps a terminator after it.
    std::u16string trueName = host.trueName(text).substr(0, TrueNameCapacity - 1);
    // The host may leave a terminator followed by leftover characters; only the part before it
    // counts.
    trueName = trueName.substr(0, trueName.find(u'\0'));
    if (trueName.empty()) return Refused(outcome, host, Message(messages::InvalidFilename, UpperAscii(text)));
    outcome.isFileQueries.push_back(trueName);
    if (!host.isFile(trueName)) return Refused(outcome, host, Message(messages::FileNotFound, trueName));
    // Existence is checked before length and extension, so a missing file reports File not found
    // even when its name is too long.
    if (trueName.size() >= FileNameCapacity) return Refused(outcome, host, Message(messages::TooLong, trueName));
    if (!HasWavExtension(trueName)) return Refused(outcome, host, Message(messages::OnlyWav, trueName));
    outcome.code = SoundFile;
    outcome.file = trueName;
    return outcome;
}

}  // namespace reference
