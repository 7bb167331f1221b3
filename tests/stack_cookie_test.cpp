// A stack cookie stops an overflow of a local array before the function
// returns into the overwritten return address. overflow_demo.dll is built
// with the shipped DLL's mitigations (CMakeLists.txt); overflow_run.exe
// calls it in a process of its own, which the check ends.
#include "standin/program_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

struct Ended {
    DWORD exitCode = 0;
    std::string output;  // standard output and standard error
};

// Runs overflow_run.exe with the count; its output comes through a pipe.
Ended RunOverflow(int count) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    Ended ended;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {~0UL, "no pipe"};
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring command = L"\"" + ProgramFolder() + L"overflow_run.exe\" " + std::to_wstring(count);
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return {~0UL, "not started"};
    }
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got) ended.output.append(chunk, got);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, 30000);
    GetExitCodeProcess(process.hProcess, &ended.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return ended;
}

TEST(StackCookie, AnOverflowingCopyEndsTheProcessInsteadOfReturning) {
    // 15 characters and the terminator fill the 16 exactly: the call returns.
    const Ended fits = RunOverflow(15);
    EXPECT_EQ(0u, fits.exitCode) << fits.output;
    EXPECT_EQ("returned 15\r\n", fits.output);

    // Far past the buffer, over the saved registers and the return address:
    // the cookie's check fails before the return, and libssp ends the
    // process with a trap instruction (an illegal instruction). Without the
    // cookie, the return takes the copied characters for its address: an
    // access violation.
    const Ended overflows = RunOverflow(200);
    EXPECT_EQ(70u, overflows.exitCode) << overflows.output;
    EXPECT_EQ("exception 0xc000001d at a trap instruction of overflow_demo.dll\r\n", overflows.output);
}

}  // namespace
