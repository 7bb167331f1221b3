// The interactive prompt. Each key-down event first goes to the plug-in's key
// handler the way the host reports it (host_keys.h), with the plug-in's
// GetAsyncKeyState answering from the event's own modifier state. A consumed
// key leaves the line as it was and shows what the clipboard now holds; any
// other key edits the line.
//
// Host variables read at each key: %_4ver (24 and later: a current host,
// which reports key names), keyreport=code|name|both (how a current host
// reports a key: code only, name only with code 0, or both; default both),
// keyecho (when set, also shows every key the plug-in passed on).
#include "standin/shell/prompt.h"

#include "standin/shell/host_keys.h"
#include "standin/shell/keystroke.h"
#include "standin/takecmd/standin.h"

#include <cwchar>
#include <string>

namespace {

constexpr wchar_t PromptText[] = L"standin> ";
constexpr size_t PromptLength = sizeof PromptText / sizeof PromptText[0] - 1;

// Raw key events for the prompt's life: no line input, no echo, and Ctrl-C
// arrives as a key instead of a break.
class RawConsoleInput {
public:
    explicit RawConsoleInput(HANDLE input) : input_(input), saved_(GetConsoleMode(input, &mode_) != 0) {
        if (saved_) SetConsoleMode(input_, 0);
    }
    ~RawConsoleInput() {
        if (saved_) SetConsoleMode(input_, mode_);
    }
    RawConsoleInput(const RawConsoleInput&) = delete;
    RawConsoleInput& operator=(const RawConsoleInput&) = delete;

private:
    HANDLE input_;
    DWORD mode_ = 0;
    bool saved_;
};

struct EditLine {
    std::wstring text;
    size_t cursor = 0;
};

// The prompt and the line on the screen, redrawn in place from where the
// prompt starts; a long line wraps and scrolls the screen as needed.
class PromptLine {
public:
    explicit PromptLine(HANDLE output) : output_(output) {}

    // A new prompt at the start of a line of its own.
    void Start() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(output_, &info);
        if (info.dwCursorPosition.X != 0) {
            Write(L"\r\n");
            GetConsoleScreenBufferInfo(output_, &info);
        }
        width_ = info.dwSize.X > 0 ? info.dwSize.X : SHORT{80};
        height_ = info.dwSize.Y > 0 ? info.dwSize.Y : SHORT{25};
        start_ = info.dwCursorPosition;
        drawn_ = 0;
    }

    void Draw(const EditLine& line) {
        std::wstring text = PromptText + line.text;
        const size_t length = text.size();
        if (text.size() < drawn_) text.resize(drawn_, L' ');
        MakeRoom(text.size() > PromptLength + line.cursor ? text.size() : PromptLength + line.cursor);
        DWORD written = 0;
        WriteConsoleOutputCharacterW(output_, text.data(), static_cast<DWORD>(text.size()), start_, &written);
        drawn_ = length;
        SetConsoleCursorPosition(output_, At(PromptLength + line.cursor));
    }

    // Blanks the whole screen; the next Start is on its first line.
    void Clear() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(output_, &info);
        const auto cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        DWORD written = 0;
        FillConsoleOutputCharacterW(output_, L' ', cells, COORD{0, 0}, &written);
        FillConsoleOutputAttribute(output_, info.wAttributes, cells, COORD{0, 0}, &written);
        SetConsoleCursorPosition(output_, COORD{0, 0});
    }

    // Puts the cursor after the drawn text and ends the line, so that what
    // follows is written below the prompt.
    void Leave() {
        MakeRoom(drawn_);
        SetConsoleCursorPosition(output_, At(drawn_));
        Write(L"\r\n");
    }

private:
    COORD At(size_t offset) const {
        const long long linear = start_.X + static_cast<long long>(offset);
        return COORD{static_cast<SHORT>(linear % width_), static_cast<SHORT>(start_.Y + linear / width_)};
    }

    // Scrolls the screen until the cell at offset lies on it.
    void MakeRoom(size_t offset) {
        const SHORT row = At(offset).Y;
        if (row < height_) return;
        const auto lines = static_cast<SHORT>(row - height_ + 1);
        SetConsoleCursorPosition(output_, COORD{0, static_cast<SHORT>(height_ - 1)});
        for (SHORT i = 0; i < lines; ++i) Write(L"\n");
        start_.Y = static_cast<SHORT>(start_.Y - lines);
    }

    void Write(const wchar_t* text) {
        DWORD written = 0;
        WriteConsoleW(output_, text, static_cast<DWORD>(wcslen(text)), &written, nullptr);
    }

    HANDLE output_;
    COORD start_{};
    SHORT width_ = 80;
    SHORT height_ = 25;
    size_t drawn_ = 0;
};

// A console may turn Ctrl-C into a break even with processed input off (Wine
// in a terminal does): the prompt ignores it rather than end the shell.
BOOL WINAPI IgnoreBreak(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

enum class KeyReport { Code, Name, Both };

// How the host reports keys: a legacy host by code only, a current host as
// the keyreport variable says.
KeyReport ReportMode() {
    if (!CurrentHost()) return KeyReport::Code;
    const wchar_t* mode = StandinGetVariable(L"keyreport");
    if (mode && _wcsicmp(mode, L"code") == 0) return KeyReport::Code;
    if (mode && _wcsicmp(mode, L"name") == 0) return KeyReport::Name;
    return KeyReport::Both;
}

std::wstring Hex(int value) {
    wchar_t text[16];
    swprintf(text, 16, L"0x%X", static_cast<unsigned>(value));
    return text;
}

class Prompt {
public:
    Prompt(HANDLE output, const LoadedPlugin& plugin, LineRunner runLine)
        : screen_(output), plugin_(plugin), runLine_(runLine) {}

    void Begin() {
        screen_.Start();
        screen_.Draw(line_);
    }

    // Handles one keystroke; false ends the prompt.
    bool Key(const KEY_EVENT_RECORD& event) {
        HostKey key;
        const bool reported = HostKeyOf(event.wVirtualKeyCode, event.dwControlKeyState, CurrentHost(), key);
        if (reported && OfferToPlugin(key, event.dwControlKeyState)) return true;
        return Edit(event);
    }

    void End() { screen_.Leave(); }

private:
    // The host's call of the key handler; true when the plug-in took the key.
    bool OfferToPlugin(const HostKey& key, DWORD controlKeyState) {
        const KeyReport report = ReportMode();
        const int code = report == KeyReport::Name ? 0 : key.code;
        const std::wstring name = report == KeyReport::Code ? std::wstring() : key.name;
        SetHeldModifiers(HeldModifiersOf(controlKeyState));
        const KeystrokeResult result = OfferKeystroke(plugin_, code, name, line_.text, report != KeyReport::Code);
        SetHeldModifiers(0);
        const std::wstring what = L"key " + key.name + L" (" + Hex(key.code) + L")";
        if (result.consumed) {
            Status(what + L": taken; clipboard: " + ClipboardText(LineForm::Typed) + L"; sound: " + result.sound);
            return true;
        }
        if (StandinGetVariable(L"keyecho")) Status(what + L": passed on");
        return false;
    }

    // A line of its own below the prompt, then the prompt again with the
    // line as it was.
    void Status(const std::wstring& text) {
        screen_.Leave();
        Printf(L"%s\r\n", text.c_str());
        Begin();
    }

    bool Edit(const KEY_EVENT_RECORD& event) {
        const int held = HeldModifiersOf(event.dwControlKeyState);
        const bool ctrlOnly = (held & (HeldCtrl | HeldAlt)) == HeldCtrl;
        const wchar_t typed = event.uChar.UnicodeChar;
        std::wstring& text = line_.text;
        size_t& cursor = line_.cursor;
        switch (event.wVirtualKeyCode) {
        case VK_RETURN: return Run();
        case VK_ESCAPE: line_ = EditLine{}; break;
        case VK_BACK:
            if (cursor > 0) text.erase(--cursor, 1);
            break;
        case VK_DELETE:
            if (cursor < text.size()) text.erase(cursor, 1);
            break;
        case VK_LEFT:
            if (cursor > 0) --cursor;
            break;
        case VK_RIGHT:
            if (cursor < text.size()) ++cursor;
            break;
        case VK_HOME: cursor = 0; break;
        case VK_END: cursor = text.size(); break;
        default: return EditByCharacter(held, ctrlOnly ? event.wVirtualKeyCode : 0, typed);
        }
        screen_.Draw(line_);
        return true;
    }

    // The keys that edit by the character they type: control characters,
    // which arrive with Ctrl and their letter, and typing. ctrlLetter is the
    // key's letter when Ctrl alone is held, else 0.
    bool EditByCharacter(int held, WORD ctrlLetter, wchar_t typed) {
        std::wstring& text = line_.text;
        size_t& cursor = line_.cursor;
        const auto control = [&](wchar_t letter) { return ctrlLetter == letter || typed == letter - L'@'; };
        if (control(L'D')) {
            // Ctrl-D ends the shell on an empty line only, as in most shells.
            if (!text.empty()) return true;
            screen_.Leave();
            return false;
        }
        if (control(L'C')) {
            line_ = EditLine{};
        } else if (control(L'U')) {
            text.erase(0, cursor);
            cursor = 0;
        } else if (control(L'L')) {
            screen_.Clear();
            screen_.Start();
        } else if (typed < 0x20 || typed == 0x7F || (held & (HeldCtrl | HeldAlt)) == HeldAlt) {
            // Alt with a key is a command key, not typing; Ctrl-Alt may be
            // AltGr, and types the character.
            return true;
        } else {
            text.insert(cursor++, 1, typed);
        }
        screen_.Draw(line_);
        return true;
    }

    bool Run() {
        screen_.Leave();
        const std::wstring text = line_.text;
        line_ = EditLine{};
        if (!runLine_(text, LineForm::Typed)) return false;
        Begin();
        return true;
    }

    PromptLine screen_;
    const LoadedPlugin& plugin_;
    LineRunner runLine_;
    EditLine line_;
};

}  // namespace

bool InputIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void RunPrompt(const LoadedPlugin& plugin, LineRunner runLine) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    RawConsoleInput raw(input);
    SetConsoleCtrlHandler(IgnoreBreak, TRUE);
    Prompt prompt(GetStdHandle(STD_OUTPUT_HANDLE), plugin, runLine);
    Printf(L"Keys go to the plug-in first. \"exit\", or Ctrl-D on an empty line, ends the shell.\r\n");
    prompt.Begin();
    bool running = true;
    while (running) {
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!ReadConsoleInputW(input, &record, 1, &got)) {
            prompt.End();
            break;
        }
        if (got == 0 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
        const WORD repeat = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
        for (WORD i = 0; running && i < repeat; ++i) {
            running = prompt.Key(event);
        }
    }
    SetConsoleCtrlHandler(IgnoreBreak, FALSE);
}
