#include "plugin/plugin.h"
#include "plugin/text.h"

HANDLE ErrorOutput() {
    return GetStdHandle(STD_ERROR_HANDLE);
}

void WriteErrorPrefix() {
    const HANDLE error = ErrorOutput();
    Qprintf(error, L"%s plugin: ", PluginName);

    constexpr int capacity = 8192;
    wchar_t buffer[capacity];
    CopyText(buffer, capacity, L"%_batch");
    ExpandVariables(buffer, 1);
    if (buffer[0] == L'0') return;

    CopyText(buffer, capacity, L"%_batchname [%_batchline]  ");
    ExpandVariables(buffer, 1);
    buffer[capacity - 1] = 0;
    // The batch file's name is data: it goes through "%s", never as the format.
    Qprintf(error, L"%s", buffer);
}
