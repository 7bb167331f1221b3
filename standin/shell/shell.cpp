// The stand-in shell: loads a plug-in the way the host does and runs
// commands from its arguments, a script file or standard input; on a console
// with neither commands nor a script, or with -i after them, it runs an
// interactive prompt (prompt.h). UsageText below lists its options and
// commands; its exit code is the result of the last command.
#include "standin/shell/shell.h"

#include "standin/clipboard_holder/busy_clipboard.h"
#include "standin/program_folder.h"
#include "standin/shell/help_box.h"
#include "standin/shell/keystroke.h"
#include "standin/shell/prompt.h"
#include "standin/takecmd/standin.h"

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t UsageText[] =
    L"usage: standin-shell [-p plugin.dll] [-v] [-c command]... [script] [-i]\r\n"
    L"       standin-shell --help\r\n"
    L"\r\n"
    L"Loads the plug-in (clavonet.dll beside the shell, or -p's) as the host does,\r\n"
    L"then runs the -c commands, then the script's lines. With neither it runs the\r\n"
    L"lines of standard input or, on a console, an interactive prompt; -i runs the\r\n"
    L"prompt after them. -v shows each command, after \"> \", before it runs. The\r\n"
    L"exit code is the result of the last command.\r\n"
    L"\r\n"
    L"Commands, one a line:\r\n"
    L"  # text                    a comment\r\n"
    L"  echo text                 prints text, host variables expanded\r\n"
    L"  set name=value            sets a host variable (no value: unsets it)\r\n"
    L"  key [shift] [ctrl] [alt] KEY [command line]\r\n"
    L"                            offers a keystroke to the plug-in's key handler\r\n"
    L"                            with those modifier keys held: KEY is a key code\r\n"
    L"                            (0x1002E) or, on a host of version 24 or later, a\r\n"
    L"                            key name (Alt-C); result 0 when the plug-in takes\r\n"
    L"                            the key, 1 when it passes it on\r\n"
    L"  clip                      shows what the clipboard holds\r\n"
    L"  info                      shows the plug-in's record\r\n"
    L"  usage NAME, help NAME     the host's usage and help requests; without a\r\n"
    L"                            display the help box is written here\r\n"
    L"  restart                   unloads the plug-in and loads it again; it reads\r\n"
    L"                            the host's version, %_4ver, as it starts\r\n"
    L"  hold-clipboard            another program opens the clipboard and keeps it\r\n"
    L"                            open until release-clipboard\r\n"
    L"  exit [code]               ends the shell, with the last result or the code\r\n"
    L"  anything else             a command of the plug-in: clavonet /K:F5\r\n"
    L"\r\n"
    L"At the prompt every key goes to the plug-in's key handler first, as the host\r\n"
    L"reports it; Ctrl-D on an empty line ends the shell. Variables: _4ver=23 and\r\n"
    L"restart make a legacy host; keyreport=code, name or both (the default) says\r\n"
    L"how a current host reports keys; keyecho=1 also shows the keys passed on.\r\n"
    L"The host reports no key with Shift and Alt held, nor, before version 24, with\r\n"
    L"Ctrl, Alt and Shift: those reach the plug-in only through the key command, as\r\n"
    L"in \"key shift alt 0x1002E\" or \"key ctrl alt shift 0x1005E\".\r\n";

LoadedPlugin Plugin;
std::wstring PluginPath;
bool ShowCommands = false;
int Result = 0;  // of the last command: the shell's exit code

void Say(const std::wstring& text) {
    Printf(L"%s\r\n", text.c_str());
}

void SayError(const std::wstring& text) {
    Qprintf(GetStdHandle(STD_ERROR_HANDLE), L"%s\r\n", text.c_str());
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
        SayError(L"standin-shell: " + error);
        return false;
    }
    InterceptPluginCalls(Plugin);
    InterceptHelpBox(Plugin);
    return true;
}

void ShowInfo() {
    const PluginInfo& info = *Plugin.info;
    Printf(L"%s %u.%u.%u: %s\r\n", info.name, static_cast<unsigned>(info.major), static_cast<unsigned>(info.minor),
           static_cast<unsigned>(info.build), info.description);
    Printf(L"  author %s <%s>, %s\r\n", info.author, info.email, info.webPage);
    Printf(L"  implements %s\r\n", info.implements);
}

// 0 when the plug-in took the key, 1 when it passed it on or none was given.
int RunKeystroke(const std::wstring& arguments) {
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
        return 1;
    }
    int code = 0;
    std::wstring name;
    if (keyText[0] >= L'0' && keyText[0] <= L'9') {
        code = static_cast<int>(wcstol(keyText.c_str(), nullptr, 0));
    } else if (CurrentHost()) {
        name = keyText;
    } else {
        Say(L"key: a host before version 24 reports keys by code only");
        return 1;
    }
    SetHeldModifiers(held);
    const KeystrokeResult result = OfferKeystroke(Plugin, code, name, commandLine, CurrentHost());
    SetHeldModifiers(0);
    if (!result.consumed) {
        Say(L"key " + keyText + L": passed on");
        return 1;
    }
    Say(L"key " + keyText + L": taken; clipboard: " + ClipboardText() + L"; sound: " + result.sound);
    return 0;
}

// Runs the plug-in's command of that name, if it has one, into result.
bool RunPluginCommand(const std::wstring& word, const std::wstring& arguments, int& result) {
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
    if (Same(word, L"exit") || Same(word, L"quit")) {
        SetExitCode(rest);
        return false;
    }
    Result = 0;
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
        Result = RunKeystroke(rest);
    } else if (Same(word, L"clip")) {
        Say(L"clipboard: " + ClipboardText());
    } else if (Same(word, L"info")) {
        ShowInfo();
    } else if (Same(word, L"usage") || Same(word, L"help")) {
        Result = RunQuery(word, rest);
    } else if (Same(word, L"hold-clipboard")) {
        const bool held = HoldClipboard();
        Say(held ? L"another program now holds the clipboard open" : L"hold-clipboard: the holder did not start");
        Result = held ? 0 : 1;
    } else if (Same(word, L"release-clipboard")) {
        ReleaseClipboard();
    } else if (Same(word, L"restart")) {
        UnloadPlugin(Plugin);
        if (!Load()) {
            Result = 1;
            return false;
        }
    } else if (!RunPluginCommand(word, rest, Result)) {
        Say(L"standin-shell: unknown command: " + word);
        Result = 1;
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

struct Options {
    std::vector<std::wstring> commands;
    std::wstring script;
    bool interactive = false;
    bool help = false;
};

// Reads the command line into options, the plug-in's path and -v; returns
// what is wrong with it, or nothing.
std::wstring ReadOptions(int count, wchar_t** arguments, Options& options) {
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument == L"-h" || argument == L"--help" || argument == L"/?") {
            options.help = true;
        } else if (argument == L"-p" || argument == L"-c") {
            if (i + 1 == count) return argument + (argument == L"-p" ? L" needs a plug-in file" : L" needs a command");
            if (argument == L"-p") PluginPath = arguments[++i];
            else options.commands.push_back(arguments[++i]);
        } else if (argument == L"-i") {
            options.interactive = true;
        } else if (argument == L"-v") {
            ShowCommands = true;
        } else if (argument.size() > 1 && argument[0] == L'-') {
            return L"unknown option: " + argument;
        } else if (!options.script.empty()) {
            return L"one script only: " + options.script + L" or " + argument;
        } else {
            options.script = argument;
        }
    }
    return L"";
}

// Runs the script file's lines; false when it cannot be read or one of its
// lines ended the shell.
bool RunScriptFile(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SayError(L"standin-shell: cannot open " + path);
        Result = 1;
        return false;
    }
    const std::string bytes = ReadAll(file);
    CloseHandle(file);
    return RunScript(Widen(bytes));
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    PluginPath = ProgramFolder() + L"clavonet.dll";
    Options options;
    const std::wstring problem = ReadOptions(count, arguments, options);
    LocalFree(arguments);
    if (!problem.empty()) {
        SayError(L"standin-shell: " + problem);
        SayError(L"Try standin-shell --help.");
        return 2;
    }
    if (options.help) {
        Printf(L"%s", UsageText);
        return 0;
    }

    if (!Load()) return 1;
    bool running = true;
    for (const std::wstring& command : options.commands)
        if (!(running = RunLine(command))) break;
    if (running && !options.script.empty()) {
        running = RunScriptFile(options.script);
    } else if (options.commands.empty() && options.script.empty()) {
        if (InputIsConsole()) options.interactive = true;
        else running = RunScript(Widen(ReadAll(GetStdHandle(STD_INPUT_HANDLE))));
    }
    if (running && options.interactive && InputIsConsole()) RunPrompt();
    ReleaseClipboard();
    UnloadPlugin(Plugin);
    return Result;
}
