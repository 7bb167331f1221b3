#!/usr/bin/python3
"""The release package, checked against the DLL that the tests ran on.

The DLL is built again from the same sources in two fresh build folders of
other names, at other times and in time zones a day apart; both builds must
be that tested DLL byte for byte, with its version resource as it should
read. Each is packaged as make dist packages it, in its own time zone; the
two zips must be identical, hold their files in the fixed order, dated at
the source's commit time and with the attributes dist.py sets, and check out
against their checksum files with sha256sum. The user's guide in the zip
must name the commit and quote the plug-in's messages and web page exactly
as the DLL holds them. The DLL must keep its
exploit mitigations (scripts/check-pe.py).

dist.py's own rules (a clean checkout, the record of a passed suite) are
checked on a small git repository of its own.

Usage: release_test.py SOURCE_DIR TESTED_DLL TOOLCHAIN_FILE GENERATOR BUILD_TYPE VERSION
"""

import hashlib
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
DIST = os.path.join(SOURCE, "scripts", "dist.py")
PLACEHOLDER = "  commit (filled in by make dist)"
WEB_PAGE = "https://tarnwick.example/clavonet"
# Every entry: made on Unix (3), a regular file of mode 0644, no MS-DOS
# attribute set.
MADE_ON_UNIX = 3
ENTRY_ATTRIBUTES = 0o100644 << 16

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
    ('    Clavonet success sound  . . . /C : %s\r\n',             '    Clavonet success sound  . . . /C : '),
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


# The string table and the version numbers of the DLL's version resource:
# the PE resource tree's RT_VERSION (16), id 1, first language, read as a
# VS_VERSIONINFO tree of blocks.
def version_resource(dll):
    pe = struct.unpack_from("<I", dll, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H", dll, pe + 6)[0], struct.unpack_from("<H", dll, pe + 20)[0]
    resource_rva = struct.unpack_from("<I", dll, pe + 24 + 112 + 2 * 8)[0]
    section_table = pe + 24 + optional_size

    def offset(rva):
        for i in range(sections):
            size, address, raw_size, raw = struct.unpack_from("<IIII", dll, section_table + 40 * i + 8)
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        raise ValueError(f"RVA {rva:#x} is in no section")

    root = offset(resource_rva)

    def child(directory, wanted=None):
        named, numbered = struct.unpack_from("<HH", dll, root + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", dll, root + directory + 16 + 8 * i)
            if wanted is None or name == wanted:
                return target & 0x7FFFFFFF
        raise ValueError(f"no resource {wanted}")

    data_rva, data_size = struct.unpack_from("<II", dll, root + child(child(child(0, 16), 1)))
    data = dll[offset(data_rva):offset(data_rva) + data_size]

    def blocks(start, end):
        while start + 6 <= end:
            length, value_length, is_text = struct.unpack_from("<HHH", data, start)
            key_end = data.index(b"\0\0", start + 6)
            while (key_end - start) % 2:
                key_end = data.index(b"\0\0", key_end + 1)
            value = (key_end + 2 + 3) & ~3
            value_end = value + value_length * (2 if is_text else 1)
            yield (data[start + 6:key_end].decode("utf-16-le"), data[value:value_end],
                   (value_end + 3) & ~3, start + length)
            start = (start + length + 3) & ~3

    (key, fixed, children, end), = blocks(0, len(data))
    assert key == "VS_VERSION_INFO", key
    versions = struct.unpack_from("<IIII", fixed, 8)
    strings = {}
    for name, _, inner, inner_end in blocks(children, end):
        if name == "StringFileInfo":
            for _, _, table, table_end in blocks(inner, inner_end):
                for key, value, _, _ in blocks(table, table_end):
                    strings[key] = value.decode("utf-16-le").rstrip("\0")
    file_version = ".".join(str(part) for word in versions[:2] for part in (word >> 16, word & 0xFFFF))
    product_version = ".".join(str(part) for word in versions[2:] for part in (word >> 16, word & 0xFFFF))
    return file_version, product_version, strings


def git(*arguments, cwd=SOURCE):
    return subprocess.run(["git", *arguments], cwd=cwd, capture_output=True, text=True)


# README.txt's commit line for the source tree: the commit, and whether the
# tree has changes, as git tells them.
def expected_commit_line():
    head = git("rev-parse", "--verify", "HEAD")
    if head.returncode != 0:
        return "  commit unknown: not built from a git checkout"
    changed = git("status", "--porcelain").stdout
    return f"  commit {head.stdout.strip()}" + (" with changes not committed" if changed else "")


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
            run([sys.executable, DIST, "--allow-changes", SOURCE, dll, VERSION, out], zone)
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
        self.assertEqual(f"{hashlib.sha256(first).hexdigest()}  {ZIP_NAME}\r\n".encode("ascii"), first_sum)
        check = subprocess.run(["sha256sum", "--check", "--strict", ZIP_NAME + ".sha256"],
                               cwd=os.path.join(self.folders[0], "dist"), capture_output=True, text=True)
        self.assertEqual((0, f"{ZIP_NAME}: OK\n"), (check.returncode, check.stdout), check.stderr)

    def test_zip_holds_the_files_in_order_dated_at_the_commit(self):
        self.assertEqual(["clavonet.dll", "README.txt", "LICENSE", "SHA256SUMS"], [e.filename for e in self.entries])
        # Zip times count in steps of two seconds.
        commit = time.gmtime(self.epoch - self.epoch % 2)[:6]
        for entry in self.entries:
            with self.subTest(entry=entry.filename):
                self.assertEqual(commit, entry.date_time)

    def test_every_entry_is_a_file_anyone_may_read(self):
        for entry in self.entries:
            with self.subTest(entry=entry.filename):
                self.assertEqual((MADE_ON_UNIX, oct(ENTRY_ATTRIBUTES)), (entry.create_system, oct(entry.external_attr)))
        # unzip gives each file the mode of its entry, whatever the umask.
        unzipped = os.path.join(self.temp, "unzipped")
        os.mkdir(unzipped)
        result = subprocess.run(["sh", "-c", 'umask 077 && unzip -q "$1"', "sh",
                                 os.path.join(self.folders[0], "dist", ZIP_NAME)],
                                cwd=unzipped, capture_output=True, text=True)
        self.assertEqual(0, result.returncode, result.stderr)
        modes = {name: oct(os.stat(os.path.join(unzipped, name)).st_mode) for name in os.listdir(unzipped)}
        self.assertEqual({entry.filename: oct(0o100644) for entry in self.entries}, modes)

    def test_zip_holds_the_tested_dll_and_the_texts_with_windows_line_ends(self):
        packaged = read(os.path.join(self.unpacked, "clavonet.dll"))
        self.assertTrue(packaged == read(TESTED_DLL), f"the zip's clavonet.dll is not {TESTED_DLL}")
        guide = read(os.path.join(SOURCE, "docs", "user-guide.txt")).decode("utf-8")
        self.assertEqual(1, guide.split("\n").count(PLACEHOLDER), f"docs/user-guide.txt lacks [{PLACEHOLDER}]")
        guide = guide.replace(PLACEHOLDER + "\n", expected_commit_line() + "\n").encode("utf-8")
        for entry, expected in [("README.txt", guide), ("LICENSE", read(os.path.join(SOURCE, "LICENSE")))]:
            with self.subTest(entry=entry):
                expected = expected.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
                self.assertEqual(expected, read(os.path.join(self.unpacked, entry)))

    def test_sha256sums_checks_out_with_windows_line_ends(self):
        sums = read(os.path.join(self.unpacked, "SHA256SUMS"))
        self.assertEqual(3, sums.count(b"\r\n"), sums)
        self.assertEqual(sums.count(b"\n"), sums.count(b"\r\n"), sums)
        check = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=self.unpacked,
                               capture_output=True, text=True)
        self.assertEqual(0, check.returncode, check.stdout + check.stderr)
        self.assertEqual("clavonet.dll: OK\nREADME.txt: OK\nLICENSE: OK\n", check.stdout)

    def test_version_resource_names_version_and_copyright(self):
        license_lines = read(os.path.join(SOURCE, "LICENSE")).decode("ascii").splitlines()
        copyright_line = next(line for line in license_lines if line.startswith("Copyright"))
        self.assertEqual((VERSION, VERSION, {
            "CompanyName": "Tarnwick",
            "FileDescription": "Clavonet: a hotkey that copies the command line",
            "FileVersion": VERSION,
            "InternalName": "clavonet",
            "LegalCopyright": copyright_line,
            "OriginalFilename": "clavonet.dll",
            "ProductName": "Clavonet",
            "ProductVersion": VERSION,
        }), version_resource(self.dlls[0]))

    def test_guide_quotes_the_messages_and_the_web_page_of_the_dll(self):
        dll = self.dlls[0]
        guide = read(os.path.join(self.unpacked, "README.txt")).decode("ascii").split("\r\n")
        for text, shown in MESSAGES:
            with self.subTest(message=shown):
                self.assertIn(text.encode("utf-16-le") + b"\0\0", dll)
                self.assertIn("  " + shown, guide)
        self.assertIn(WEB_PAGE.encode("utf-16-le") + b"\0\0", dll)
        self.assertTrue(any(WEB_PAGE in line for line in guide), f"README.txt does not name {WEB_PAGE}")
        self.assertIn(expected_commit_line(), guide)


class Packaging(unittest.TestCase):
    """dist.py on a small repository: a guide, a license, one commit."""

    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="clavonet-dist-")
        self.addCleanup(shutil.rmtree, self.temp, ignore_errors=True)
        self.source = os.path.join(self.temp, "source")
        os.makedirs(os.path.join(self.source, "docs"))
        self.write("docs/user-guide.txt", f"Guide\n\n{PLACEHOLDER}\n\nEnd\n")
        self.write("LICENSE", "License\n")
        for command in [["init", "-q"], ["add", "."],
                        ["-c", "user.name=Test", "-c", "user.email=test@example.com", "commit", "-q", "-m", "one"]]:
            self.assertEqual(0, git(*command, cwd=self.source).returncode)
        self.commit = git("rev-parse", "HEAD", cwd=self.source).stdout.strip()
        self.dll = os.path.join(self.temp, "clavonet.dll")
        with open(self.dll, "wb") as file:
            file.write(b"MZ the DLL")
        self.out = os.path.join(self.temp, "out")

    def write(self, name, text):
        with open(os.path.join(self.source, name), "w", encoding="utf-8") as file:
            file.write(text)

    def record(self, name, data):
        path = os.path.join(self.temp, name)
        with open(path, "w", encoding="ascii") as file:
            file.write(f"{hashlib.sha256(data).hexdigest()}  bin/clavonet.dll\n")
        return path

    def dist(self, *options):
        result = subprocess.run([sys.executable, DIST, *options, self.source, self.dll, VERSION, self.out],
                                capture_output=True, text=True)
        zip_path = os.path.join(self.out, ZIP_NAME)
        if not os.path.exists(zip_path):
            return result, None
        with zipfile.ZipFile(zip_path) as archive:
            return result, archive.read("README.txt").decode("utf-8")

    def test_a_clean_checkout_is_packaged_with_its_commit(self):
        result, guide = self.dist()
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(f"Guide\r\n\r\n  commit {self.commit}\r\n\r\nEnd\r\n", guide)

    def test_changes_stop_the_packaging_unless_allowed(self):
        cases = [("a changed file", "LICENSE"), ("a file not tracked", "notes.txt")]
        for what, name in cases:
            with self.subTest(what=what):
                self.write(name, "changed\n")
                result, guide = self.dist()
                self.assertEqual((1, None), (result.returncode, guide), result.stderr)
                self.assertIn("has changes not committed or files not tracked", result.stderr)
                self.assertIn(name, result.stderr)
                result, guide = self.dist("--allow-changes")
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn(f"\r\n  commit {self.commit} with changes not committed\r\n", guide)
                git("checkout", "-q", "--", ".", cwd=self.source)
                git("clean", "-qfd", cwd=self.source)
                shutil.rmtree(self.out, ignore_errors=True)

    def test_only_a_dll_whose_tests_passed_is_packaged(self):
        with open(self.dll, "rb") as file:
            dll = file.read()
        cases = [
            ("no record", os.path.join(self.temp, "none.sha256"), "does not exist"),
            ("the record of another DLL", self.record("other.sha256", dll + b"x"), "records another DLL"),
            ("the record of this DLL", self.record("this.sha256", dll), None),
        ]
        for what, record, refusal in cases:
            with self.subTest(what=what):
                result, guide = self.dist("--tested", record)
                if refusal:
                    self.assertEqual((1, None), (result.returncode, guide), result.stderr)
                    self.assertIn(f"dist.py: the tests have not passed on {self.dll}", result.stderr)
                    self.assertIn(refusal, result.stderr)
                else:
                    self.assertEqual(0, result.returncode, result.stderr)

    def test_a_guide_without_the_commit_line_is_refused(self):
        self.write("docs/user-guide.txt", "Guide\n")
        git("-c", "user.name=Test", "-c", "user.email=test@example.com", "commit", "-qam", "two", cwd=self.source)
        result, guide = self.dist()
        self.assertEqual((1, None), (result.returncode, guide), result.stderr)
        self.assertIn(f'must hold the line "{PLACEHOLDER}" once', result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
