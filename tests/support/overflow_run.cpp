// Loads overflow_demo.dll and copies as many characters as its argument
// says into the DLL's local buffer of 16. Prints "returned N" if the call
// returns. A fault that reaches the process's exception filter prints its
// exception code and where it happened, then ends the program with exit
// code 70 (left to Wine, it would go to Wine's debugger). A smashed stack
// cookie never reaches the filter: its check ends the process at once.
#include "standin/program_folder.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HMODULE Demo = nullptr;

LONG WINAPI ReportFault(EXCEPTION_POINTERS* exception) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(exception->ExceptionRecord->ExceptionAddress), &module);
    std::fprintf(stderr, "exception 0x%08lx %s\n", exception->ExceptionRecord->ExceptionCode,
                 module && module == Demo ? "in overflow_demo.dll" : "outside overflow_demo.dll");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 70);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    SetUnhandledExceptionFilter(&ReportFault);
    Demo = LoadLibraryW((ProgramFolder() + L"overflow_demo.dll").c_str());
    const auto copy = reinterpret_cast<int (*)(const wchar_t*, int)>(
        reinterpret_cast<void*>(GetProcAddress(Demo, "CopyIntoLocalBuffer")));
    if (!copy) return 4;
    const int count = std::atoi(argv[1]);
    const std::wstring text(static_cast<size_t>(count), L'A');
    std::printf("returned %d\n", copy(text.c_str(), count));
    return 0;
}
