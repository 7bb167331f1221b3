// Whole-text shapes of everything the clavonet command may write: its
// standard output (report, help, hotkey list) and its standard error (one
// error message after the prefix), matched by regular expressions over the
// entire captured text, so that a quoted argument may hold line breaks
// while nothing outside the plug-in's own texts can slip through.
#pragma once

#include <string>

// The three values of a settings report, as shown.
struct ReportValues {
    std::wstring hotkey;
    std::wstring success;
    std::wstring failure;
    bool operator==(const ReportValues&) const = default;
};

// The report text for these values.
std::wstring ReportText(const ReportValues& values);

// What standard output of one clavonet call is.
struct CommandOutput {
    enum Kind { Unrecognized, Nothing, Help, HelpWithVersion, List, Report } kind = Unrecognized;
    // The line before a report.
    enum Restore { NoRestore, Defaults, RestoredUser, RestoredMachine, NotFound } restore = NoRestore;
    ReportValues report;
    // What follows a report: nothing, the saved line, or the bare line end
    // written before a save error.
    enum Save { NoSave, SavedUser, SavedMachine, SaveFailed } save = NoSave;
};
// list: the hotkey list of the generation in force.
CommandOutput ReadCommandOutput(const std::wstring& out, const std::wstring& list);

// What standard error of one clavonet call is.
struct CommandErrors {
    enum Kind {
        Unrecognized,
        Nothing,
        QuotedArgument,  // a message quoting the user's argument, upper-cased
        QuotedTrueName,  // a message quoting a file's true name
        Plain,           // a message without a quote
        Overflow,        // the tokenizer's buffer overflow
        SaveFailed,      // the two lines of a failed save
    } kind = Unrecognized;
    std::wstring message;  // the message's words before the colon or line end
    std::wstring quoted;   // the quoted text, or the label of a failed save
    std::wstring detail;   // the system's text of a failed save
};
// prefix: the error prefix as the plug-in writes it in the current host state.
CommandErrors ReadCommandErrors(const std::wstring& err, const std::wstring& prefix);

// The error prefix for a host outside a batch file, or inside one.
std::wstring ErrorPrefix();
std::wstring ErrorPrefix(const std::wstring& batchName, const std::wstring& batchLine);
