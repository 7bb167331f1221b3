// Host variables of the stand-in and their expansion.
#define HOST_API
#define STANDIN_API
#include "base/base.h"
#include "standin/takecmd/standin.h"

#include <cwctype>
#include <map>
#include <string>

namespace {

struct IgnoreCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
};

using VariableMap = std::map<std::wstring, std::wstring, IgnoreCase>;

// The variables of an interactive, current-generation host.
void SetDefaults(VariableMap& variables) {
    variables.clear();
    variables[L"_4ver"] = L"30";
    variables[L"_batch"] = L"0";
    variables[L"_batchname"] = L"";
    variables[L"_batchline"] = L"-1";
    variables[L"_transient"] = L"0";
    variables[L"_pipe"] = L"0";
}

VariableMap& Variables() {
    static VariableMap variables = [] {
        VariableMap defaults;
        SetDefaults(defaults);
        return defaults;
    }();
    return variables;
}

bool IsNameCharacter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'$';
}

size_t AssumedCapacity = 0;

std::wstring ValueOf(const std::wstring& name) {
    const auto found = Variables().find(name);
    return found == Variables().end() ? std::wstring() : found->second;
}

}  // namespace

void StandinResetVariables(void) {
    SetDefaults(Variables());
}

void StandinSetExpansionCapacity(int capacity) {
    AssumedCapacity = capacity > 0 ? static_cast<size_t>(capacity) : 0;
}

void StandinSetVariable(const wchar_t* name, const wchar_t* value) {
    if (!name) return;
    if (value && *value) {
        Variables()[name] = value;
    } else {
        Variables().erase(name);
    }
}

const wchar_t* StandinGetVariable(const wchar_t* name) {
    const auto found = Variables().find(name);
    return found == Variables().end() ? nullptr : found->second.c_str();
}

// Replaces %name and %[name] by the variable's value (nothing when unset)
// and %% by %. Values are inserted as they are, never expanded again. The
// caller's buffer is assumed to hold 1024 characters, or the text it was
// given if that is longer, unless a test set another capacity; the result
// is cut to fit.
int ExpandVariables(wchar_t* buffer, int /*recursive*/) {
    if (!buffer) return 1;
    const std::wstring text = buffer;
    const size_t capacity = AssumedCapacity ? AssumedCapacity : text.size() + 1 > 1024 ? text.size() + 1 : 1024;
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else if (text[i + 1] == L'[') {
            const size_t close = text.find(L']', i + 2);
            if (close == std::wstring::npos) {
                out += text[i];
                continue;
            }
            out += ValueOf(text.substr(i + 2, close - i - 2));
            i = close;
        } else if (IsNameCharacter(text[i + 1])) {
            size_t end = i + 1;
            while (end < text.size() && IsNameCharacter(text[end])) ++end;
            out += ValueOf(text.substr(i + 1, end - i - 1));
            i = end - 1;
        } else {
            out += text[i];
        }
    }
    if (out.size() > capacity - 1) out.resize(capacity - 1);
    out.copy(buffer, out.size());
    buffer[out.size()] = 0;
    return 0;
}
