/*
 * Predicts what the plug-in makes of a /C: or /E: sound argument. The text is matched
 * case-insensitively against the sound names first. Failing that, text holding a dot is taken as a
 * file name: it is resolved through the fake host's true name, then checked for existence, length
 * and a .wav extension, and each refusal gives one prefixed message. The outcome also lists the
 * names the host must be asked about, in order.
 */
#include "reference/sounds.h"

#include "fake/fake.h"
#include "reference/characters.h"
#include "reference/host.h"
#include "support/fuzz_input.h"

namespace reference {

namespace {

struct SoundNameRow {
    const char16_t* name;
    int32_t code;
};

// clang-format off
constexpr SoundNameRow SoundNames[] = {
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

constexpr size_t TrueNameCapacity = 32768;
// The true name must be shorter than this, matching the "1023 characters max" message.
constexpr size_t FileNameCapacity = 1024;

bool Holds(const std::u16string& text, char16_t c) {
    return text.find(c) != std::u16string::npos;
}

// The last component of the path has its first "." starting ".wav" at its end.
bool HasWavExtension(const std::u16string& path) {
    // For "C:\a.b\x.WAV" the search starts after the last backslash and finds ".WAV", giving true;
    // "x.tar.wav" yields ".tar.wav" and gives false.
    const size_t slash = path.find_last_of(u"\\/");
    const size_t name = slash == std::u16string::npos ? 0 : slash + 1;
    const size_t dot = path.find(u'.', name);
    return dot != std::u16string::npos && EqualsFolded(path.substr(dot), u".wav");
}

SoundOutcome Refused(SoundOutcome outcome, const std::u16string& message) {
    outcome.errors = ErrorPrefix() + message;
    return outcome;
}

std::u16string Quoted(const std::u16string& format, const std::u16string& text) {
    return format + u"\"" + text + u"\"\r\n";
}

}  // namespace

SoundOutcome ParseSoundArgument(const std::u16string& text) {
    SoundOutcome outcome;
    if (text.empty()) return Refused(outcome, u"Missing sound name or filename\r\n");
    // Names are checked before anything else, so "Exclam" and "Exclamation" both give 16 without
    // any host query.
    for (const SoundNameRow& row : SoundNames) {
        if (EqualsFolded(text, row.name)) {
            outcome.code = row.code;
            return outcome;
        }
    }
    // Text with no dot is never a file; the message shows it in upper case.
    if (!Holds(text, u'.')) return Refused(outcome, Quoted(u"Unknown sound: ", UpperAscii(text)));
    // Wildcards are refused before the host is queried, so neither query list gets an entry.
    if (Holds(text, u'*') || Holds(text, u'?')) {
        return Refused(outcome, Quoted(u"Wildcards not allowed: ", UpperAscii(text)));
    }

    outcome.trueNameQueries.push_back(text);
    // What the host wrote, as far as its buffer keeps a terminator after it.
    const std::u16string trueName = fake::TrueNameOf(text).substr(0, TrueNameCapacity - 1);
    // An empty true name means the host could not resolve the name.
    if (trueName.empty()) return Refused(outcome, Quoted(u"Invalid filename: ", UpperAscii(text)));
    outcome.isFileQueries.push_back(trueName);
    // The host's answer is one fixed flag, whatever the name.
    if (!fake::Host.isFile) return Refused(outcome, Quoted(u"File not found: ", trueName));
    if (trueName.size() >= FileNameCapacity) {
        return Refused(outcome, Quoted(u"Filename too long (1023 characters max) : ", trueName));
    }
    if (!HasWavExtension(trueName)) return Refused(outcome, Quoted(u"Only .WAV files are supported: ", trueName));
    outcome.code = SoundFile;
    outcome.file = trueName;
    return outcome;
}

// Takes the first row that matches, so 16 gives "Exclamation" and 17 gives "Default", never their
// aliases.
const char16_t* SoundName(int32_t code) {
    for (const SoundNameRow& row : SoundNames) {
        if (row.code == code) return row.name;
    }
    return nullptr;
}

}  // namespace reference
