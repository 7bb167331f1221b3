// Splits the clavonet command's argument text into ArgList: white space
// separates, double quotes group and vanish, and a run of switches written
// without blanks ("/C:x/K:y") is split before each '/'. A letter followed
// by "://" exempts the rest of its argument from that split.
#include "command/command.h"
#include "plugin/plugin.h"
#include "plugin/text.h"

ArgumentList ArgList;

namespace {

void ClearArguments() {
    ArgList.argc = 0;
    for (int i = 0; i < MAX_ARGS; ++i) {
        ArgList.argv[i] = nullptr;
        ArgList.arglen[i] = 0;
    }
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

}  // namespace

int TokenizeArguments(const wchar_t* text) {
    if (!text) return -1;
    ClearArguments();

    int b = 0;       // next write position in argbuf
    int k = 0;       // the argument being built
    int length = 0;  // its length so far; stays 0 once MAX_ARGS are built
    bool quoted = false;
    bool url = false;
    for (const wchar_t* c = text;; ++c) {
        if (*c == L'"') {
            quoted = !quoted;
            continue;
        }
        const bool separator = IsWhiteSpace(*c) && !quoted;
        if (separator && length == 0) continue;
        if (*c == 0) {
            if (length > 0) ++k;
            break;
        }
        if (separator) {
            ++k;
            ++b;
            length = 0;
            url = false;
            continue;
        }
        if (*c == L':' && length > 0 && OpensUrl(c)) {
            url = true;
        } else if (*c == L'/' && !quoted && !url && length >= 2 && ArgList.argv[k][0] == L'/') {
            ++k;
            ++b;
            length = 0;
        }

        // The overflow test comes first: past MAX_ARGS a full buffer is
        // still reported rather than silently dropped.
        if (b >= MAX_ARG_LEN - 1) {
            ReportOverflow(b);
            return -1;
        }
        if (k >= MAX_ARGS) continue;
        if (length == 0) ArgList.argv[k] = &ArgList.argbuf[b];
        ArgList.argbuf[b] = *c;
        ++b;
        ArgList.argbuf[b] = 0;
        ++length;
        ArgList.arglen[k] = length;
    }

    TrimArguments(k);
    ArgList.argc = k;
    return k;
}
