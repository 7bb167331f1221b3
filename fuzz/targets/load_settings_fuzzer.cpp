// LoadSettings over registry values of every type, size and content, as
// the registry answers them: it accepts a set exactly when the reference
// does, an accepted set is the reference's record, a rejected one leaves
// the settings byte for byte; nothing is written, every key is closed.
#include "checks/settings_checks.h"
#include "fake/fake.h"
#include "keys/keys.h"
#include "settings/settings_store.h"
#include "support/fuzz_input.h"
#include "support/registry_input.h"

#include <cstring>

// Input: a flags byte (bit 0 the current generation, bit 1 the key exists,
// bit 2 a buffer too small for a value gets the start of its data, bit 3
// the root is HKEY_LOCAL_MACHINE), a byte that fills the settings record
// beforehand, then that root's values as ReadRegistryValues reads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    fake::ResetHost();
    fake::ResetRegistry();
    const uint8_t flags = input.Byte();
    UseCurrentKeyTable = (flags & 1) != 0;
    const bool machine = (flags & 8) != 0;
    fake::RegistryRoot& root = machine ? fake::LocalMachine : fake::CurrentUser;
    root.exists = (flags & 2) != 0;
    root.overflowFills = (flags & 4) != 0;
    std::memset(&SettingsStore, input.Byte(), sizeof SettingsStore);
    ReadRegistryValues(input, root, 16);
    CheckLoad(machine);
    return 0;
}
