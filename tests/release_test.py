#!/usr/bin/env python3
"""The release package, checked against the DLL that the tests ran on.

The DLL is built again from the same sources in two fresh build folders of
other names, at other times and in time zones a day apart; both builds must
be that tested DLL byte for byte. Each is packaged as make dist packages it,
in its own time zone; the two zips must be identical, hold their files in
the fixed order and dated at the source's commit time, and check out against
their SHA256SUMS with sha256sum. The user's guide in the zip must quote the
plug-in's messages exactly as the DLL writes them. The DLL must keep its
exploit mitigations (scripts/check-pe.py).

Usage: release_test.py SOURCE_DIR TESTED_DLL TOOLCHAIN_FILE GENERATOR BUILD_TYPE VERSION
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

SOURCE, TESTED_DLL, TOOLCHAIN, GENERATOR, BUILD_TYPE, VERSION = sys.argv[1:7]
ZIP_NAME = f"clavonet-{VERSION}-x64.zip"

# Each build: its folder under the temporary folder, and its time zone.
BUILDS = [("one", "LINT-14"), ("second/build folder", "HST10")]

# Texts of the plug-in as they stand in the DLL (UTF-16), and as the user's
# guide shows them, on a line of their own after two blanks.
MESSAGES = [
    ('%s v%u.%u.%u loaded.  Clavonet hotkey: %s.\r\n',            'Clavonet v1.0.5 loaded.  Clavonet hotkey: Alt-C.'),
    ('\r\nClavonet v%u.%u.%u options:\r\n\n',                     'Clavonet v1.0.5 options:'),
    ('    Clavonet hotkey . . . . . . . /K : %s\r\n',             '    Clavonet hotkey . . . . . . . /K : Alt-C'),
    ('    Clavonet success sound  . . . /C : %s\r\n',             '    Clavonet success sound  . . . /C : Success'),
    ('    Clavonet error sound  . . . . /E : %s\r\n',             '    Clavonet error sound  . . . . /E : Error'),
    ('Default plugin settings restored.\r\n',                     'Default plugin settings restored.'),
    ('Settings restored from the registry (%s).\r\n',             'Settings restored from the registry (HKCU).'),
    ('Settings not found in registry.\r\n',                       'Settings not found in registry.'),
    ('\r\nSettings saved to the registry (%s).\r\n',              'Settings saved to the registry (HKCU).'),
    ('Unknown option: "%s"\r\n',                                  'Unknown option: "<option>"'),
    ('Syntax error: "%s"\r\n',                                    'Syntax error: "<argument>"'),
    ('Unknown key name: "%s"\r\n',                                'Unknown key name: "<option>"'),
    ('Invalid hotkey: "%s"\r\n',                                  'Invalid hotkey: "<option>"'),
    ('Key not allowed: "%s"\r\n',                                 'Key not allowed: "<option>"'),
    ('Missing sound name or filename\r\n',                        'Missing sound name or filename'),
    ('Unknown sound: "%s"\r\n',                                   'Unknown sound: "<sound>"'),
    ('Wildcards not allowed: "%s"\r\n',                           'Wildcards not allowed: "<sound>"'),
    ('Invalid filename: "%s"\r\n',                                'Invalid filename: "<sound>"'),
    ('File not found: "%s"\r\n',                                  'File not found: "<file>"'),
    ('Filename too long (1023 characters max) : "%s"\r\n',        'Filename too long (1023 characters max) : "<file>"'),
    ('Only .WAV files are supported: "%s"\r\n',                   'Only .WAV files are supported: "<file>"'),
    ("Can't combine /L with other options\r\n",                   "Can't combine /L with other options"),
    ("Can't combine /D and /R\r\n",                               "Can't combine /D and /R"),
    ('Error saving settings to the registry (%s) :\r\n',          'Error saving settings to the registry (HKCU) :'),
    ('Buffer overflow: b = %d, MAX_ARG_LEN = %d \r\n',            'Buffer overflow: b = <number>, MAX_ARG_LEN = 8192 '),
]


def run(command, zone):
    result = subprocess.run(command, env=dict(os.environ, TZ=zone), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed:\n{result.stdout}")


def read(path):
    with open(path, "rb") as file:
        return file.read()


def first_difference(a, b):
    for offset, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"first difference at byte {offset:#x} (sizes {len(a)} and {len(b)})"
    return f"sizes {len(a)} and {len(b)}"


# The time the zip's entries must carry: SOURCE_DATE_EPOCH, else the time of
# the last commit. Outside a git checkout the test sets SOURCE_DATE_EPOCH.
def package_time():
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    result = subprocess.run(["git", "-C", SOURCE, "log", "-1", "--format=%ct"], capture_output=True, text=True)
    if result.returncode == 0 and result.stdout.strip():
        return int(result.stdout)
    os.environ["SOURCE_DATE_EPOCH"] = "1797120000"
    return 1797120000


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.mkdtemp(prefix="clavonet-release-")
        cls.addClassCleanup(shutil.rmtree, cls.temp, ignore_errors=True)
        cls.epoch = package_time()
        cls.dlls, cls.zips, cls.folders = [], [], []
        for folder, zone in BUILDS:
            build = os.path.join(cls.temp, folder)
            run(["cmake", "-G", GENERATOR, "-S", SOURCE, "-B", build, f"-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}",
                 f"-DCMAKE_BUILD_TYPE={BUILD_TYPE}", "-DCLAVONET_BUILD_TESTS=OFF"], zone)
            run(["cmake", "--build", build, "--target", "clavonet", "--parallel", "2"], zone)
            dll = os.path.join(build, "bin", "clavonet.dll")
            out = os.path.join(build, "dist")
            run([sys.executable, os.path.join(SOURCE, "scripts", "dist.py"), SOURCE, dll, VERSION, out], zone)
            cls.folders.append(build)
            cls.dlls.append(read(dll))
            cls.zips.append((read(os.path.join(out, ZIP_NAME)), read(os.path.join(out, ZIP_NAME + ".sha256"))))
        cls.unpacked = os.path.join(cls.temp, "unpacked")
        with zipfile.ZipFile(os.path.join(cls.folders[0], "dist", ZIP_NAME)) as archive:
            cls.entries = archive.infolist()
            archive.extractall(cls.unpacked)

    def test_each_build_is_the_tested_dll(self):
        tested = read(TESTED_DLL)
        for (folder, zone), dll in zip(BUILDS, self.dlls):
            with self.subTest(folder=folder, zone=zone):
                self.assertTrue(dll == tested, f"differs from {TESTED_DLL}: {first_difference(dll, tested)}")

    def test_dll_has_no_link_time_and_no_build_path(self):
        dll = self.dlls[0]
        pe_header = struct.unpack_from("<I", dll, 0x3C)[0]
        self.assertEqual(b"PE\0\0", dll[pe_header:pe_header + 4])
        self.assertEqual(0, struct.unpack_from("<I", dll, pe_header + 8)[0], "link time in the COFF header")
        for path in [SOURCE, self.temp]:
            for encoding in ["utf-8", "utf-16-le"]:
                with self.subTest(path=path, encoding=encoding):
                    self.assertNotIn(path.encode(encoding), dll)

    def test_dll_keeps_its_mitigations(self):
        check = subprocess.run([os.path.join(SOURCE, "scripts", "check-pe.py"), "--cet",
                                os.path.join(self.folders[0], "bin", "clavonet.dll")], capture_output=True, text=True)
        self.assertEqual(0, check.returncode, check.stdout + check.stderr)

    def test_zips_and_their_checksums_are_identical(self):
        (first, first_sum), (second, second_sum) = self.zips
        self.assertTrue(first == second, f"the two zips differ: {first_difference(first, second)}")
        self.assertEqual(first_sum, second_sum)
        listed = subprocess.run(["sha256sum", ZIP_NAME], cwd=os.path.join(self.folders[0], "dist"),
                                capture_output=True, check=True).stdout
        self.assertEqual(listed, first_sum)

    def test_zip_holds_the_files_in_order_dated_at_the_commit(self):
        self.assertEqual(["clavonet.dll", "README.txt", "LICENSE", "SHA256SUMS"], [e.filename for e in self.entries])
        # Zip times count in steps of two seconds.
        commit = time.gmtime(self.epoch - self.epoch % 2)[:6]
        for entry in self.entries:
            with self.subTest(entry=entry.filename):
                self.assertEqual(commit, entry.date_time)

    def test_zip_holds_the_tested_dll_and_the_texts_with_windows_line_ends(self):
        packaged = read(os.path.join(self.unpacked, "clavonet.dll"))
        self.assertTrue(packaged == read(TESTED_DLL), f"the zip's clavonet.dll is not {TESTED_DLL}")
        for entry, source in [("README.txt", "docs/user-guide.txt"), ("LICENSE", "LICENSE")]:
            with self.subTest(entry=entry):
                expected = read(os.path.join(SOURCE, source)).replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
                self.assertEqual(expected, read(os.path.join(self.unpacked, entry)))

    def test_sha256sums_checks_out(self):
        check = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=self.unpacked,
                               capture_output=True, text=True)
        self.assertEqual(0, check.returncode, check.stdout + check.stderr)
        self.assertEqual("clavonet.dll: OK\nREADME.txt: OK\nLICENSE: OK\n", check.stdout)

    def test_guide_quotes_the_messages_of_the_dll(self):
        dll = self.dlls[0]
        guide = read(os.path.join(self.unpacked, "README.txt")).decode("ascii").split("\r\n")
        for text, shown in MESSAGES:
            with self.subTest(message=shown):
                self.assertIn(text.encode("utf-16-le") + b"\0\0", dll)
                self.assertIn("  " + shown, guide)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
