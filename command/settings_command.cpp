#include "command/command.h"
#include "plugin/plugin.h"

int clavonet(wchar_t* /*arguments*/) {
    return 0;
}
