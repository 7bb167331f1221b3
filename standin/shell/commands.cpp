// The shell's commands: echo, set, key, clip, info, usage, help, restart,
// hold-clipboard, release-clipboard, exit, and the plug-in's own commands.
#include "standin/shell/commands.h"

#include "standin/clipboard_holder/busy_clipboard.h"
#include "standin/shell/help_box.h"
#include "standin/shell/host_keys.h"
#include "standin/shell/keystroke.h"
#include "standin/takecmd/standin.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The one plug-in the shell drives. Restart unloads and reloads into this same object, so
// ShellPlugin hands out a reference to a single static object that outlives restarts.
LoadedPlugin Plugin;
// Saved by LoadShellPlugin before it tries to load, so restart reloads from the same path.
std::wstring PluginPath;
bool ShowCommands = false;
// RunLine resets this to 0 before each command other than exit and quit, so commands that never
// set it count as success.
int Result = 0;

void Say(const std::wstring& text) {
    Printf(L"%s\r\n", text.c_str());
}

// The first blank-separated word of text; after receives the rest, from its
// next word on.
std::wstring FirstWord(const std::wstring& text, std::wstring& after) {
    // Only space and tab separate words. For "  key  ctrl A", start is 2, end 5 and next 7, so it
    // returns "key" and after becomes "ctrl A". With only blanks after the word, after is empty.
    const size_t start = text.find_first_not_of(L" \t");
    if (start == std::wstring::npos) {
        after.clear();
        return L"";
    }
    const size_t end = text.find_first_of(L" \t", start);
    const size_t next = end == std::wstring::npos ? std::wstring::npos : text.find_first_not_of(L" \t", end);
    after = next == std::wstring::npos ? L"" : text.substr(next);
    return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

bool Same(const std::wstring& a, const wchar_t* b) {
    return _wcsicmp(a.c_str(), b) == 0;
}

void ShowInfo() {
    // Reads through Plugin.info, so it needs a loaded plug-in. The version fields are cast to
    // unsigned to match the %u conversions.
    const PluginInfo& info = *Plugin.info;
    Printf(L"%s %u.%u.%u: %s\r\n", info.name, static_cast<unsigned>(info.major), static_cast<unsigned>(info.minor),
           static_cast<unsigned>(info.build), info.description);
    Printf(L"  author %s <%s>, %s\r\n", info.author, info.email, info.webPage);
    Printf(L"  implements %s\r\n", info.implements);
}

// The modifier word's HeldModifier bit, or 0.
int ModifierOf(const std::wstring& word) {
    if (Same(word, L"shift")) return HeldShift;
    if (Same(word, L"ctrl")) return HeldCtrl;
    if (Same(word, L"alt")) return HeldAlt;
    return 0;
}

// 0 when the plug-in took the key, 1 when it passed it on or none was given;
// the clipboard shown in the form of the line that asked.
int RunKeystroke(const std::wstring& arguments, LineForm form) {
    // Leading modifier words are peeled off in any order until a word is not one, and a repeated
    // word just ORs the same bit again. For "ctrl shift F5 dir", held is Ctrl|Shift, keyText is
    // "F5" and commandLine is "dir".
    std::wstring rest = arguments;
    int held = 0;
    for (;;) {
        std::wstring after;
        const int modifier = ModifierOf(FirstWord(rest, after));
        if (modifier == 0) break;
        held |= modifier;
        rest = after;
    }
    std::wstring commandLine;
    const std::wstring keyText = FirstWord(rest, commandLine);
    if (keyText.empty()) {
        Say(L"key: which key?");
        return 1;
    }
    int code = 0;
    std::wstring name;
    // A key starting with a digit is read by wcstol with base 0, so "0x1003B" is hex and "59" is
    // decimal, and it goes as a code with an empty name. The word "1" is therefore the code 1, not
    // a key named 1.
    if (keyText[0] >= L'0' && keyText[0] <= L'9') {
        code = static_cast<int>(wcstol(keyText.c_str(), nullptr, 0));
    } else if (CurrentHost()) {
        name = keyText;
    } else {
        Say(L"key: a host before version 24 reports keys by code only");
        return 1;
    }
    // The modifiers are held only for this call and cleared straight after, so the next key starts
    // with none held.
    SetHeldModifiers(held);
    const KeystrokeResult result = OfferKeystroke(Plugin, code, name, commandLine, CurrentHost());
    SetHeldModifiers(0);
    if (!result.consumed) {
        Say(L"key " + keyText + L": passed on");
        return 1;
    }
    Say(L"key " + keyText + L": taken; clipboard: " + ClipboardText(form) + L"; sound: " + result.sound);
    return 0;
}

// Runs the plug-in's command of that name, if it has one, into result.
bool RunPluginCommand(const std::wstring& word, const std::wstring& arguments, int& result) {
    // The name is matched ignoring case, but the export is looked up by the plug-in's own
    // spelling. The arguments are copied into a writable, null-terminated buffer because the
    // function takes wchar_t*, and its result is also stored in the _? variable.
    for (const std::wstring& command : Plugin.commands) {
        if (!Same(word, command.c_str())) continue;
        using CommandFunction = int (*)(wchar_t*);
        const auto function = PluginFunction<CommandFunction>(Plugin.module, command);
        std::vector<wchar_t> text(arguments.begin(), arguments.end());
        text.push_back(0);
        result = function(text.data());
        StandinSetVariable(L"_?", std::to_wstring(result).c_str());
        return true;
    }
    return false;
}

// 0 when the plug-in answered, 1 when it has no usage or help for the name.
int RunQuery(const std::wstring& which, const std::wstring& name) {
    if (Same(which, L"usage")) {
        using UsageFunction = int (*)(const wchar_t*, wchar_t*);
        // Usage writes into out, which is zeroed and TextCapacity units long. A zero return counts
        // as no usage, the same as a missing export.
        wchar_t out[TextCapacity] = {};
        const auto usage = PluginFunction<UsageFunction>(Plugin.module, L"Usage");
        if (usage && usage(name.c_str(), out)) {
            Printf(L"%s\r\n", out);
            return 0;
        }
        Say(L"usage: the plug-in has no usage for " + name);
        return 1;
    }
    using HelpFunction = int (*)(const wchar_t*, ...);
    const auto help = PluginFunction<HelpFunction>(Plugin.module, L"Help");
    if (help && help(name.c_str())) return 0;
    Say(L"help: the plug-in has no help for " + name);
    return 1;
}

// exit with no code keeps the last result; a code that is not a number is
// an error, and ends the shell all the same.
void SetExitCode(const std::wstring& arguments) {
    std::wstring extra;
    // For "exit 3", Result becomes 3. "exit 3x" leaves end at x and "exit 3 4" leaves extra
    // non-empty, so both set 2.
    const std::wstring code = FirstWord(arguments, extra);
    if (code.empty()) return;
    wchar_t* end = nullptr;
    const long value = wcstol(code.c_str(), &end, 10);
    if (*end != 0 || !extra.empty()) {
        Say(L"exit: not a number: " + arguments);
        Result = 2;
        return;
    }
    Result = static_cast<int>(value);
}

void Echo(const std::wstring& text) {
    // The copy gets TextCapacity zeroed units of room after the text, so ExpandVariables can work
    // in place and the text stays null-terminated.
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.resize(text.size() + TextCapacity, 0);
    ExpandVariables(buffer.data(), 1);
    Printf(L"%s\r\n", buffer.data());
}

void SetVariable(const std::wstring& assignment) {
    // Splits at the first '=', so "a=b=c" sets a to "b=c". With no '=', the whole text is the name
    // and the value is empty.
    const size_t equals = assignment.find(L'=');
    const std::wstring name = assignment.substr(0, equals);
    const std::wstring value = equals == std::wstring::npos ? L"" : assignment.substr(equals + 1);
    StandinSetVariable(name.c_str(), value.c_str());
}

int HoldTheClipboard() {
    const bool held = HoldClipboard();
    Say(held ? L"another program now holds the clipboard open" : L"hold-clipboard: the holder did not start");
    return held ? 0 : 1;
}

}  // namespace

bool LoadShellPlugin(const std::wstring& path) {
    PluginPath = path;
    std::wstring error;
    if (!LoadPlugin(PluginPath, Plugin, error)) {
        Qprintf(GetStdHandle(STD_ERROR_HANDLE), L"standin-shell: %s\r\n", error.c_str());
        return false;
    }
    // The patches are applied again after every load, restart included, since they patch the
    // module just loaded.
    InterceptPluginCalls(Plugin);
    InterceptHelpBox(Plugin);
    return true;
}

void UnloadShellPlugin() {
    UnloadPlugin(Plugin);
}

const LoadedPlugin& ShellPlugin() {
    return Plugin;
}

void ShowEachCommand(bool on) {
    ShowCommands = on;
}

int LastResult() {
    return Result;
}

bool RunLine(const std::wstring& line, LineForm form) {
    std::wstring rest;
    // Escapes are replaced before the first word is taken, so a command name or argument can hold
    // any unit. Blank lines and lines whose first word starts with # do nothing and leave Result
    // as it was.
    const std::wstring word = FirstWord(Unescape(line, form), rest);
    if (word.empty() || word[0] == L'#') return true;
    // The line shown is the raw one, with its escapes still written. Echo lines are not repeated.
    if (ShowCommands && !Same(word, L"echo")) Say(L"> " + line);
    // Exit and quit are handled before Result is reset, so an exit with no code ends with the
    // previous command's result.
    if (Same(word, L"exit") || Same(word, L"quit")) {
        SetExitCode(rest);
        return false;
    }
    Result = 0;
    if (Same(word, L"echo")) {
        Echo(rest);
    } else if (Same(word, L"set")) {
        SetVariable(rest);
    } else if (Same(word, L"key")) {
        Result = RunKeystroke(rest, form);
    } else if (Same(word, L"clip")) {
        Say(L"clipboard: " + ClipboardText(form));
    } else if (Same(word, L"info")) {
        ShowInfo();
    } else if (Same(word, L"usage") || Same(word, L"help")) {
        Result = RunQuery(word, rest);
    } else if (Same(word, L"hold-clipboard")) {
        Result = HoldTheClipboard();
    } else if (Same(word, L"release-clipboard")) {
        ReleaseClipboard();
    } else if (Same(word, L"restart")) {
        UnloadPlugin(Plugin);
        // A failed reload ends the shell with result 1; LoadShellPlugin has already written the
        // reason on standard error.
        if (!LoadShellPlugin(PluginPath)) {
            Result = 1;
            return false;
        }
    } else if (!RunPluginCommand(word, rest, Result)) {
        Say(L"standin-shell: unknown command: " + word);
        Result = 1;
    }
    return true;
}
