/*
 * Points one by-name import of a loaded module at a replacement by rewriting its import address
 * table slot, and returns the address the slot held before.
 */
#include "standin/import_patch/import_patch.h"

namespace {

template <typename T> T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

}  // namespace

void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    if (!module || !function) return nullptr;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = At<const IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without an import directory has nothing to patch.
    if (!directory.VirtualAddress) return nullptr;

    for (auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); entry->Name; ++entry) {
        // A null dll searches every imported DLL; DLL names match ignoring case, function names
        // exactly.
        if (dll && lstrcmpiA(At<const char>(module, entry->Name), dll) != 0) continue;
        // Names are read from the lookup table when there is one, otherwise from the address table
        // itself.
        const DWORD namesRva = entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk;
        auto* names = At<IMAGE_THUNK_DATA>(module, namesRva);
        auto* slots = At<IMAGE_THUNK_DATA>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Ordinal imports carry no name and are skipped; names and slots advance together,
            // entry for entry.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = At<const IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;

            DWORD protection = 0;
            // The slot's page may be read-only: it is made writable for the one write, then its
            // old protection is restored. A failure returns null with nothing changed.
            if (!VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &protection)) {
                return nullptr;
            }
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
            return previous;
        }
    }
    // Null also when no matching DLL imports the function by name.
    return nullptr;
}
