// The stand-in host's error beep: counted, and a bell on a console.
#define HOST_API
#define STANDIN_API
#include "base/base.h"
#include "standin/takecmd/standin.h"

namespace {
int Honks = 0;
}

void honk(void) {
    ++Honks;
    MessageBeep(MB_ICONERROR);
}

int StandinHonkCount(void) {
    return Honks;
}
