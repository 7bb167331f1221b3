// The host's functions as the plug-in calls them, with the checks of how it
// calls them: formats are the plug-in's own literals and use only %s, %d, %u
// and %%; output goes to standard error only through its handle; the
// true-name buffer comes zero-filled.
#include "base/base.h"
#include "fake/fake.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <link.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <vector>

namespace fake {

HostScript Host;
HostRecord Written;

void ResetHost() {
    Host = HostScript{};
    Written = HostRecord{};
}

std::u16string TrueNameOf(const std::u16string& name) {
    switch (Host.trueName) {
    case TrueNameRule::Empty: return u"";
    case TrueNameRule::Echo: return name.substr(0, TrueNameCapacity);
    case TrueNameRule::Prefixed: return (u"C:\\Users\\Fuzz\\" + name).substr(0, TrueNameCapacity);
    case TrueNameRule::Sized: break;
    }
    const size_t length = std::min<size_t>(Host.trueNameLength, TrueNameCapacity);
    const std::u16string tail = Host.trueNameTail.substr(0, length);
    std::u16string head = u"C:\\" + std::u16string(length, u'd');
    head.resize(length - tail.size());
    return head + tail;
}

}  // namespace fake

namespace {

using fake::Host;
using fake::Written;

struct Range {
    uintptr_t begin;
    uintptr_t end;
};

// The read-only segments of the program itself, where its string literals are.
std::vector<Range> ReadOnlySegments() {
    std::vector<Range> ranges;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0]) return 0;  // a shared library
            auto& found = *static_cast<std::vector<Range>*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
                const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                found.push_back({begin, begin + segment.p_memsz});
            }
            return 1;
        },
        &ranges);
    return ranges;
}

// A format is one of the plug-in's literals, never text it was given or built.
void ExpectLiteral(const wchar_t* format) {
    static const std::vector<Range> segments = ReadOnlySegments();
    const auto at = reinterpret_cast<uintptr_t>(format);
    const bool literal = std::any_of(segments.begin(), segments.end(),
                                     [at](const Range& range) { return at >= range.begin && at < range.end; });
    if (!literal) Finding("a format that is not a literal of the plug-in", TextOf(format));
}

void Append(std::u16string& sink, const wchar_t* text) {
    if (!text) Finding("a null text written");
    sink += TextOf(text);
}

void AppendNumber(std::u16string& sink, long long value) {
    for (const char c : std::to_string(value)) sink += static_cast<char16_t>(c);
}

void Format(std::u16string& sink, const wchar_t* format, va_list arguments) {
    if (!format) Finding("a null format");
    ExpectLiteral(format);
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            sink += static_cast<char16_t>(*p);
            continue;
        }
        switch (*++p) {
        case L's': Append(sink, va_arg(arguments, const wchar_t*)); break;
        case L'd': AppendNumber(sink, va_arg(arguments, int)); break;
        case L'u': AppendNumber(sink, static_cast<long long>(va_arg(arguments, unsigned))); break;
        case L'%': sink += u'%'; break;
        default: Finding("a conversion other than %s, %d, %u and %%", TextOf(format));
        }
    }
}

std::u16string Variable(const std::u16string& name) {
    if (name == u"_batch") return Host.batch;
    if (name == u"_batchname") return Host.batchName;
    if (name == u"_batchline") return Host.batchLine;
    if (name == u"_4ver") return Host.version;
    if (name == u"_transient" || name == u"_pipe") return u"0";
    return u"";
}

bool IsNameCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

std::u16string Expand(const std::u16string& text) {
    std::u16string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            result += text[i];
            continue;
        }
        size_t start = i + 1;
        size_t end = start;
        if (start < text.size() && text[start] == u'[') {
            end = text.find(u']', ++start);
            if (end == std::u16string::npos) end = text.size();
            i = end;
        } else {
            while (end < text.size() && IsNameCharacter(text[end])) ++end;
            i = end - 1;
        }
        result += Variable(text.substr(start, end - start));
    }
    return result;
}

// Writes text into out of capacity characters, with a terminator only when
// there is room for one.
void Fill(wchar_t* out, size_t capacity, const std::u16string& text) {
    const size_t n = std::min(text.size(), capacity);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<wchar_t>(text[i]);
    if (n < capacity) out[n] = 0;
}

}  // namespace

extern "C" {

int Printf(const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Format(Written.output, format, arguments);
    va_end(arguments);
    return 0;
}

int Qprintf(HANDLE handle, const wchar_t* format, ...) {
    if (handle != GetStdHandle(STD_ERROR_HANDLE)) Finding("Qprintf on a handle other than standard error");
    va_list arguments;
    va_start(arguments, format);
    Format(Written.errors, format, arguments);
    va_end(arguments);
    return 0;
}

int QPuts(const wchar_t* text) {
    Append(Written.output, text);
    return 0;
}

int CrLf(void) {
    Written.output += u"\r\n";
    return 0;
}

// The plug-in's buffers hold 1024 characters, the error prefix's 8192; a
// longer expansion fills the buffer to the last character, unterminated.
int ExpandVariables(wchar_t* buffer, int recursive) {
    if (recursive != 1) Finding("ExpandVariables called without recursion");
    const std::u16string request = TextOf(buffer);
    const size_t capacity = request.rfind(u"%_batch", 0) == 0 ? 8192 : TextCapacity;
    Fill(buffer, capacity, Expand(request));
    return 0;
}

int QueryTrueName(const wchar_t* name, wchar_t* trueName) {
    if (!std::all_of(trueName, trueName + TrueNameCapacity, [](wchar_t c) { return c == 0; })) {
        Finding("QueryTrueName given a buffer that is not zero-filled");
    }
    Written.trueNameQueries.push_back(TextOf(name));
    Fill(trueName, TrueNameCapacity, fake::TrueNameOf(Written.trueNameQueries.back()));
    return 0;
}

// The name is read to its terminator, as the host does.
int QueryIsFile(const wchar_t* name) {
    Written.isFileQueries.push_back(TextOf(name));
    return Host.isFile ? 1 : 0;
}

void honk(void) {}

}  // extern "C"
