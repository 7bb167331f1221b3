// Splits the clavonet command's argument text into ArgList: white space
// separates, double quotes group and vanish, and a run of switches written
// without blanks ("/C:x/K:y") is split before each '/'. A letter followed
// by "://" exempts the rest of its argument from that split.
#include "command/arguments.h"

ArgumentList ArgList;

namespace {

// How many argv and arglen entries a call may have set since they were last
// all null and 0: clearing those clears them all.
int EntriesInUse = MAX_ARGS;

void ClearArguments() {
    ArgList.argc = 0;
    for (int i = 0; i < EntriesInUse; ++i) {
        ArgList.argv[i] = nullptr;
        ArgList.arglen[i] = 0;
    }
    EntriesInUse = 0;
    ArgList.argbuf[0] = 0;
}

// Whether the ':' at c opens a URL: a letter before it and "//" after it in
// the raw text. c is never the text's first character here, and the
// look-ahead stops at the first character that is not '/', so it never
// passes the terminator.
bool OpensUrl(const wchar_t* c) {
    return IsLetter(c[-1]) && c[1] == L'/' && c[2] == L'/';
}

void ReportOverflow(int b) {
    WriteErrorPrefix();
    Qprintf(ErrorOutput(), L"Buffer overflow: b = %d, MAX_ARG_LEN = %d \r\n", b, MAX_ARG_LEN);
}

// Where the next character goes: the write position in argbuf, the argument
// being built and its length so far (0 once MAX_ARGS are built).
struct Cursor {
    int b = 0;
    int k = 0;
    int length = 0;

    // Ends the argument being built; its terminator is already written.
    void CloseArgument() {
        ++k;
        ++b;
        length = 0;
    }
};

// Overwrites each argument's trailing white space with NUL.
void TrimArguments(int count) {
    for (int k = 0; k < count; ++k) {
        const ptrdiff_t start = ArgList.argv[k] - ArgList.argbuf;
        while (ArgList.arglen[k] > 0 && IsWhiteSpace(ArgList.argbuf[start + ArgList.arglen[k] - 1])) {
            --ArgList.arglen[k];
            ArgList.argbuf[start + ArgList.arglen[k]] = 0;
        }
    }
}

// Stores c as the next character of the argument being built; false after
// the overflow message. The overflow test comes first: past MAX_ARGS a full
// buffer is still reported rather than silently dropped.
bool Store(Cursor& at, wchar_t c) {
    if (at.b >= MAX_ARG_LEN - 1) {
        ReportOverflow(at.b);
        return false;
    }
    if (at.k >= MAX_ARGS) return true;
    if (at.length == 0) {
        ArgList.argv[at.k] = &ArgList.argbuf[at.b];
        EntriesInUse = at.k + 1;
    }
    ArgList.argbuf[at.b] = c;
    ++at.b;
    ArgList.argbuf[at.b] = 0;
    ++at.length;
    ArgList.arglen[at.k] = at.length;
    return true;
}

}  // namespace

int TokenizeArguments(const wchar_t* text) {
    if (!text) return -1;
    ClearArguments();

    Cursor at;
    bool quoted = false;
    bool url = false;
    for (const wchar_t* c = text;; ++c) {
        if (*c == L'"') {
            quoted = !quoted;
            continue;
        }
        const bool separator = IsWhiteSpace(*c) && !quoted;
        if (separator && at.length == 0) continue;
        if (*c == 0) {
            if (at.length > 0) ++at.k;
            break;
        }
        if (separator) {
            at.CloseArgument();
            url = false;
            continue;
        }
        if (*c == L':' && at.length > 0 && OpensUrl(c)) {
            url = true;
        } else if (*c == L'/' && !quoted && !url && at.length >= 2 && ArgList.argv[at.k][0] == L'/') {
            at.CloseArgument();
        }
        if (!Store(at, *c)) return -1;
    }

    TrimArguments(at.k);
    ArgList.argc = at.k;
    return at.k;
}
