/*
 * Holds the main of the test programs. Before Google Test starts, it installs an
 * unhandled-exception filter that prints the fault's code, address and thread, plus FaultContext
 * when that is not empty, to stderr. The filter then ends the process with exit code 70.
 */
#include "tests/support/test_main.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

char FaultContext[160] = "";

namespace {

LONG WINAPI ReportFault(EXCEPTION_POINTERS* exception) {
    // stdout is flushed first so that test output already buffered appears before the fault line.
    std::fflush(stdout);
    std::fprintf(stderr, "FAULT: exception 0x%08lx at %p on thread %lu%s%s\n",
                 exception->ExceptionRecord->ExceptionCode, exception->ExceptionRecord->ExceptionAddress,
                 GetCurrentThreadId(), FaultContext[0] ? ", " : "", FaultContext);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 70);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(&ReportFault);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
