// Error messages: standard error, after a prefix naming the plug-in and,
// inside a batch file, the file and line.
#include "base/text.h"

#include <iterator>

HANDLE ErrorOutput() {
    return GetStdHandle(STD_ERROR_HANDLE);
}

void WriteErrorPrefix() {
    const HANDLE error = ErrorOutput();
    Qprintf(error, L"%s plugin: ", PluginName);

    wchar_t buffer[8192];
    CopyBounded(buffer, L"%_batch");
    ExpandVariables(buffer, 1);
    if (buffer[0] == L'0') return;

    CopyBounded(buffer, L"%_batchname [%_batchline]  ");
    ExpandVariables(buffer, 1);
    buffer[std::size(buffer) - 1] = 0;
    // The batch file's name is data: it goes through "%s", never as the format.
    Qprintf(error, L"%s", buffer);
}

void ReportError(const wchar_t* message) {
    WriteErrorPrefix();
    Qprintf(ErrorOutput(), L"%s", message);
}

void ReportQuoted(const wchar_t* format, const wchar_t* text) {
    WriteErrorPrefix();
    Qprintf(ErrorOutput(), format, text);
}

void ReportArgument(const wchar_t* format, wchar_t* argument) {
    UpperCaseInPlace(argument);
    ReportQuoted(format, argument);
}
