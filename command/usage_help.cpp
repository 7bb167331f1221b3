#include "command/command.h"
#include "plugin/plugin.h"

int Usage(const wchar_t* /*name*/, wchar_t* /*out*/) {
    return 0;
}

int Help(const wchar_t* /*name*/, ...) {
    return 0;
}
