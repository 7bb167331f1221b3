// The report of the settings in force that the clavonet command prints.
#include "command/command_texts.h"
#include "keys/keys.h"
#include "settings/settings.h"
#include "sounds/sounds.h"

namespace {

// A sound's name; a file sound shows its file, an unnamed code nothing.
const wchar_t* SoundLabel(SoundCode code, const wchar_t* file) {
    if (const wchar_t* name = SoundName(code)) return name;
    return (code == SoundFile && file[0]) ? file : L"";
}

}  // namespace

void WriteSettingsReport() {
    wchar_t hotkey[TextCapacity];
    FormatHotkeyName(PluginSettings.hotkey, hotkey);
    Printf(L"\r\nClavonet v%u.%u.%u options:\r\n\n", VersionMajor, VersionMinor, VersionBuild);
    Printf(L"    Clavonet hotkey . . . . . . . /K : %s\r\n", hotkey);
    Printf(L"    Clavonet success sound  . . . /C : %s\r\n",
           SoundLabel(PluginSettings.successSound, PluginSettings.successFile));
    Printf(L"    Clavonet error sound  . . . . /E : %s\r\n",
           SoundLabel(PluginSettings.failureSound, PluginSettings.failureFile));
}
