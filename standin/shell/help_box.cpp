#include "standin/shell/help_box.h"

#include "standin/import_patch/import_patch.h"

namespace {

decltype(&MessageBoxW) RealMessageBox = nullptr;

// Shows the box where it can be shown. Otherwise the caption, a blank line
// and the text go to standard output, and the answer is OK, as if the user
// had read the box and closed it.
int WINAPI ShellMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (RealMessageBox) {
        const int answer = RealMessageBox(owner, text, caption, type);
        if (answer > 0) return answer;
    }
    Printf(L"%s\r\n\r\n%s", caption ? caption : L"", text ? text : L"");
    return IDOK;
}

}  // namespace

void InterceptHelpBox(const LoadedPlugin& plugin) {
    void* real = PatchImport(plugin.module, "user32.dll", "MessageBoxW", reinterpret_cast<void*>(&ShellMessageBox));
    if (real) RealMessageBox = reinterpret_cast<decltype(RealMessageBox)>(real);
}
