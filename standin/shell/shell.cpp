// The stand-in shell: loads a plug-in the way the host does and runs
// commands from its arguments, a script file or standard input; on a console
// with neither commands nor a script, or with -i after them, it runs an
// interactive prompt (prompt.h).
//
//   standin-shell [-p plugin.dll] [-v] [-c command]... [script] [-i]
//
// With -v every command is shown, after "> ", before it runs.
//
// Commands, one a line:
//   # text                      a comment
//   echo text                   prints text, host variables expanded
//   set name=value              sets a host variable (no value: unsets it)
//   key [shift] [ctrl] [alt] KEY [command line]
//                               offers a keystroke to the key handler: KEY
//                               is a key code (0x1002E) or, for a host of
//                               version 24 or later, a key name (Alt-C)
//   clip                        shows what the clipboard holds
//   info                        shows the plug-in's record
//   usage name / help name      the host's usage and help requests
//   restart                     unloads the plug-in, loads it again (it
//                               reads the host's version, %_4ver, as it
//                               starts)
//   hold-clipboard              another program opens the clipboard and
//                               keeps it open until release-clipboard
//   exit                        ends the shell
//   anything else               a command of the plug-in, with its arguments
//
// At the prompt, keys go to the plug-in's key handler first; the variables
// keyreport (code, name or both) and keyecho change how (prompt.cpp).
#include "standin/shell/shell.h"

#include "standin/program_folder.h"
#include "standin/clipboard_holder/busy_clipboard.h"
#include "standin/shell/keystroke.h"
#include "standin/shell/prompt.h"
#include "standin/takecmd/standin.h"

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

LoadedPlugin Plugin;
std::wstring PluginPath;
bool ShowCommands = false;

void Say(const std::wstring& text) {
    Printf(L"%s\r\n", text.c_str());
}

std::wstring FirstWord(const std::wstring& line, std::wstring& rest) {
    const size_t start = line.find_first_not_of(L" \t");
    if (start == std::wstring::npos) {
        rest.clear();
        return L"";
    }
    const size_t end = line.find_first_of(L" \t", start);
    const size_t next = end == std::wstring::npos ? std::wstring::npos : line.find_first_not_of(L" \t", end);
    rest = next == std::wstring::npos ? L"" : line.substr(next);
    return line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

bool Same(const std::wstring& a, const wchar_t* b) {
    return _wcsicmp(a.c_str(), b) == 0;
}

bool Load() {
    std::wstring error;
    if (!LoadPlugin(PluginPath, Plugin, error)) {
        Say(L"standin-shell: " + error);
        return false;
    }
    InterceptPluginCalls(Plugin);
    return true;
}

void ShowInfo() {
    const PluginInfo& info = *Plugin.info;
    Printf(L"%s %u.%u.%u: %s\r\n", info.name, static_cast<unsigned>(info.major),
           static_cast<unsigned>(info.minor), static_cast<unsigned>(info.build), info.description);
    Printf(L"  author %s <%s>, %s\r\n", info.author, info.email, info.webPage);
    Printf(L"  implements %s\r\n", info.implements);
}

void RunKeystroke(const std::wstring& arguments) {
    std::wstring rest = arguments;
    int held = 0;
    std::wstring word;
    for (;;) {
        std::wstring after;
        word = FirstWord(rest, after);
        if (Same(word, L"shift")) held |= HeldShift;
        else if (Same(word, L"ctrl")) held |= HeldCtrl;
        else if (Same(word, L"alt")) held |= HeldAlt;
        else break;
        rest = after;
    }
    std::wstring commandLine;
    const std::wstring keyText = FirstWord(rest, commandLine);
    if (keyText.empty()) {
        Say(L"key: which key?");
        return;
    }
    int code = 0;
    std::wstring name;
    if (keyText[0] >= L'0' && keyText[0] <= L'9') {
        code = static_cast<int>(wcstol(keyText.c_str(), nullptr, 0));
    } else if (CurrentHost()) {
        name = keyText;
    } else {
        Say(L"key: a host before version 24 reports keys by code only");
        return;
    }
    SetHeldModifiers(held);
    const KeystrokeResult result = OfferKeystroke(Plugin, code, name, commandLine, CurrentHost());
    SetHeldModifiers(0);
    if (result.consumed)
        Say(L"key " + keyText + L": taken; clipboard: " + ClipboardText() + L"; sound: " + result.sound);
    else
        Say(L"key " + keyText + L": passed on");
}

bool RunPluginCommand(const std::wstring& word, const std::wstring& arguments) {
    for (const std::wstring& command : Plugin.commands) {
        if (!Same(word, command.c_str())) continue;
        using CommandFunction = int (*)(wchar_t*);
        const auto function = PluginFunction<CommandFunction>(Plugin.module, command);
        std::vector<wchar_t> text(arguments.begin(), arguments.end());
        text.push_back(0);
        const int result = function(text.data());
        StandinSetVariable(L"_?", std::to_wstring(result).c_str());
        return true;
    }
    return false;
}

void RunQuery(const std::wstring& which, const std::wstring& name) {
    if (Same(which, L"usage")) {
        using UsageFunction = int (*)(const wchar_t*, wchar_t*);
        wchar_t out[TextCapacity] = {};
        const auto usage = PluginFunction<UsageFunction>(Plugin.module, L"Usage");
        if (usage && usage(name.c_str(), out))
            Printf(L"%s\r\n", out);
        else
            Say(L"usage: the plug-in has no usage for " + name);
    } else {
        using HelpFunction = int (*)(const wchar_t*, ...);
        const auto help = PluginFunction<HelpFunction>(Plugin.module, L"Help");
        if (!help || !help(name.c_str()))
            Say(L"help: the plug-in has no help for " + name);
    }
}

}  // namespace

const LoadedPlugin& ShellPlugin() {
    return Plugin;
}

bool CurrentHost() {
    const wchar_t* version = StandinGetVariable(L"_4ver");
    return version && wcstol(version, nullptr, 10) > 23;
}

bool RunLine(const std::wstring& line) {
    std::wstring rest;
    const std::wstring word = FirstWord(line, rest);
    if (word.empty() || word[0] == L'#') return true;
    if (ShowCommands && !Same(word, L"echo")) Say(L"> " + line);
    if (Same(word, L"exit") || Same(word, L"quit")) return false;
    if (Same(word, L"echo")) {
        std::vector<wchar_t> buffer(rest.begin(), rest.end());
        buffer.resize(rest.size() + TextCapacity, 0);
        ExpandVariables(buffer.data(), 1);
        Printf(L"%s\r\n", buffer.data());
    } else if (Same(word, L"set")) {
        const size_t equals = rest.find(L'=');
        const std::wstring name = rest.substr(0, equals);
        const std::wstring value = equals == std::wstring::npos ? L"" : rest.substr(equals + 1);
        StandinSetVariable(name.c_str(), value.c_str());
    } else if (Same(word, L"key")) {
        RunKeystroke(rest);
    } else if (Same(word, L"clip")) {
        Say(L"clipboard: " + ClipboardText());
    } else if (Same(word, L"info")) {
        ShowInfo();
    } else if (Same(word, L"usage") || Same(word, L"help")) {
        RunQuery(word, rest);
    } else if (Same(word, L"hold-clipboard")) {
        Say(HoldClipboard() ? L"another program now holds the clipboard open" : L"hold-clipboard: the holder did not start");
    } else if (Same(word, L"release-clipboard")) {
        ReleaseClipboard();
    } else if (Same(word, L"restart")) {
        UnloadPlugin(Plugin);
        if (!Load()) return false;
    } else if (!RunPluginCommand(word, rest)) {
        Say(L"standin-shell: unknown command: " + word);
    }
    return true;
}

namespace {

std::wstring Widen(const std::string& bytes) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

std::string ReadAll(HANDLE handle) {
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(handle, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    return bytes;
}

// Runs the script's lines; false when one of them ended the shell.
bool RunScript(const std::wstring& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        start = end + 1;
        if (!RunLine(line)) return false;
    }
    return true;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    PluginPath = ProgramFolder() + L"clavonet.dll";
    std::vector<std::wstring> commands;
    std::wstring scriptPath;
    bool interactive = false;
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument == L"-p" && i + 1 < count) PluginPath = arguments[++i];
        else if (argument == L"-c" && i + 1 < count) commands.push_back(arguments[++i]);
        else if (argument == L"-i") interactive = true;
        else if (argument == L"-v") ShowCommands = true;
        else scriptPath = argument;
    }
    LocalFree(arguments);

    if (!Load()) return 1;
    bool running = true;
    if (!commands.empty()) {
        for (const std::wstring& command : commands)
            if (!(running = RunLine(command))) break;
    } else if (!scriptPath.empty()) {
        const HANDLE file = CreateFileW(scriptPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            Say(L"standin-shell: cannot open " + scriptPath);
            UnloadPlugin(Plugin);
            return 1;
        }
        running = RunScript(Widen(ReadAll(file)));
        CloseHandle(file);
    } else if (InputIsConsole()) {
        interactive = true;
    } else {
        running = RunScript(Widen(ReadAll(GetStdHandle(STD_INPUT_HANDLE))));
    }
    if (running && interactive && InputIsConsole()) RunPrompt();
    ReleaseClipboard();
    UnloadPlugin(Plugin);
    return 0;
}
