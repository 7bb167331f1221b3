#include "standin/shell/keystroke.h"

#include "standin/import_patch/import_patch.h"

#include <vector>

namespace {

int Held = 0;

SHORT WINAPI ShellKeyState(int key) {
    const int bit = key == VK_SHIFT ? HeldShift : key == VK_CONTROL ? HeldCtrl : key == VK_MENU ? HeldAlt : 0;
    return static_cast<SHORT>((Held & bit) ? 0x8000 : 0);
}

}  // namespace

void InterceptModifierKeys(const LoadedPlugin& plugin) {
    PatchImport(plugin.module, "user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&ShellKeyState));
}

void SetHeldModifiers(int held) {
    Held = held;
}

KeystrokeResult OfferKeystroke(const LoadedPlugin& plugin, int code, const std::wstring& name,
                               const std::wstring& commandLine, bool currentHost) {
    KeystrokeResult result;
    using KeyFunction = int (*)(KeyEventRecord*);
    const auto handler = PluginFunction<KeyFunction>(plugin.module, plugin.keyHandler);
    if (!handler) return result;

    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    std::vector<wchar_t> keyName(name.begin(), name.end());
    keyName.resize(keyName.size() + 32, 0);

    KeyEventRecord record{};
    record.keyCode = code;
    record.commandLine = line.data();
    record.keyName = currentHost ? keyName.data() : nullptr;
    handler(&record);

    result.codeAfter = record.keyCode;
    result.nameAfter = currentHost ? std::wstring(keyName.data()) : std::wstring();
    result.consumed = code != 0 ? record.keyCode == 0 : (!name.empty() && result.nameAfter.empty());
    return result;
}

std::wstring ClipboardText() {
    if (!OpenClipboard(nullptr)) return L"(the clipboard is busy)";
    std::wstring text = L"(no text)";
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = L"\"" + std::wstring(locked) + L"\"";
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
