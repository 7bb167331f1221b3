/*
 * Recognizes what the clavonet command writes by matching regular expressions, built from the
 * reference texts, against the whole text. Each text is escaped to match only itself, and the
 * places where it takes a value are marked and then replaced by capturing patterns.
 * ReadCommandOutput compares against the exact help and list texts before it tries the report
 * pattern, and ReadCommandErrors tries five error patterns compiled for the current prefix.
 */
#include "tests/support/plugin_output.h"

#include "reference/texts.h"
#include "tests/support/expected_texts.h"
#include "tests/support/utf16.h"

#include <memory>
#include <regex>
#include <utility>

namespace {

// The text as a regular expression that matches exactly it.
std::wstring Literal(const std::wstring& text) {
    // Parentheses are escaped as well, so the reference texts open no groups: the only capturing
    // groups are the ones the patterns add, and their numbers stay fixed.
    static const std::wstring special = L"\\^$.|?*+()[]{}/";
    std::wstring pattern;
    for (const wchar_t c : text) {
        if (special.find(c) != std::wstring::npos) pattern += L'\\';
        pattern += c;
    }
    return pattern;
}

// Line stops at a line break, so a value cannot run into the next line.
const std::wstring Line = L"([^\r\n]*)";
const std::wstring Root = L"(HKCU|HKLM)";

// Marks where a text of the references takes a value, for Filled.
const std::u16string First = u"\uE000";
const std::u16string Second = u"\uE001";

// The pattern of a text built with marks: the text literally, each mark
// replaced by the pattern given for it.
std::wstring Filled(const std::u16string& text, const std::wstring& first, const std::wstring& second = L"") {
    std::wstring pattern = Literal(Wide(text));
    for (const auto& [mark, replacement] : {std::pair{Wide(First), first}, std::pair{Wide(Second), second}}) {
        // Every First mark is replaced before any Second mark. Stepping past each replacement
        // keeps it from being scanned again, so Report(First, First, First) with Line yields three
        // groups in order.
        for (size_t at = pattern.find(mark); at != std::wstring::npos; at = pattern.find(mark, at)) {
            pattern.replace(at, mark.size(), replacement);
            at += replacement.size();
        }
    }
    return pattern;
}

std::wregex Compile(const std::wstring& pattern) {
    return std::wregex(pattern, std::regex::ECMAScript | std::regex::optimize);
}

const std::wregex& ReportPattern() {
    // clang-format off
    static const std::wregex pattern = Compile(
        L"(" + Literal(Wide(reference::DefaultsRestored)) +
        L"|" + Filled(reference::RestoredFrom(First), Root) +
        L"|" + Literal(Wide(reference::NotFoundInRegistry)) + L")?" +
        Filled(reference::Report(First, First, First), Line) +
        L"(" + Filled(reference::SavedTo(First), Root) + L"|\r\n)?");
    // clang-format on
    return pattern;
}

struct ErrorPatterns {
    std::wregex quotedArgument;
    std::wregex quotedTrueName;
    std::wregex plain;
    std::wregex overflow;
    std::wregex saveFailed;
};

std::wstring Choice(std::initializer_list<const char16_t*> texts) {
    std::wstring pattern = L"(";
    for (const char16_t* text : texts) pattern += (pattern.size() > 1 ? L"|" : L"") + Literal(Wide(text));
    return pattern + L")";
}

ErrorPatterns MakeErrorPatterns(const std::wstring& prefix) {
    namespace messages = reference::messages;
    const std::wstring p = Literal(prefix);
    // The message's words take First and the quoted text takes Second. The quoted text is read as
    // any run without a double quote, line breaks included.
    const std::u16string quoted = reference::Message(First.c_str(), Second);
    const std::wstring overflow = Literal(Wide(reference::OverflowReport(8191)));
    // The overflow text is built with 8191, and those digits are then found in the escaped text
    // and replaced by a group matching 8191 or 8192.
    const size_t position = overflow.find(L"8191");
    // clang-format off
    return {
        Compile(p + Filled(quoted, Choice({messages::UnknownKeyName, messages::InvalidHotkey, messages::KeyNotAllowed,
                                           messages::UnknownOption, messages::SyntaxError, messages::UnknownSound,
                                           messages::Wildcards, messages::InvalidFilename}),
                           L"([^\"]*)")),
        Compile(p + Filled(quoted, Choice({messages::FileNotFound, messages::TooLong, messages::OnlyWav}),
                           L"([^\"]*)")),
        Compile(p + Filled(reference::Message(First.c_str()),
                           Choice({messages::MissingSound, messages::ListCombined, messages::DefaultsAndRestore}))),
        Compile(p + overflow.substr(0, position) + L"(8191|8192)" + overflow.substr(position + 4)),
        Compile(p + Filled(reference::SaveFailed(First, Second), Root, Line)),
    };
    // clang-format on
}

// Compiled again only when the prefix changes, which is seldom.
const ErrorPatterns& ErrorPatternsFor(const std::wstring& prefix) {
    static std::wstring compiledFor;
    static std::unique_ptr<ErrorPatterns> compiled;
    // The returned reference lasts only until a call with another prefix replaces the patterns.
    if (!compiled || compiledFor != prefix) {
        compiled = std::make_unique<ErrorPatterns>(MakeErrorPatterns(prefix));
        compiledFor = prefix;
    }
    return *compiled;
}

}  // namespace

std::wstring ReportText(const ReportValues& values) {
    return ExpectedReport(values.hotkey, values.success, values.failure);
}

CommandOutput ReadCommandOutput(const std::wstring& out, const std::wstring& list) {
    CommandOutput output;
    if (out.empty()) {
        output.kind = CommandOutput::Nothing;
    } else if (out == ExpectedHelp) {
        output.kind = CommandOutput::Help;
    } else if (out == ExpectedHelp + ExpectedVersionLine) {
        output.kind = CommandOutput::HelpWithVersion;
    } else if (out == list) {
        output.kind = CommandOutput::List;
    } else {
        std::wsmatch match;
        // If neither an exact form nor the report pattern matches, kind stays Unrecognized and
        // every other field keeps its default.
        if (!std::regex_match(out, match, ReportPattern())) return output;
        output.kind = CommandOutput::Report;
        const std::wstring restore = match[1];
        // An optional group that did not match reads as empty, which gives NoRestore. Any text
        // other than the two fixed lines is the restored-from line, and group 2 gives its root.
        if (restore.empty()) {
            output.restore = CommandOutput::NoRestore;
        } else if (restore == Wide(reference::DefaultsRestored)) {
            output.restore = CommandOutput::Defaults;
        } else if (restore == Wide(reference::NotFoundInRegistry)) {
            output.restore = CommandOutput::NotFound;
        } else {
            output.restore = match[2] == L"HKCU" ? CommandOutput::RestoredUser : CommandOutput::RestoredMachine;
        }
        output.report = {match[3], match[4], match[5]};
        const std::wstring save = match[6];
        // Group 6 is empty when nothing follows the report. It is a bare line end before a save
        // error, and otherwise it is the saved line, with its root in group 7.
        if (save.empty()) {
            output.save = CommandOutput::NoSave;
        } else if (save == L"\r\n") {
            output.save = CommandOutput::SaveFailed;
        } else {
            output.save = match[7] == L"HKCU" ? CommandOutput::SavedUser : CommandOutput::SavedMachine;
        }
    }
    return output;
}

CommandErrors ReadCommandErrors(const std::wstring& err, const std::wstring& prefix) {
    CommandErrors errors;
    if (err.empty()) {
        errors.kind = CommandErrors::Nothing;
        return errors;
    }
    const ErrorPatterns& patterns = ErrorPatternsFor(prefix);
    std::wsmatch match;
    // The patterns are tried in this order, and the first one that matches the whole text decides.
    // If none matches, kind stays Unrecognized.
    if (std::regex_match(err, match, patterns.quotedArgument)) {
        errors = {CommandErrors::QuotedArgument, match[1], match[2], L""};
    } else if (std::regex_match(err, match, patterns.quotedTrueName)) {
        errors = {CommandErrors::QuotedTrueName, match[1], match[2], L""};
    } else if (std::regex_match(err, match, patterns.plain)) {
        errors = {CommandErrors::Plain, match[1], L"", L""};
    } else if (std::regex_match(err, match, patterns.overflow)) {
        errors = {CommandErrors::Overflow, L"Buffer overflow", match[1], L""};
    } else if (std::regex_match(err, match, patterns.saveFailed)) {
        errors = {CommandErrors::SaveFailed, L"Error saving settings to the registry", match[1], match[2]};
    }
    return errors;
}

std::wstring ErrorPrefix() {
    return Wide(reference::ErrorPrefix());
}

std::wstring ErrorPrefix(const std::wstring& batchName, const std::wstring& batchLine) {
    return Wide(reference::ErrorPrefix(u"1", Utf16(batchName), Utf16(batchLine)));
}
