/*
 * Starts clipboard_holder.exe and keeps it holding the clipboard open until ReleaseClipboard.
 * HoldClipboard names two manual-reset events after this process's id, passes both names and the
 * id to the child, and waits for its ready event; the child's handle and the release event stay in
 * Holder and Release until ReleaseClipboard signals, waits and closes them.
 */
#include "standin/clipboard_holder/busy_clipboard.h"

#include "standin/program_folder.h"

#include <windows.h>

#include <string>

namespace {

HANDLE Holder = nullptr;
HANDLE Release = nullptr;

}  // namespace

bool HoldClipboard() {
    // A holder already running is kept; no second one starts.
    if (Holder) return true;
    const std::wstring suffix = std::to_wstring(GetCurrentProcessId());
    const std::wstring readyName = L"StandinClipboardReady" + suffix;
    const std::wstring releaseName = L"StandinClipboardRelease" + suffix;
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    Release = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
    std::wstring command =
        L"\"" + ProgramFolder() + L"clipboard_holder.exe\" " + readyName + L" " + releaseName + L" " + suffix;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        Holder = process.hProcess;
        // Waiting on the child too ends the wait if it exits unready; any result but ready
        // releases it.
        const HANDLE waits[] = {ready, Holder};
        // A new process may take long to start on a busy machine.
        if (WaitForMultipleObjects(2, waits, FALSE, 120000) != WAIT_OBJECT_0) ReleaseClipboard();
    }
    CloseHandle(ready);
    return Holder != nullptr;
}

void ReleaseClipboard() {
    if (Holder) {
        SetEvent(Release);
        WaitForSingleObject(Holder, 120000);
        CloseHandle(Holder);
        Holder = nullptr;
    }
    if (Release) {
        CloseHandle(Release);
        Release = nullptr;
    }
}
