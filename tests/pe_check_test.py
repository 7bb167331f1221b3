#!/usr/bin/python3
"""scripts/check-pe.py refuses a DLL that lost what it checks: copies of the
built DLL with one fault planted each (an import that is not on the
allow-list, a CryptoAPI import, an acquisition whose release is not
imported, a stack cookie failure that no longer fast-fails) fail exactly the
checks that guard against that fault, with the fault named, and pass every
other check as the DLL itself does.

Usage: pe_check_test.py CHECK_PE [--cet] DLL
"""

import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import pefile

CHECK_PE, *OPTIONS, DLL = sys.argv[1:]
del sys.argv[1:]
# The check's own pattern of the routine a smashed cookie calls.
_spec = importlib.util.spec_from_file_location("check_pe", CHECK_PE)
check_pe = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_pe)

# The checks a fault fails, by the text of their line.
ALLOW_LIST = " functions from system DLLs is on the allow-list"
RELEASES = " that acquire something imports its release too"
CRYPTO = "imports: no Crypt* function"
FAST_FAIL_CALLED = "stack cookies: the routine that ends the process on a smashed cookie (int 0x29) is called"
LARGE_FRAMES_CHECKED = " functions with a frame of 512 bytes or more checks one "


def rename_import(data, dll, old, new):
    """The DLL's bytes with the imported function old of dll renamed new, in
    place (new is no longer than old)."""
    assert len(new) <= len(old)
    pe = pefile.PE(data=bytes(data))
    for entry in pe.DIRECTORY_ENTRY_IMPORT:
        if entry.dll.decode().lower() == dll:
            for function in entry.imports:
                if function.name == old.encode():
                    data[function.name_offset:function.name_offset + len(old)] = new.encode().ljust(len(old), b"\0")
                    return
    raise AssertionError(f"{dll}!{old} is not imported")


def break_fast_fail(data):
    """The DLL's bytes with the cookie failure's int 0x29 made a ud2, a
    trap that an exception handler could catch."""
    found = [m.end() - 2 for m in check_pe.FAST_FAIL_ROUTINE.finditer(data)]
    assert len(found) == 1, f"{len(found)} fast-fails"
    data[found[0]:found[0] + 2] = b"\x0F\x0B"


def check(path):
    result = subprocess.run([CHECK_PE, *OPTIONS, path], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


class PlantedFaults(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.mkdtemp()
        cls.path = os.path.join(cls.temp, os.path.basename(DLL))
        with open(DLL, "rb") as dll:
            cls.original = dll.read()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp)

    def run_on(self, data):
        with open(self.path, "wb") as out:
            out.write(data)
        return check(self.path)

    def test_the_dll_as_built_passes(self):
        code, lines = self.run_on(self.original)
        self.assertEqual([], [line for line in lines if not line.startswith("ok: ")])
        self.assertEqual(0, code)

    def test_each_planted_fault_fails_its_checks_alone(self):
        # (what, plant, {check: what its line adds}): a check's line is
        # "FAILED: " and the line the DLL as built gets, with the addition.
        cases = [
            ("a function not on the allow-list",
             lambda d: rename_import(d, "kernel32.dll", "GetTickCount64", "GetTickCount"),
             {ALLOW_LIST: "; not listed: kernel32.dll!GetTickCount"}),
            ("a CryptoAPI function",
             lambda d: rename_import(d, "advapi32.dll", "RegDeleteValueW", "CryptGenRandom"),
             {ALLOW_LIST: "; not listed: advapi32.dll!CryptGenRandom", CRYPTO: ": advapi32.dll!CryptGenRandom"}),
            ("a clipboard opened and never closed",
             lambda d: rename_import(d, "user32.dll", "CloseClipboard", "CloseWindow"),
             {ALLOW_LIST: "; not listed: user32.dll!CloseWindow",
              RELEASES: "; user32.dll!OpenClipboard without CloseClipboard"}),
            ("registry keys opened and never closed",
             lambda d: rename_import(d, "advapi32.dll", "RegCloseKey", "RegFlushKey"),
             {ALLOW_LIST: "; not listed: advapi32.dll!RegFlushKey",
              RELEASES: "; advapi32.dll!RegCreateKeyExW without RegCloseKey, "
                        "advapi32.dll!RegOpenKeyExW without RegCloseKey"}),
        ]
        _, built = self.run_on(self.original)
        for what, plant, failed in cases:
            with self.subTest(fault=what):
                data = bytearray(self.original)
                plant(data)
                code, lines = self.run_on(bytes(data))
                expected = []
                for line in built:
                    addition = [text for check, text in failed.items() if check in line]
                    expected.append("FAILED: " + line[len("ok: "):] + addition[0] if addition else line)
                self.assertEqual("\n".join(expected), "\n".join(lines))
                self.assertEqual(1, code)

    def test_a_cookie_failure_that_traps_fails_both_cookie_checks(self):
        # Which functions go unchecked depends on the build: only that line's
        # beginning is fixed.
        _, built = self.run_on(self.original)
        data = bytearray(self.original)
        break_fast_fail(data)
        code, lines = self.run_on(bytes(data))
        self.assertEqual(len(built), len(lines))
        for before, after in zip(built, lines):
            if FAST_FAIL_CALLED in before:
                self.assertEqual("FAILED: " + before[len("ok: "):], after)
            elif LARGE_FRAMES_CHECKED in before:
                beginning = "FAILED: " + re.sub(r"\(\d+ functions do\)$", "(0 functions do); unchecked at 0x",
                                                before[len("ok: "):])
                self.assertTrue(after.startswith(beginning), f"{after}\ndoes not begin with\n{beginning}")
            else:
                self.assertEqual(before, after)
        self.assertEqual(1, code)


if __name__ == "__main__":
    unittest.main(verbosity=2)
