#!/usr/bin/python3
"""Checks the exploit mitigations and the interface of a built clavonet.dll.

Usage: check-pe.py [--cet] DLL...

For each DLL, from its PE headers and code:
- a 64-bit DLL that may load at any address: DYNAMIC_BASE with its
  relocations, HIGH_ENTROPY_VA;
- NX_COMPAT, and no section both writable and executable;
- stack cookies: the routine that reports a smashed stack is linked in, and
  every function whose stack frame holds 512 bytes or more calls it (found
  through the functions' unwind records: the DLL has no symbols);
- with --cet, marked compatible with CET shadow stacks;
- imports from Windows system DLLs only, and from TakeCmd.dll exactly the
  host's eight functions; exports exactly the plug-in's seven names.
Prints one line per check and exits 1 if any fails.

Debian's python3 with python3-pefile runs it (the shebang names it).
"""

import re
import struct
import sys

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "winmm.dll", "msvcrt.dll"}
HOST_FUNCTIONS = {"Printf", "Qprintf", "QPuts", "CrLf", "ExpandVariables", "QueryTrueName", "QueryIsFile", "honk"}
EXPORTS = {"GetPluginInfo", "InitializePlugin", "ShutdownPlugin", "key", "clavonet", "Usage", "Help"}

# A frame this large holds a buffer; the plug-in's text buffers take 2048
# bytes and more, the runtime's own frames stay below 200.
LARGE_FRAME = 512
# What libssp's __stack_chk_fail writes before it ends the process.
SMASHED_TEXT = b"*** stack smashing detected ***"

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
    """The routine that reports a smashed stack (the function that loads its
    text), and the functions that call it, directly or through a stub of at
    most 16 bytes that only calls it; (None, {}) when it is not linked in."""
    text = image.find(SMASHED_TEXT)
    if text < 0:
        return None, set()
    code = list(executable_ranges(pe))
    # lea r64, [rip + displacement]: REX.W (or REX.WR), 8D, ModRM 00 reg 101.
    lea = b"[\x48\x4C]\x8D[\x05\x0D\x15\x1D\x25\x2D\x35\x3D]"
    reporters = {functions.containing(at) for at, target in rip_targets(image, code, lea, 7) if target == text}
    reporters.discard(None)
    if not reporters:
        return None, set()
    calls = [(functions.containing(at), target) for at, target in rip_targets(image, code, b"\xE8", 5)]
    sizes = {begin: end - begin for begin, end, _ in functions.ranges}
    stubs = {caller for caller, target in calls if target in reporters and sizes.get(caller, 0) <= 16}
    checking = {caller for caller, target in calls if target in reporters | stubs and caller is not None}
    return reporters, checking - reporters - stubs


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
    expect(reporters is not None, "stack cookies: the smashed-stack report is linked in")
    large = [begin for begin, _, frame in functions.ranges if frame >= LARGE_FRAME]
    unchecked = [f"{begin:#x}" for begin in large if begin not in checking]
    expect(reporters is not None and large and not unchecked,
           f"stack cookies: each of the {len(large)} functions with a frame of {LARGE_FRAME} bytes or more checks "
           f"one ({len(checking)} functions do)" + (f"; unchecked at {', '.join(unchecked)}" if unchecked else ""))

    if cet:
        marked = any(entry.struct.Type == IMAGE_DEBUG_TYPE_EX_DLLCHARACTERISTICS and entry.struct.SizeOfData >= 4
                     and struct.unpack_from("<I", image, entry.struct.AddressOfRawData)[0] & CET_COMPAT
                     for entry in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []))
        expect(marked, "CET shadow stacks: marked compatible")

    imports = {entry.dll.decode().lower(): entry for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}
    foreign = sorted(set(imports) - SYSTEM_DLLS - {"takecmd.dll"})
    expect(not foreign, "imports from system DLLs and TakeCmd.dll only" + (f": also {', '.join(foreign)}"
                                                                           if foreign else ""))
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
