/*
 * Builds the plug-in's fixed output strings by concatenating the callers' values into literal
 * text. The line ends are kept exactly as written, including mixed CR LF and LF, trailing spaces
 * and the blank line in the report header. ErrorPrefix either gives the bare prefix or adds the
 * batch file's name and line.
 */
#include "reference/texts.h"

#include "reference/characters.h"

namespace reference {

// Fields follow PluginIdentity's order; the last three are major, minor and build.
const PluginIdentity Identity = {
    u"Clavonet",
    u"Tarnwick",
    u"clavonet@tarnwick.example",
    u"https://tarnwick.example/clavonet",
    u"Hotkeys to copy and paste the entire command line.",
    u"clavonet,*key",
    1,
    0,
    5,
};

std::u16string Report(const std::u16string& hotkey, const std::u16string& success, const std::u16string& failure) {
    // clang-format off
    return u"\r\nClavonet v1.0.5 options:\r\n\n"
           u"    Clavonet hotkey . . . . . . . /K : " + hotkey + u"\r\n"
           u"    Clavonet success sound  . . . /C : " + success + u"\r\n"
           u"    Clavonet error sound  . . . . /E : " + failure + u"\r\n";
    // clang-format on
}

std::u16string RestoredFrom(const std::u16string& root) {
    return u"Settings restored from the registry (" + root + u").\r\n";
}

std::u16string SavedTo(const std::u16string& root) {
    return u"\r\nSettings saved to the registry (" + root + u").\r\n";
}

std::u16string LoadedLine(const std::u16string& hotkey) {
    return u"Clavonet v1.0.5 loaded.  Clavonet hotkey: " + hotkey + u".\r\n";
}

std::u16string Message(const char16_t* words) {
    return words + std::u16string(u"\r\n");
}

std::u16string Message(const char16_t* words, const std::u16string& quoted) {
    // Example: Message(UnknownSound, "FOO") gives Unknown sound: "FOO" followed by CR LF.
    return words + (u": \"" + quoted + u"\"\r\n");
}

std::u16string OverflowReport(int b) {
    // The space before CR LF belongs to the text.
    return u"Buffer overflow: b = " + Decimal(b) + u", MAX_ARG_LEN = 8192 \r\n";
}

std::u16string SaveFailed(const std::u16string& root, const std::u16string& systemText) {
    return u"Error saving settings to the registry (" + root + u") :\r\n" + systemText + u"\r\n";
}

std::u16string ErrorPrefix() {
    return u"Clavonet plugin: ";
}

std::u16string ErrorPrefix(const std::u16string& batch, const std::u16string& batchName,
                           const std::u16string& batchLine) {
    // A value as the buffer holds it: one that fills it loses its last
    // character to the terminator.
    constexpr size_t Capacity = 8192;
    // Example: a value of 8192 characters keeps 8191 of them.
    const auto inBuffer = [](const std::u16string& value) { return value.substr(0, Capacity - 1); };
    // Only a buffered %_batch that begins with '0' gives the bare prefix; an empty one takes the
    // batch form.
    if (!inBuffer(batch).empty() && batch[0] == u'0') return ErrorPrefix();
    // The name, line and separators are cut as one value, so past 8191 characters the trailing
    // spaces and then the line are lost first.
    return ErrorPrefix() + inBuffer(batchName + u" [" + batchLine + u"]  ");
}

}  // namespace reference
