// Holds the clipboard open, as a busy program would, until told to let go.
//
//   clipboard_holder <ready-event> <release-event> <starter's process id>
//
// Opens the clipboard, signals the named ready event, waits for the named
// release event or the end of the process that started it (however long a
// busy machine takes in between), then closes the clipboard.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count < 4) return 2;
    const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, arguments[1]);
    const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, arguments[2]);
    const HANDLE starter = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(wcstoul(arguments[3], nullptr, 10)));
    // The clipboard is held by a window, as a real program holds it: an open
    // with no window does not keep other processes out.
    const HWND window =
        CreateWindowExW(0, L"STATIC", L"clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!ready || !release || !starter || !window || !OpenClipboard(window)) return 1;
    SetEvent(ready);
    const HANDLE waits[] = {release, starter};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    CloseClipboard();
    DestroyWindow(window);
    return 0;
}
