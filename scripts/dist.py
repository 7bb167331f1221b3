#!/usr/bin/python3
"""Writes the release zip of Clavonet and its SHA-256 beside it.

Usage: dist.py [--tested RECORD] [--allow-changes] SOURCE_DIR DLL VERSION OUT_DIR

OUT_DIR/clavonet-VERSION-x64.zip holds, in this order: the DLL, the user's
guide (docs/user-guide.txt) as README.txt, LICENSE, and SHA256SUMS over those
three. OUT_DIR/clavonet-VERSION-x64.zip.sha256 holds the zip's own checksum.
Both checksum files are in sha256sum's form with Windows line ends: sha256sum
--check reads them, and Notepad shows them as lines.

README.txt names the commit it comes from: the guide's line
"  commit (filled in by make dist)" becomes "  commit " and the full hash of
the source tree's HEAD. A release is made from a checkout with nothing
changed and nothing untracked; otherwise this stops, unless --allow-changes
lets it go on and the line says "with changes not committed" after the hash,
or, outside a git checkout, names no commit.

--tested RECORD: package the DLL only when its SHA-256 is the one the record
(sha256sum's form, written by scripts/run-suite.sh when the whole suite
passed on the DLL) lists for it.

The same inputs give the same bytes, wherever and whenever this runs: every
entry is dated SOURCE_DATE_EPOCH (by default the time of the source tree's
last commit), taken as UTC; every entry carries the attributes set below,
none left to the zip library: made on Unix, a regular file of mode 0644
(rw-r--r--), which unzip gives every file whatever the user's umask, and no
MS-DOS attribute, so neither read-only nor hidden on Windows; the texts get
Windows line ends whatever the checkout has.
"""

import argparse
import hashlib
import os
import subprocess
import sys
import time
import zipfile

COMMIT_PLACEHOLDER = "  commit (filled in by make dist)"
# The attributes of every entry: made by Unix (3), whose mode is the high 16
# bits of the external attributes; the low byte holds the MS-DOS attributes.
MADE_ON_UNIX = 3
ENTRY_ATTRIBUTES = (0o100644 << 16) | 0x00


def fail(message):
    sys.exit(f"dist.py: {message}")


def git(source_dir, *arguments):
    """git's output, or None outside a git checkout or without git."""
    try:
        return subprocess.run(["git", "-C", source_dir, *arguments], capture_output=True, text=True,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None


def source_date_epoch(source_dir):
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    commit_time = git(source_dir, "log", "-1", "--format=%ct")
    if not commit_time:
        fail("no git commit to date the zip by; set SOURCE_DATE_EPOCH")
    return int(commit_time)


def commit_line(source_dir, allow_changes):
    """README.txt's commit line for the source tree."""
    commit = git(source_dir, "rev-parse", "--verify", "HEAD")
    if commit is None:
        if not allow_changes:
            fail(f"{source_dir} is not a git checkout: README.txt must name the commit of a release")
        return "  commit unknown: not built from a git checkout"
    changes = git(source_dir, "status", "--porcelain")
    if changes is None:
        fail(f"git status failed in {source_dir}")
    if not changes:
        return f"  commit {commit.strip()}"
    if not allow_changes:
        fail(f"{source_dir} has changes not committed or files not tracked, which the release would not "
             f"name; commit or remove them first:\n{changes}")
    return f"  commit {commit.strip()} with changes not committed"


def check_tested(record, dll_name, data):
    digest = hashlib.sha256(data).hexdigest()
    try:
        with open(record, encoding="ascii") as file:
            listed = [line.split()[0] for line in file if line.strip()]
    except FileNotFoundError:
        fail(f"the tests have not passed on {dll_name}: {record} does not exist. "
             "make dist runs them first.")
    if digest not in listed:
        fail(f"the tests have not passed on {dll_name} as it is now: {record} records another DLL. "
             "make dist runs them first.")


def windows_text(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def read(path):
    with open(path, "rb") as file:
        return file.read()


def guide(source_dir, line):
    text = read(os.path.join(source_dir, "docs", "user-guide.txt")).decode("utf-8")
    lines = text.split("\n")
    if lines.count(COMMIT_PLACEHOLDER) != 1:
        fail(f'docs/user-guide.txt must hold the line "{COMMIT_PLACEHOLDER}" once')
    lines[lines.index(COMMIT_PLACEHOLDER)] = line
    return windows_text("\n".join(lines).encode("utf-8"))


def sha256_line(name, data):
    return f"{hashlib.sha256(data).hexdigest()}  {name}\r\n".encode("ascii")


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[2][len("Usage: "):])
    parser.add_argument("--tested", metavar="RECORD")
    parser.add_argument("--allow-changes", action="store_true")
    parser.add_argument("source_dir")
    parser.add_argument("dll")
    parser.add_argument("version")
    parser.add_argument("out_dir")
    options = parser.parse_args()

    dll = read(options.dll)
    if options.tested:
        check_tested(options.tested, options.dll, dll)
    files = [("clavonet.dll", dll),
             ("README.txt", guide(options.source_dir, commit_line(options.source_dir, options.allow_changes))),
             ("LICENSE", windows_text(read(os.path.join(options.source_dir, "LICENSE"))))]
    files.append(("SHA256SUMS", b"".join(sha256_line(name, data) for name, data in files)))

    # A zip entry's time has no zone and no year before 1980.
    stamp = time.gmtime(max(source_date_epoch(options.source_dir), 315532800))[:6]
    zip_name = f"clavonet-{options.version}-x64.zip"
    zip_path = os.path.join(options.out_dir, zip_name)
    os.makedirs(options.out_dir, exist_ok=True)
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, data in files:
            entry = zipfile.ZipInfo(name, stamp)
            entry.create_system = MADE_ON_UNIX
            entry.external_attr = ENTRY_ATTRIBUTES
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data, compresslevel=9)
    with open(zip_path + ".sha256", "wb") as file:
        file.write(sha256_line(zip_name, read(zip_path)))
    print(zip_path)


if __name__ == "__main__":
    main()
