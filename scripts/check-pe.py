#!/usr/bin/python3
"""Checks the exploit mitigations and the interface of a built clavonet.dll.

Usage: check-pe.py [--cet] DLL...

For each DLL, from its PE headers and code:
- a 64-bit DLL that may load at any address: DYNAMIC_BASE with its
  relocations, HIGH_ENTROPY_VA;
- NX_COMPAT, and no section both writable and executable;
- stack cookies: the routine that ends the process on a smashed cookie is
  linked in, and every function whose stack frame holds 512 bytes or more
  calls it (found through the functions' unwind records: the DLL has no
  symbols);
- with --cet, marked compatible with CET shadow stacks;
- imports from Windows system DLLs only, each function of them on the
  allow-list below, with the release of each that acquires something, and
  none of the CryptoAPI; from TakeCmd.dll exactly the host's eight
  functions; exports exactly the plug-in's seven names.
Prints one line per check and exits 1 if any fails.

Debian's python3 with python3-pefile runs it (the shebang names it).
"""

import re
import struct
import sys

import pefile

# Every function the DLL may import from a system DLL. A function that
# acquires something (a handle, a key, memory, a lock, an open clipboard, a
# sound that plays on) names the function that gives it back, which the DLL
# must import too; NOTHING marks one that acquires nothing. A new import
# fails the check until it is listed here, with its release. The C runtime's
# start (mingw-w64) brings in the critical sections, TLS, VirtualProtect and
# most of msvcrt.dll's.
NOTHING = None
# GetModuleHandleExW pins winmm.dll, whose sound thread outlives the
# plug-in, until the process ends (sounds/sound_playback.cpp): by design,
# nothing gives it back.
PINNED = "pinned until the process ends"
SYSTEM_IMPORTS = {
    "advapi32.dll": {
        "RegCloseKey": NOTHING,
        "RegCreateKeyExW": "RegCloseKey",
        "RegDeleteValueW": NOTHING,
        "RegOpenKeyExW": "RegCloseKey",
        "RegQueryValueExW": NOTHING,
        "RegSetValueExW": NOTHING,
    },
    "kernel32.dll": {
        "DeleteCriticalSection": NOTHING,
        "EnterCriticalSection": "LeaveCriticalSection",
        "FindResourceW": NOTHING,
        "FormatMessageW": NOTHING,  # into the caller's buffer, never FORMAT_MESSAGE_ALLOCATE_BUFFER
        "GetConsoleWindow": NOTHING,
        "GetCurrentProcessId": NOTHING,
        "GetCurrentThreadId": NOTHING,
        "GetLastError": NOTHING,
        "GetModuleHandleExW": PINNED,
        "GetStdHandle": NOTHING,
        "GetStringTypeW": NOTHING,
        "GetSystemTimeAsFileTime": NOTHING,
        "GetTickCount64": NOTHING,
        "GlobalAlloc": "GlobalFree",
        "GlobalFree": NOTHING,
        "GlobalLock": "GlobalUnlock",
        "GlobalUnlock": NOTHING,
        "InitializeCriticalSection": "DeleteCriticalSection",
        "LeaveCriticalSection": NOTHING,
        "LoadResource": NOTHING,  # lives as long as its module
        "LockResource": NOTHING,
        "QueryPerformanceCounter": NOTHING,
        "SizeofResource": NOTHING,
        "Sleep": NOTHING,
        "TlsGetValue": NOTHING,
        "VirtualProtect": "VirtualProtect",  # the old protection, put back
        "VirtualQuery": NOTHING,
    },
    "msvcrt.dll": {
        "__iob_func": NOTHING,
        "_amsg_exit": NOTHING,
        "_initterm": NOTHING,
        "_lock": "_unlock",
        "_unlock": NOTHING,
        "abort": NOTHING,
        "calloc": "free",
        "free": NOTHING,
        "fwrite": NOTHING,
        "memset": NOTHING,
        "realloc": "free",
        "strlen": NOTHING,
        "strncmp": NOTHING,
        "vfprintf": NOTHING,
    },
    "user32.dll": {
        "CloseClipboard": NOTHING,
        "EmptyClipboard": NOTHING,
        "GetAsyncKeyState": NOTHING,
        "GetForegroundWindow": NOTHING,
        "MessageBoxW": NOTHING,
        "OpenClipboard": "CloseClipboard",
        "SetClipboardData": NOTHING,  # the memory handed over is the clipboard's
    },
    "winmm.dll": {
        "PlaySoundW": "PlaySoundW",  # PlaySoundW(NULL, NULL, 0) stops what plays
    },
}
# The CryptoAPI loads DLLs when first called, which the loader lock forbids
# at attach, where a runtime's cookie seeding would call it.
FORBIDDEN_PREFIX = "Crypt"
HOST_FUNCTIONS = {"Printf", "Qprintf", "QPuts", "CrLf", "ExpandVariables", "QueryTrueName", "QueryIsFile", "honk"}
EXPORTS = {"GetPluginInfo", "InitializePlugin", "ShutdownPlugin", "key", "clavonet", "Usage", "Help"}

# A frame this large holds a buffer; the plug-in's text buffers take 2048
# bytes and more, the runtime's own frames stay below 200.
LARGE_FRAME = 512
# How the routine that a smashed cookie calls (__stack_chk_fail) begins:
# FAST_FAIL_STACK_COOKIE_CHECK_FAILURE into ecx (mov ecx, 2), then the
# fast-fail, int 0x29, which ends the process at once; the compiler aligns
# the loop around the int to 16 bytes, with up to 15 bytes of padding.
FAST_FAIL_ROUTINE = re.compile(rb"\xB9\x02\x00\x00\x00.{0,15}?\xCD\x29", re.DOTALL)
FAST_FAIL_REACH = 5 + 15 + 2

IMAGE_DEBUG_TYPE_EX_DLLCHARACTERISTICS = 20
CET_COMPAT = 0x1


def executable_ranges(pe):
    for section in pe.sections:
        if section.Characteristics & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]:
            yield section.VirtualAddress, section.VirtualAddress + section.Misc_VirtualSize


class Functions:
    """The functions that the exception directory lists, with their frames."""

    def __init__(self, pe):
        self.ranges = []
        for entry in getattr(pe, "DIRECTORY_ENTRY_EXCEPTION", []):
            codes = entry.unwindinfo.UnwindCodes if entry.unwindinfo else []
            frame = sum(code.get_alloc_size() for code in codes if hasattr(code, "get_alloc_size"))
            self.ranges.append((entry.struct.BeginAddress, entry.struct.EndAddress, frame))

    def containing(self, rva):
        for begin, end, _ in self.ranges:
            if begin <= rva < end:
                return begin
        return None


def rip_targets(image, code, pattern, length):
    """(address, target) of every place in the code where pattern starts an
    instruction of length bytes ending in a 32-bit displacement relative to
    the instruction's end. Every byte is tried as a start: the code has no
    symbols to say where its instructions begin."""
    for begin, end in code:
        for match in re.finditer(b"(?=" + pattern + b")", image[begin:end], re.DOTALL):
            at = begin + match.start()
            if at + length <= end:
                yield at, at + length + struct.unpack_from("<i", image, at + length - 4)[0]


def stack_cookie_checks(pe, image, functions):
    """The routines that end the process on a smashed cookie, found as the
    targets of calls that begin with the fast-fail, and the functions that
    call them."""
    calls = [(functions.containing(at), target) for at, target in rip_targets(image, list(executable_ranges(pe)),
                                                                               b"\xE8", 5)]
    reporters = {target for _, target in calls if FAST_FAIL_ROUTINE.match(image, target, target + FAST_FAIL_REACH)}
    return reporters, {caller for caller, target in calls if target in reporters and caller is not None}


def import_checks(imports, expect):
    """The system DLLs' functions against the allow-list, their releases,
    and the CryptoAPI."""
    imported = {(dll, i.name.decode() if i.name else f"#{i.ordinal}")
                for dll, entry in imports.items() if dll in SYSTEM_IMPORTS for i in entry.imports}
    unlisted = sorted(f"{dll}!{name}" for dll, name in imported if name not in SYSTEM_IMPORTS[dll])
    expect(not unlisted, f"imports: each of the {len(imported)} functions from system DLLs is on the allow-list"
           + (f"; not listed: {', '.join(unlisted)}" if unlisted else ""))
    acquiring = sorted((dll, name, SYSTEM_IMPORTS[dll][name]) for dll, name in imported
                       if SYSTEM_IMPORTS[dll].get(name) not in (NOTHING, PINNED))
    unreleased = [f"{dll}!{name} without {release}" for dll, name, release in acquiring
                  if (dll, release) not in imported]
    expect(not unreleased, f"imports: each of the {len(acquiring)} that acquire something imports its release too"
           + (f"; {', '.join(unreleased)}" if unreleased else ""))
    crypto = sorted(f"{dll}!{name}" for dll, entry in imports.items() for name in
                    (i.name.decode() for i in entry.imports if i.name) if name.startswith(FORBIDDEN_PREFIX))
    expect(not crypto, f"imports: no {FORBIDDEN_PREFIX}* function" + (f": {', '.join(crypto)}" if crypto else ""))


def check(path, cet):
    pe = pefile.PE(path)
    image = pe.get_memory_mapped_image()
    results = []

    def expect(ok, what):
        results.append((ok, what))

    header = pe.FILE_HEADER
    optional = pe.OPTIONAL_HEADER
    flags = optional.DllCharacteristics
    expect(header.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"] and header.Characteristics
           & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_DLL"], "a 64-bit DLL")
    relocations = optional.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]].Size
    expect(flags & pefile.DLL_CHARACTERISTICS["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE"] and relocations > 0
           and not header.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"],
           "ASLR: DYNAMIC_BASE, with relocations")
    expect(flags & pefile.DLL_CHARACTERISTICS["IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA"],
           "ASLR with high-entropy addresses: HIGH_ENTROPY_VA")
    expect(flags & pefile.DLL_CHARACTERISTICS["IMAGE_DLLCHARACTERISTICS_NX_COMPAT"], "DEP: NX_COMPAT")

    writable = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
    executable = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]
    both = [s.Name.rstrip(b"\0").decode() for s in pe.sections
            if s.Characteristics & writable and s.Characteristics & executable]
    expect(not both, "no section both writable and executable" + (f": {', '.join(both)}" if both else ""))

    functions = Functions(pe)
    reporters, checking = stack_cookie_checks(pe, image, functions)
    expect(reporters, "stack cookies: the routine that ends the process on a smashed cookie (int 0x29) is called")
    large = [begin for begin, _, frame in functions.ranges if frame >= LARGE_FRAME]
    unchecked = [f"{begin:#x}" for begin in large if begin not in checking]
    expect(reporters and large and not unchecked,
           f"stack cookies: each of the {len(large)} functions with a frame of {LARGE_FRAME} bytes or more checks "
           f"one ({len(checking)} functions do)" + (f"; unchecked at {', '.join(unchecked)}" if unchecked else ""))

    if cet:
        marked = any(entry.struct.Type == IMAGE_DEBUG_TYPE_EX_DLLCHARACTERISTICS and entry.struct.SizeOfData >= 4
                     and struct.unpack_from("<I", image, entry.struct.AddressOfRawData)[0] & CET_COMPAT
                     for entry in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []))
        expect(marked, "CET shadow stacks: marked compatible")

    imports = {entry.dll.decode().lower(): entry for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}
    foreign = sorted(set(imports) - set(SYSTEM_IMPORTS) - {"takecmd.dll"})
    expect(not foreign, "imports from system DLLs and TakeCmd.dll only" + (f": also {', '.join(foreign)}"
                                                                           if foreign else ""))
    import_checks(imports, expect)
    host = imports.get("takecmd.dll")
    host_names = {i.name.decode() if i.name else f"#{i.ordinal}" for i in host.imports} if host else set()
    expect(host_names == HOST_FUNCTIONS, f"TakeCmd.dll's eight functions: {', '.join(sorted(host_names))}")
    exported = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    exports = {s.name.decode() if s.name else f"#{s.ordinal}" for s in exported.symbols} if exported else set()
    expect(exports == EXPORTS, f"exports exactly the seven: {', '.join(sorted(exports))}")
    return results


def main(arguments):
    cet = "--cet" in arguments
    paths = [a for a in arguments if a != "--cet"]
    if not paths:
        sys.exit(__doc__.strip().splitlines()[2])
    failed = False
    for path in paths:
        for ok, what in check(path, cet):
            print(f"{'ok' if ok else 'FAILED'}: {path}: {what}")
            failed |= not ok
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
