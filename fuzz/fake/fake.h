// The host and the Win32 functions that the fuzzed code calls, played by
// the harness: each target sets what they answer, and checks what the
// plug-in wrote through them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// ---- The host ---------------------------------------------------------------

// What QueryTrueName writes for a name.
enum class TrueNameRule {
    Empty,     // nothing: the name is not valid
    Echo,      // the name itself
    Prefixed,  // "C:\Users\Fuzz\" and the name
    Sized,     // exactly trueNameLength characters ending in trueNameTail;
               // at 32768 the whole buffer, with no terminator
};

// The host's answers. A variable's value longer than the plug-in's buffer
// fills the buffer to its last character, with no terminator.
struct HostScript {
    std::u16string batch = u"0";      // %_batch: "0" outside a batch file
    std::u16string batchName;         // %_batchname
    std::u16string batchLine = u"1";  // %_batchline
    std::u16string version;           // %_4ver
    TrueNameRule trueName = TrueNameRule::Empty;
    size_t trueNameLength = 0;
    std::u16string trueNameTail;
    bool isFile = false;  // QueryIsFile's answer
};

struct HostRecord {
    std::u16string output;  // Printf, QPuts and CrLf
    std::u16string errors;  // Qprintf, always on standard error
    // The names QueryTrueName and QueryIsFile were asked about, in order.
    std::vector<std::u16string> trueNameQueries;
    std::vector<std::u16string> isFileQueries;
};

extern HostScript Host;
extern HostRecord Written;

// The default script and nothing written.
void ResetHost();
// What QueryTrueName writes for name under the script: up to 32768
// characters, all of them written, a terminator after them if they are fewer.
std::u16string TrueNameOf(const std::u16string& name);

// ---- The system -----------------------------------------------------------------

// The system's message text for an error code, as FormatMessageW gives it
// on one line; empty for a code without one.
std::u16string SystemText(DWORD code);
// What GetStringTypeW(CT_CTYPE1) answers for a UTF-16 unit, from the table
// of fuzz/fake/character_types.cpp.
WORD CharacterType(char16_t unit);

// ---- The registry -------------------------------------------------------------
// One root each for HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each with the
// plug-in's key or without it.

struct RegistryValue {
    std::u16string name;
    DWORD type;
    std::string data;

    bool operator==(const RegistryValue&) const = default;
};

struct RegistryRoot {
    bool keyExists = false;
    std::vector<RegistryValue> values;
    LSTATUS createStatus = ERROR_SUCCESS;  // RegCreateKeyExW's answer
    // RegSetValueExW on a value of these names answers its status, unless
    // that is ERROR_SUCCESS, and writes nothing.
    std::vector<std::pair<std::u16string, LSTATUS>> failingWrites;
    // A value too big for the caller's buffer: Wine leaves the buffer as it
    // was, as here by default; Windows leaves its contents undefined, which
    // this makes the start of the data.
    bool overflowFills = false;
};

extern RegistryRoot CurrentUser;
extern RegistryRoot LocalMachine;

// Both roots without the key, nothing failing, no key open.
void ResetRegistry();
// Keys opened or created and not yet closed.
int OpenKeyCount();
// Whether two value names are the same to the registry, which ignores case.
bool SameValueName(const std::u16string& a, const std::u16string& b);
// The value of that name, or null.
const RegistryValue* FindValue(const RegistryRoot& root, const std::u16string& name);
// Adds the value, or replaces the one of the same name.
void SetValue(RegistryRoot& root, RegistryValue value);
// What writing a value of that name answers.
LSTATUS WriteStatus(const RegistryRoot& root, const std::u16string& name);
// Removes the value of that name; false when there was none.
bool DeleteValue(RegistryRoot& root, const std::u16string& name);

}  // namespace fake
