#include "hotkeys/hotkeys.h"
#include "plugin/plugin.h"

int key(KeyEventRecord* /*record*/) {
    return 0;
}
