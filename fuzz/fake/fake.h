// The host and the Win32 functions that the fuzzed code calls, played by
// the harness: each target sets what they answer, and checks what the
// plug-in wrote through them.
#pragma once

#include <windows.h>

#include "reference/settings.h"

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
// plug-in's key or without it: the reference's model of the key, which
// the fake registry serves the plug-in from.

struct RegistryRoot : reference::RegistryKey {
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

}  // namespace fake
