#include "standin/shell/keystroke.h"

#include "standin/import_patch/import_patch.h"
#include "standin/takecmd/standin.h"

#include <mmsystem.h>

#include <vector>

namespace {

// HeldModifier bits that ShellKeyState answers from; callers set them for one offer and clear them
// to 0 after it.
int Held = 0;
// Description of the plug-in's last PlaySoundW call; OfferKeystroke sets it to "none" before each
// handler call.
std::wstring SoundPlayed;
// The plug-in's original PlaySoundW import, kept so calls still reach it; while null, sounds are
// recorded but not played.
decltype(&PlaySoundW) RealPlaySound = nullptr;

std::wstring DescribeSound(LPCWSTR sound, DWORD flags) {
    if (flags & SND_RESOURCE) return L"the built-in sound";
    if (flags & SND_FILENAME) return L"the file " + std::wstring(sound ? sound : L"");
    // Without SND_RESOURCE or SND_FILENAME, the pointer's value is compared with the SND_ALIAS_*
    // identifiers; any other value, a named alias string included, gets the default text.
    switch (static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(sound))) {
    case SND_ALIAS_SYSTEMASTERISK: return L"the system's Asterisk";
    case SND_ALIAS_SYSTEMQUESTION: return L"the system's Question";
    case SND_ALIAS_SYSTEMHAND: return L"the system's Critical Stop";
    case SND_ALIAS_SYSTEMEXIT: return L"the system's Exit";
    case SND_ALIAS_SYSTEMSTART: return L"the system's Start";
    case SND_ALIAS_SYSTEMWELCOME: return L"the system's Welcome";
    case SND_ALIAS_SYSTEMEXCLAMATION: return L"the system's Exclamation";
    default: return L"the system's default sound";
    }
}

BOOL WINAPI ShellPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    SoundPlayed = DescribeSound(sound, flags);
    // With no original function captured, the call only records the sound and reports success.
    return RealPlaySound ? RealPlaySound(sound, module, flags) : TRUE;
}

SHORT WINAPI ShellKeyState(int key) {
    // Only Shift, Ctrl and Alt are answered; any other key maps to bit 0 and reads as up. A held
    // key reads 0x8000, the high bit that means down.
    const int bit = key == VK_SHIFT ? HeldShift : key == VK_CONTROL ? HeldCtrl : key == VK_MENU ? HeldAlt : 0;
    return static_cast<SHORT>((Held & bit) ? 0x8000 : 0);
}

}  // namespace

void InterceptPluginCalls(const LoadedPlugin& plugin) {
    PatchImport(plugin.module, "user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&ShellKeyState));
    // A null return leaves RealPlaySound as it was, so a reload that yields no address keeps the
    // earlier one.
    void* real = PatchImport(plugin.module, "winmm.dll", "PlaySoundW", reinterpret_cast<void*>(&ShellPlaySound));
    if (real) RealPlaySound = reinterpret_cast<decltype(RealPlaySound)>(real);
}

void SetHeldModifiers(int held) {
    Held = held;
}

KeystrokeResult OfferKeystroke(const LoadedPlugin& plugin, int code, const std::wstring& name,
                               const std::wstring& commandLine, bool currentHost) {
    KeystrokeResult result;
    using KeyFunction = int (*)(KeyEventRecord*);
    const auto handler = PluginFunction<KeyFunction>(plugin.module, plugin.keyHandler);
    // With no handler found, the default result is returned: not consumed, code 0, empty name and
    // sound.
    if (!handler) return result;

    // The record gets its own zero-terminated copy of the line rather than a pointer into
    // commandLine.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    std::vector<wchar_t> keyName(name.begin(), name.end());
    // Thirty-two zero units after the name give the handler room to write a longer name and keep
    // it terminated; "Alt-C" gets a 37-unit buffer.
    keyName.resize(keyName.size() + 32, 0);

    SoundPlayed = L"none";
    // A change in the honk count across the call means the plug-in beeped through the host, which
    // outranks any PlaySoundW description.
    const int honks = StandinHonkCount();
    KeyEventRecord record{};
    record.keyCode = code;
    record.commandLine = line.data();
    record.keyName = currentHost ? keyName.data() : nullptr;
    handler(&record);

    result.codeAfter = record.keyCode;
    result.nameAfter = currentHost ? std::wstring(keyName.data()) : std::wstring();
    result.sound = StandinHonkCount() != honks ? L"the host's beep" : SoundPlayed;
    // With a code, the key is taken when the handler zeroes keyCode (0x1002E becomes 0). With a
    // name only (code 0), it is taken when the handler empties a non-empty name. Code 0 with no
    // name is never taken.
    result.consumed = code != 0 ? record.keyCode == 0 : (!name.empty() && result.nameAfter.empty());
    return result;
}

std::wstring ClipboardText(LineForm form) {
    // Fails while another program holds the clipboard open, as hold-clipboard arranges, and the
    // note is returned instead.
    if (!OpenClipboard(nullptr)) return L"(the clipboard is busy)";
    std::wstring text = L"(no text)";
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            // GlobalUnlock runs only after a successful lock, and CloseClipboard on every path
            // that opened the clipboard.
            text = L"\"" + Escape(locked, form) + L"\"";
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
