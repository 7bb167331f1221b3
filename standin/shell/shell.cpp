// The stand-in shell: loads a plug-in the way the host does and runs
// commands from its arguments, a script file or standard input; on a console
// with neither commands nor a script, or with -i after them, it runs an
// interactive prompt (prompt.h). UsageText below lists its options and
// commands; its exit code is the result of the last command.
#include "standin/clipboard_holder/busy_clipboard.h"
#include "standin/program_folder.h"
#include "standin/shell/commands.h"
#include "standin/shell/prompt.h"
#include "standin/shell/system_text.h"

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Printed unchanged by --help; its exit codes (1 for an unreadable script or plug-in, 2 for a
// wrong option) are the ones main returns.
constexpr wchar_t UsageText[] =
    L"usage: standin-shell [-p plugin.dll] [-v] [-c command]... [script] [-i]\r\n"
    L"       standin-shell --help\r\n"
    L"\r\n"
    L"Loads the plug-in (clavonet.dll beside the shell, or -p's) as the host does,\r\n"
    L"then runs the -c commands, then the script's lines. With neither it runs the\r\n"
    L"lines of standard input or, on a console, an interactive prompt; -i runs the\r\n"
    L"prompt after them. -v shows each command, after \"> \", before it runs.\r\n"
    L"\r\n"
    L"The exit code is the result of the last command (or exit's code); 1 when the\r\n"
    L"script cannot be read or the plug-in cannot be loaded, which is checked in\r\n"
    L"that order before any command runs; 2 for a wrong option.\r\n"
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
    L"  clip                      shows what the clipboard holds, written as the\r\n"
    L"                            command is: escaped or as typed (below)\r\n"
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
    L"In -c commands and scripts \\uXXXX (four hex digits) is that UTF-16 unit, a\r\n"
    L"lone surrogate too, and \\\\ is one backslash; any other backslash is itself,\r\n"
    L"as in C:\\Sounds\\ding.wav. So \"key Alt-C a\\uD800b\" copies a, U+D800 and b.\r\n"
    L"A line typed at the prompt is taken as typed, as the host takes it:\r\n"
    L"\\\\server\\share\\x.wav keeps both its backslashes.\r\n"
    L"\r\n"
    L"At the prompt every key goes to the plug-in's key handler first, as the host\r\n"
    L"reports it. Left, Right, Home, End, Backspace and Delete edit the line;\r\n"
    L"Ctrl-U erases it up to the cursor; Esc and Ctrl-C clear it; Ctrl-L clears the\r\n"
    L"screen; Enter runs it; Ctrl-D on an empty line ends the shell; Alt with a key\r\n"
    L"types nothing. Variables: _4ver=23 and restart make a legacy host;\r\n"
    L"keyreport=code, name or both (the default) says how a current host reports\r\n"
    L"keys; keyecho=1 also shows the keys passed on. The host reports no key with\r\n"
    L"Shift and Alt held, nor, before version 24, with Ctrl, Alt and Shift: those\r\n"
    L"reach the plug-in only through the key command, as in\r\n"
    L"\"key shift alt 0x1002E\" or \"key ctrl alt shift 0x1005E\".\r\n";

void SayError(const std::wstring& text) {
    // Errors go to standard error with the program's name in front, keeping standard output for
    // command results.
    Qprintf(GetStdHandle(STD_ERROR_HANDLE), L"standin-shell: %s\r\n", text.c_str());
}

std::wstring Widen(const std::string& bytes) {
    // The first call measures and the second converts. Empty input gives size 0 and an empty
    // string.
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

// The script file's text (UTF-8), or nothing, with the reason written, when
// it cannot be opened.
std::optional<std::wstring> ReadScript(const std::wstring& path) {
    // FILE_SHARE_READ lets other programs read the script while it is open here.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SayError(L"cannot open " + path + L": " + SystemErrorText(GetLastError()));
        return std::nullopt;
    }
    const std::string bytes = ReadAll(file);
    CloseHandle(file);
    return Widen(bytes);
}

// Runs the script's lines; false when one of them ended the shell.
bool RunScript(const std::wstring& text) {
    size_t start = 0;
    // Splits on '\n' and drops one trailing '\r', so LF and CRLF scripts run alike. "a\r\nb" gives
    // "a" and "b", and "a\n" gives only "a", with no empty line after it. Empty lines in between
    // are still run.
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        start = end + 1;
        if (!RunLine(line, LineForm::Escaped)) return false;
    }
    return true;
}

struct Options {
    std::wstring plugin;
    std::vector<std::wstring> commands;
    std::wstring script;
    bool showCommands = false;
    bool interactive = false;
    bool help = false;
};

// Reads the command line into options; returns what is wrong with it, or
// nothing.
std::wstring ReadOptions(int count, wchar_t** arguments, Options& options) {
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument == L"-h" || argument == L"--help" || argument == L"/?") {
            // Parsing goes on after a help option, so a wrong option later still exits with 2
            // rather than showing help.
            options.help = true;
        } else if (argument == L"-p" || argument == L"-c") {
            // -p and -c take the next argument even when it starts with '-'; a later -p replaces
            // an earlier one, and -c may repeat.
            if (i + 1 == count) return argument + (argument == L"-p" ? L" needs a plug-in file" : L" needs a command");
            if (argument == L"-p") {
                options.plugin = arguments[++i];
            } else {
                options.commands.emplace_back(arguments[++i]);
            }
        } else if (argument == L"-i") {
            options.interactive = true;
        } else if (argument == L"-v") {
            options.showCommands = true;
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

// Runs the -c commands, the script and standard input's lines or the
// prompt, as the options say.
void RunCommands(Options& options, const std::optional<std::wstring>& script) {
    // The first line that ends the shell also skips the script, standard input and the prompt.
    for (const std::wstring& command : options.commands) {
        if (!RunLine(command, LineForm::Escaped)) return;
    }
    if (script) {
        if (!RunScript(*script)) return;
    } else if (options.commands.empty()) {
        if (!InputIsConsole()) {
            if (!RunScript(Widen(ReadAll(GetStdHandle(STD_INPUT_HANDLE))))) return;
        } else {
            // On a console with nothing given to run, the prompt starts as if -i were given.
            options.interactive = true;
        }
    }
    // -i with piped or redirected input runs no prompt.
    if (options.interactive && InputIsConsole()) RunPrompt(ShellPlugin(), RunLine);
}

}  // namespace

int main() {
    int count = 0;
    // The arguments are copied into std::wstring values in options before LocalFree releases the
    // array.
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    Options options;
    // The default plug-in sits beside the shell; -p replaces it.
    options.plugin = ProgramFolder() + L"clavonet.dll";
    const std::wstring problem = ReadOptions(count, arguments, options);
    LocalFree(arguments);
    if (!problem.empty()) {
        SayError(problem);
        Qprintf(GetStdHandle(STD_ERROR_HANDLE), L"Try standin-shell --help.\r\n");
        return 2;
    }
    if (options.help) {
        Printf(L"%s", UsageText);
        return 0;
    }

    std::optional<std::wstring> script;
    // The script is read before the plug-in loads, so an unreadable script exits with 1 without
    // loading it, in the order UsageText gives.
    if (!options.script.empty() && !(script = ReadScript(options.script))) return 1;
    if (!LoadShellPlugin(options.plugin)) return 1;
    ShowEachCommand(options.showCommands);
    RunCommands(options, script);
    // Runs whichever way the commands ended, and before the plug-in is unloaded.
    ReleaseClipboard();
    UnloadShellPlugin();
    // The exit code is the last command's result or exit's code.
    return LastResult();
}
