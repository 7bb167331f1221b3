/* Shows what RegQueryValueExW writes for the stored values the plug-in may
 * meet, so that the fake registry of the fuzz build can answer the same: the
 * status, the type, the size and the bytes of a buffer filled with CC
 * beforehand. fuzz/platform/regenerate.sh runs it under Wine and compares
 * its output with registry_probe.txt. A Windows program. */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static HKEY Key;

static void Store(const wchar_t* name, DWORD type, DWORD size) {
    static const BYTE text[] = {'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0, 'f', 0, 'g', 0, 'h', 0, 'i', 0, 'j', 0};
    const LSTATUS status = RegSetValueExW(Key, name, 0, type, text, size);
    if (status != ERROR_SUCCESS) {
        fprintf(stderr, "RegSetValueExW %ls: %ld\n", name, (long)status);
        exit(1);
    }
}

static void Query(const wchar_t* name, DWORD room) {
    BYTE buffer[16];
    memset(buffer, 0xCC, sizeof buffer);
    DWORD type = 77;
    DWORD size = room;
    const LSTATUS status = RegQueryValueExW(Key, name, NULL, &type, buffer, &size);
    printf("%-7ls in %2lu bytes: status %3ld, type %2lu, size %2lu:", name, room, (long)status, type, size);
    for (size_t i = 0; i < sizeof buffer; ++i) printf(" %02X", buffer[i]);
    printf("\n");
}

int main(void) {
    _setmode(_fileno(stdout), _O_BINARY);
    const wchar_t* const path = L"Software\\Clavonet registry probe";
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &Key, NULL) != ERROR_SUCCESS) {
        return 1;
    }
    /* Strings without their terminator: the byte after the counted ones is
     * not 0, so RegSetValueExW stores none. */
    Store(L"sz6", REG_SZ, 6);
    Store(L"sz7", REG_SZ, 7);
    Store(L"sz1", REG_SZ, 1);
    Store(L"sz0", REG_SZ, 0);
    Store(L"expand6", REG_EXPAND_SZ, 6);
    Store(L"multi6", REG_MULTI_SZ, 6);
    Store(L"binary6", REG_BINARY, 6);
    Store(L"dword2", REG_DWORD, 2);
    Store(L"dword4", REG_DWORD, 4);
    Store(L"dword5", REG_DWORD, 5);

    /* Room for a terminator after the string, just not, and too little. */
    Query(L"sz6", 8);
    Query(L"sz6", 7);
    Query(L"sz6", 6);
    Query(L"sz6", 4);
    Query(L"sz7", 9);
    Query(L"sz7", 8);
    Query(L"sz1", 8);
    Query(L"sz0", 8);
    Query(L"expand6", 8);
    Query(L"multi6", 8);
    Query(L"binary6", 8);
    Query(L"dword2", 4);
    Query(L"dword4", 4);
    Query(L"dword5", 4);
    Query(L"missing", 4);

    RegCloseKey(Key);
    RegDeleteKeyW(HKEY_CURRENT_USER, path);
    return 0;
}
