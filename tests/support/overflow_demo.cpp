// A test-only DLL built with the shipped DLL's mitigations, holding the
// fault a stack cookie exists for: a copy into a local array that trusts
// the caller's count.
#include <windows.h>

extern "C" __declspec(dllexport) int CopyIntoLocalBuffer(const wchar_t* text, int count) {
    wchar_t buffer[16];
    for (int i = 0; i < count; ++i) buffer[i] = text[i];
    buffer[count] = 0;
    return lstrlenW(buffer);
}
