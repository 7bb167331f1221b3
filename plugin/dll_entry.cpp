// The DLL's entry point, which the linker names instead of the C runtime's
// (--entry, CMakeLists.txt): the loader calls it before any other code of
// the image. It seeds the stack cookie, then hands over to mingw-w64's
// DllMainCRTStartup, which runs the runtime's start (relocations of data
// imported from other modules, static constructors) and then DllMain.
//
// Seeding any later would be unsound: a protected function that is already
// running when the cookie changes finds its copy changed and ends the
// process; the runtime's start may run protected code of ours (a static
// constructor); and DllMain itself may one day hold a local array. The
// loader runs one thing before the entry point: the image's TLS callbacks,
// which here are only the C runtime's (built without the protector); they
// would run code of ours only for a thread_local with a constructor, and
// the plug-in has none. Like the entry point itself, this file is built
// without the protector.
#include "plugin/stack_cookie.h"

extern "C" {

// mingw-w64's entry point of a DLL (dllcrt2.o).
BOOL WINAPI DllMainCRTStartup(HANDLE instance, DWORD reason, LPVOID reserved);

BOOL WINAPI SeedingDllEntry(HANDLE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) SeedStackCookie(instance);
    return DllMainCRTStartup(instance, reason, reserved);
}

}  // extern "C"
