// The plug-in's fixed texts, byte for byte: its record for the host, the
// help text, the settings report and the lines around it, the start-up
// line and every message. The one copy the tests, the fuzz targets and the
// models of reference/ compare with.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

// ---- The record GetPluginInfo returns -------------------------------------

struct PluginIdentity {
    const char16_t* name;
    const char16_t* author;
    const char16_t* email;
    const char16_t* webPage;
    const char16_t* description;
    const char16_t* implements;
    int32_t major;
    int32_t minor;
    int32_t build;
};
extern const PluginIdentity Identity;

// ---- Standard output ---------------------------------------------------------

// What /? writes; /?? adds VersionLine.
inline constexpr char16_t HelpText[] =
    u"Display and change plugin settings.\n"
    u"\n"
    u"CLAVONET /C: /D /E: /K: /L /R /S \r\n"
    u"\n"
    u"\t/C:\tset the Clavonet success sound\n"
    u"\t/D\trestore plugin defaults\n"
    u"\t/E:\tset the Clavonet error sound\n"
    u"\t/K:\tset the Clavonet hotkey\n"
    u"\t/L\tlist all supported hotkeys\n"
    u"\t/R\trestore saved defaults from the registry  \n"
    u"\t/S\tsave current settings to the registry\n"
    u"\n"
    u"Valid sounds for /C: and /E: include NONE, SUCCESS, ERROR,  \n"
    u"ASTERISK, QUESTION, HAND, EXCLAMATION, DEFAULT, and\n"
    u"filenames ending in .WAV.\n";
inline constexpr char16_t VersionLine[] = u"\r\n\t\t\t\tClavonet  1.0.5.3 (x64)\r\n";
// The report of the settings, with each value as shown.
std::u16string Report(const std::u16string& hotkey, const std::u16string& success, const std::u16string& failure);
// The lines before a report: /D, /R from a root ("HKCU" or "HKLM"), /R from none.
inline constexpr char16_t DefaultsRestored[] = u"Default plugin settings restored.\r\n";
std::u16string RestoredFrom(const std::u16string& root);
inline constexpr char16_t NotFoundInRegistry[] = u"Settings not found in registry.\r\n";
// The line after a report that was saved.
std::u16string SavedTo(const std::u16string& root);
// The line InitializePlugin prints, naming the hotkey.
std::u16string LoadedLine(const std::u16string& hotkey);

// ---- Standard error -------------------------------------------------------------

// The words of each message, before its colon or its line end.
namespace messages {
inline constexpr char16_t UnknownKeyName[] = u"Unknown key name";
inline constexpr char16_t InvalidHotkey[] = u"Invalid hotkey";
inline constexpr char16_t KeyNotAllowed[] = u"Key not allowed";
inline constexpr char16_t UnknownOption[] = u"Unknown option";
inline constexpr char16_t SyntaxError[] = u"Syntax error";
inline constexpr char16_t MissingSound[] = u"Missing sound name or filename";
inline constexpr char16_t UnknownSound[] = u"Unknown sound";
inline constexpr char16_t Wildcards[] = u"Wildcards not allowed";
inline constexpr char16_t InvalidFilename[] = u"Invalid filename";
inline constexpr char16_t FileNotFound[] = u"File not found";
inline constexpr char16_t TooLong[] = u"Filename too long (1023 characters max) ";
inline constexpr char16_t OnlyWav[] = u"Only .WAV files are supported";
inline constexpr char16_t ListCombined[] = u"Can't combine /L with other options";
inline constexpr char16_t DefaultsAndRestore[] = u"Can't combine /D and /R";
}  // namespace messages

// A message without a quote: its words and a line end.
std::u16string Message(const char16_t* words);
// A message quoting a text: its words, a colon, the text in double quotes.
std::u16string Message(const char16_t* words, const std::u16string& quoted);
// The tokenizer's overflow report at position b.
std::u16string OverflowReport(int b);
// The two lines of a failed save to a root, with the system's text.
std::u16string SaveFailed(const std::u16string& root, const std::u16string& systemText);

// The prefix of every message: the plug-in's name and, inside a batch file
// (%_batch not beginning with "0"), the file's name and line, as far as
// they fit in the prefix's 8192-character buffer.
std::u16string ErrorPrefix();
std::u16string ErrorPrefix(const std::u16string& batch, const std::u16string& batchName,
                           const std::u16string& batchLine);

}  // namespace reference
