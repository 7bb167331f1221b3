#include "keys/keys.h"
#include "plugin/plugin.h"
#include "settings/settings.h"

// The host's second call: fixes the key tables by the host version, then
// the settings (defaults, overlaid by the registry), then announces the
// plug-in unless the host is transient, piped, or asked for quiet.
int InitializePlugin(void) {
    DetectHostVersion();
    SetDefaultSettings();
    if (LoadSettings(HKEY_CURRENT_USER) != 0) LoadSettings(HKEY_LOCAL_MACHINE);

    wchar_t buffer[TextCapacity];
    CopyBounded(buffer, L"%[_transient]%[_pipe]%[noloadmsg]");
    ExpandVariables(buffer, 1);
    buffer[TextCapacity - 1] = 0;
    if (TextEquals(buffer, L"00")) {
        FormatHotkeyName(PluginSettings.hotkey, buffer);
        Printf(L"%s v%u.%u.%u loaded.  Clavonet hotkey: %s.\r\n", PluginName, VersionMajor, VersionMinor, VersionBuild,
               buffer);
    }
    return 0;
}
