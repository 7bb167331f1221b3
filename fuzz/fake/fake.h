// The host and the Win32 functions that the fuzzed code calls, played by
// the harness: each target sets what they answer, and checks what the
// plug-in wrote through them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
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

struct HostScript {
    bool inBatch = false;             // %_batch is "1", else "0"
    std::u16string batchName;         // %_batchname
    std::u16string batchLine = u"1";  // %_batchline
    std::u16string version;           // %_4ver
    TrueNameRule trueName = TrueNameRule::Empty;
    size_t trueNameLength = 0;
    std::u16string trueNameTail;
    bool isFile = false;  // QueryIsFile's answer
};

struct HostRecord {
    std::u16string output;    // Printf, QPuts and CrLf
    std::u16string errors;    // Qprintf, always on standard error
    std::u16string trueName;  // what QueryTrueName wrote last, up to its terminator
};

extern HostScript Host;
extern HostRecord Written;

// The default script and nothing written.
void ResetHost();

// ---- The registry -------------------------------------------------------------
// One root each for HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each with the
// plug-in's key or without it.

struct RegistryValue {
    std::u16string name;
    DWORD type;
    std::string data;
};

struct RegistryRoot {
    bool keyExists = false;
    std::vector<RegistryValue> values;
    LSTATUS createStatus = ERROR_SUCCESS;  // RegCreateKeyExW's answer
    std::u16string failingValue;           // RegSetValueExW on this name...
    LSTATUS writeStatus = ERROR_SUCCESS;   // ...answers this
};

extern RegistryRoot CurrentUser;
extern RegistryRoot LocalMachine;

// Both roots without the key, nothing failing, no key open.
void ResetRegistry();
// Keys opened or created and not yet closed.
int OpenKeyCount();
// The value of that name (ignoring ASCII case, as the registry does), or null.
const RegistryValue* FindValue(const RegistryRoot& root, const std::u16string& name);
// Adds the value, or replaces the one of the same name.
void SetValue(RegistryRoot& root, RegistryValue value);

}  // namespace fake
