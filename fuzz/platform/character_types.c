/* Writes fuzz/fake/character_types.cpp: what GetStringTypeW(CT_CTYPE1)
 * answers for every UTF-16 unit, as runs of equal types, so that the fake
 * platform of the fuzz build answers as the real one does. A Windows
 * program: fuzz/platform/regenerate.sh builds it and runs it under Wine. */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* "Wine 8.0" under Wine, else "Windows 10.0.19045". */
static void PlatformName(char* out, size_t size) {
    /* GetProcAddress finds wine_get_version in ntdll only under Wine; anywhere else it returns
       NULL and the name is built from GetVersionExW instead. */
    typedef const char*(CDECL * WineVersion)(void);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const WineVersion wine = (WineVersion)(void*)GetProcAddress(ntdll, "wine_get_version");
    if (wine) {
        snprintf(out, size, "Wine %s", wine());
        return;
    }
    OSVERSIONINFOW version;
    /* GetVersionExW needs dwOSVersionInfoSize set to the structure's size, and the zeroing leaves
       every field 0 if the call fails. */
    memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExW(&version);
    snprintf(out, size, "Windows %lu.%lu.%lu", version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber);
}

/* Asks for one unit at a time. A failure exits with status 1 before anything has been printed,
   because main prints only after every unit has been typed. */
static WORD TypeOf(unsigned unit) {
    const WCHAR c = (WCHAR)unit;
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &c, 1, &type)) {
        fprintf(stderr, "GetStringTypeW failed for U+%04X\n", unit);
        exit(1);
    }
    return type;
}

int main(void) {
    /* Static so the two 64K-entry arrays are not on the stack. There can be at most 0x10000 runs,
       when every unit's type differs from the one before it. */
    static WORD starts[0x10000];
    static WORD types[0x10000];
    int count = 0;
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const WORD type = TypeOf(unit);
        /* Starts a run only where the type changes. For example, if U+0041 to U+005A share a type,
           only U+0041 gets an entry. The count check makes unit 0 always open the first run. */
        if (count > 0 && types[count - 1] == type) continue;
        starts[count] = (WORD)unit;
        types[count] = type;
        ++count;
    }

    char platform[64];
    PlatformName(platform, sizeof platform);
    /* Binary mode keeps "\n" from becoming "\r\n" in the generated source. */
    _setmode(_fileno(stdout), _O_BINARY);
    printf("// What GetStringTypeW(CT_CTYPE1) answers for every UTF-16 unit, as runs:\n");
    printf("// each entry is the first unit of a run and the type of every unit up to\n");
    printf("// the next entry. Written by fuzz/platform/character_types.c under %s;\n", platform);
    printf("// fuzz/platform/regenerate.sh writes it again.\n");
    printf("#include \"fake/character_types.h\"\n\n");
    printf("#include <iterator>\n\n");
    printf("// clang-format off\n");
    printf("const CharacterTypeRun CharacterTypeRuns[] = {\n");
    for (int i = 0; i < count; ++i) {
        /* Six entries go on each line: the first is indented four blanks and the others are
           separated by one blank. A line ends after entries 5, 11, 17 and so on, or after the last
           entry. */
        printf("%s{0x%04X, 0x%04X},", i % 6 == 0 ? "    " : " ", starts[i], types[i]);
        if (i % 6 == 5 || i == count - 1) printf("\n");
    }
    printf("};\n");
    printf("// clang-format on\n");
    /* The generated count comes from std::size, so it always matches the entries printed above it. */
    printf("const size_t CharacterTypeRunCount = std::size(CharacterTypeRuns);\n");
    return 0;
}
