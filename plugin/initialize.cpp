#include "plugin/plugin.h"

int InitializePlugin(void) {
    DetectHostVersion();
    return 0;
}
