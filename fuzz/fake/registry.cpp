// The registry in memory, answering as Wine 8 does, which
// fuzz/platform/registry_probe.c shows: a buffer too small gets
// ERROR_MORE_DATA, the type and the size needed, and its contents are left
// as they were (or, as Windows may, filled with the start of the data); a
// value of a string type stored without its terminator gets one after its
// bytes when the buffer has room for it; a missing value leaves the type
// as it was. Writing needs a key opened for it.
#include "fake/fake.h"
#include "support/finding.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <cstdint>

namespace fake {

RegistryRoot CurrentUser;
RegistryRoot LocalMachine;

}  // namespace fake

namespace {

using fake::RegistryRoot;

constexpr char16_t SettingsKey[] = u"Software\\Tarnwick\\Clavonet";

struct OpenKey {
    RegistryRoot* root = nullptr;
    REGSAM access = 0;
};

constexpr int MaxOpenKeys = 8;
OpenKey OpenKeys[MaxOpenKeys];

RegistryRoot* RootOf(HKEY root) {
    if (root == HKEY_CURRENT_USER) return &fake::CurrentUser;
    if (root == HKEY_LOCAL_MACHINE) return &fake::LocalMachine;
    return nullptr;
}

HKEY Open(RegistryRoot* root, REGSAM access) {
    for (int i = 0; i < MaxOpenKeys; ++i) {
        if (!OpenKeys[i].root) {
            OpenKeys[i] = {root, access};
            return reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1000 + i));
        }
    }
    Finding("more registry keys open at once than the plug-in ever needs");
}

OpenKey* KeyOf(HKEY key) {
    const auto index = reinterpret_cast<uintptr_t>(key) - 0x1000;
    if (index >= MaxOpenKeys || !OpenKeys[index].root) return nullptr;
    return &OpenKeys[index];
}

}  // namespace

namespace fake {

void ResetRegistry() {
    CurrentUser = RegistryRoot{};
    LocalMachine = RegistryRoot{};
    std::fill(std::begin(OpenKeys), std::end(OpenKeys), OpenKey{});
}

int OpenKeyCount() {
    return static_cast<int>(
        std::count_if(std::begin(OpenKeys), std::end(OpenKeys), [](const OpenKey& key) { return key.root; }));
}

}  // namespace fake

LSTATUS RegOpenKeyExW(HKEY root, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* key) {
    RegistryRoot* const opened = RootOf(root);
    if (!opened || !key || options) return ERROR_INVALID_PARAMETER;
    if (!opened->exists || !reference::SameValueName(TextOf(subKey), SettingsKey)) return ERROR_FILE_NOT_FOUND;
    *key = Open(opened, access);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY root, const wchar_t* subKey, DWORD reserved, wchar_t*, DWORD options, REGSAM access,
                        const SECURITY_ATTRIBUTES*, HKEY* key, DWORD* disposition) {
    RegistryRoot* const created = RootOf(root);
    if (!created || !key || reserved || options != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
    if (!reference::SameValueName(TextOf(subKey), SettingsKey)) Finding("a registry key other than the plug-in's");
    if (created->createStatus != ERROR_SUCCESS) return created->createStatus;
    created->exists = true;
    *key = Open(created, access);
    if (disposition) *disposition = 0;
    return ERROR_SUCCESS;
}

// NOLINTNEXTLINE(readability-non-const-parameter): Windows' own signature
LSTATUS RegQueryValueExW(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
    const OpenKey* const open = KeyOf(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
    if (!(open->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const reference::StoredValue* const value = reference::FindValue(*open->root, TextOf(name));
    if (!value) return ERROR_FILE_NOT_FOUND;

    if (type) *type = value->type;
    if (!size) return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(value->data.size());
    const DWORD room = *size;
    *size = needed;
    if (!data) return ERROR_SUCCESS;
    if (room < needed) {
        if (open->root->overflowFills) std::copy_n(value->data.begin(), room, data);
        return ERROR_MORE_DATA;
    }
    std::copy(value->data.begin(), value->data.end(), data);
    const bool text = value->type == REG_SZ || value->type == REG_EXPAND_SZ || value->type == REG_MULTI_SZ;
    if (text && needed > 0 && needed + sizeof(wchar_t) <= room) {
        // The unit that ends at the data's end, as Wine reads it; for a single
        // byte, the byte before is the caller's, taken here as nonzero.
        const bool terminated = needed >= 2 && data[needed - 2] == 0 && data[needed - 1] == 0;
        if (!terminated) data[needed] = data[needed + 1] = 0;
    }
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, const wchar_t* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    const OpenKey* const open = KeyOf(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (reserved || (size && !data)) return ERROR_INVALID_PARAMETER;
    if (!(open->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    const std::u16string valueName = TextOf(name);
    if (const LSTATUS status = reference::WriteStatus(*open->root, valueName); status != ERROR_SUCCESS) return status;
    const std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    reference::SetValue(*open->root, {valueName, type, bytes});
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueW(HKEY key, const wchar_t* name) {
    const OpenKey* const open = KeyOf(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    return reference::DeleteValue(*open->root, TextOf(name)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS RegCloseKey(HKEY key) {
    OpenKey* const open = KeyOf(key);
    if (!open) Finding("RegCloseKey on a key that is not open");
    *open = OpenKey{};
    return ERROR_SUCCESS;
}
