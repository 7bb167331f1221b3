// The host's usage request for the plug-in's commands: the syntax line and
// what follows it.
#include "command/command_texts.h"

#include <iterator>

namespace {

constexpr wchar_t CommandNames[][10] = {L"clavonet"};
constexpr const wchar_t* CommandHelp[] = {HelpText};
static_assert(std::size(CommandNames) == std::size(CommandHelp));

}  // namespace

const wchar_t* CommandHelpText(const wchar_t* name) {
    for (size_t i = 0; i < std::size(CommandNames); ++i) {
        if (EqualsIgnoringCase(name, CommandNames[i])) return CommandHelp[i];
    }
    return nullptr;
}

// The help text after its first run of line feeds. Names beginning with "@"
// or "_" are the host's own.
int CommandUsage(const wchar_t* name, wchar_t* out) {
    if (name[0] == L'@' || name[0] == L'_') return 0;
    const wchar_t* text = CommandHelpText(name);
    if (!text) return 0;
    while (*text && *text != L'\n') ++text;
    while (*text == L'\n') ++text;
    CopyBounded(out, TextCapacity, text);
    return 1;
}
