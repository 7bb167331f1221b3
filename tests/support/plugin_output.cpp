#include "tests/support/plugin_output.h"

#include "tests/support/expected_texts.h"

#include <memory>
#include <regex>

namespace {

// The text as a regular expression that matches exactly it.
std::wstring Literal(const std::wstring& text) {
    static const std::wstring special = L"\\^$.|?*+()[]{}/";
    std::wstring pattern;
    for (const wchar_t c : text) {
        if (special.find(c) != std::wstring::npos) pattern += L'\\';
        pattern += c;
    }
    return pattern;
}

const std::wstring Line = L"([^\r\n]*)";

std::wregex Compile(const std::wstring& pattern) {
    return std::wregex(pattern, std::regex::ECMAScript | std::regex::optimize);
}

const std::wregex& ReportPattern() {
    // clang-format off
    static const std::wregex pattern = Compile(
        L"(" + Literal(L"Default plugin settings restored.\r\n") +
        L"|" + Literal(L"Settings restored from the registry (") + L"(HKCU|HKLM)" + Literal(L").\r\n") +
        L"|" + Literal(L"Settings not found in registry.\r\n") + L")?" +
        Literal(L"\r\nClavonet v1.0.5 options:\r\n\n") +
        Literal(L"    Clavonet hotkey . . . . . . . /K : ") + Line + L"\r\n" +
        Literal(L"    Clavonet success sound  . . . /C : ") + Line + L"\r\n" +
        Literal(L"    Clavonet error sound  . . . . /E : ") + Line + L"\r\n" +
        L"(" + Literal(L"\r\nSettings saved to the registry (") + L"(HKCU|HKLM)" + Literal(L").\r\n") +
        L"|\r\n)?");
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

std::wstring Choice(std::initializer_list<const wchar_t*> texts) {
    std::wstring pattern = L"(";
    for (const wchar_t* text : texts) pattern += (pattern.size() > 1 ? L"|" : L"") + Literal(text);
    return pattern + L")";
}

ErrorPatterns MakeErrorPatterns(const std::wstring& prefix) {
    const std::wstring p = Literal(prefix);
    const std::wstring quote = L": \"([^\"]*)\"\r\n";
    // clang-format off
    return {
        Compile(p + Choice({L"Unknown key name", L"Invalid hotkey", L"Key not allowed", L"Unknown option",
                            L"Syntax error", L"Unknown sound", L"Wildcards not allowed", L"Invalid filename"}) +
                quote),
        Compile(p + Choice({L"File not found", L"Filename too long (1023 characters max) ",
                            L"Only .WAV files are supported"}) +
                quote),
        Compile(p + Choice({L"Missing sound name or filename", L"Can't combine /L with other options",
                            L"Can't combine /D and /R"}) +
                L"\r\n"),
        Compile(p + Literal(L"Buffer overflow: b = ") + L"(8191|8192)" + Literal(L", MAX_ARG_LEN = 8192 \r\n")),
        Compile(p + Literal(L"Error saving settings to the registry (") + L"(HKCU|HKLM)" + Literal(L") :\r\n") +
                Line + L"\r\n"),
    };
    // clang-format on
}

// Compiled again only when the prefix changes, which is seldom.
const ErrorPatterns& ErrorPatternsFor(const std::wstring& prefix) {
    static std::wstring compiledFor;
    static std::unique_ptr<ErrorPatterns> compiled;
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
    const std::wstring version = L"\r\n\t\t\t\tClavonet  1.0.5.3 (x64)\r\n";
    if (out.empty()) {
        output.kind = CommandOutput::Nothing;
    } else if (out == ExpectedHelp) {
        output.kind = CommandOutput::Help;
    } else if (out == ExpectedHelp + version) {
        output.kind = CommandOutput::HelpWithVersion;
    } else if (out == list) {
        output.kind = CommandOutput::List;
    } else {
        std::wsmatch match;
        if (!std::regex_match(out, match, ReportPattern())) return output;
        output.kind = CommandOutput::Report;
        const std::wstring restore = match[1];
        if (restore.empty()) {
            output.restore = CommandOutput::NoRestore;
        } else if (restore == L"Default plugin settings restored.\r\n") {
            output.restore = CommandOutput::Defaults;
        } else if (restore == L"Settings not found in registry.\r\n") {
            output.restore = CommandOutput::NotFound;
        } else {
            output.restore = match[2] == L"HKCU" ? CommandOutput::RestoredUser : CommandOutput::RestoredMachine;
        }
        output.report = {match[3], match[4], match[5]};
        const std::wstring save = match[6];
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
    return L"Clavonet plugin: ";
}

std::wstring ErrorPrefix(const std::wstring& batchName, const std::wstring& batchLine) {
    return ErrorPrefix() + batchName + L" [" + batchLine + L"]  ";
}
