#!/usr/bin/env python3
"""Writes the release zip of Clavonet and its SHA-256 beside it.

Usage: dist.py SOURCE_DIR DLL VERSION OUT_DIR

OUT_DIR/clavonet-VERSION-x64.zip holds, in this order: the DLL, the user's
guide (docs/user-guide.txt) as README.txt, LICENSE, and SHA256SUMS over those
three. OUT_DIR/clavonet-VERSION-x64.zip.sha256 holds the zip's own checksum.

The same inputs give the same bytes, wherever and whenever this runs: every
entry is dated SOURCE_DATE_EPOCH (by default the time of the source tree's
last commit), taken as UTC; no file-system attribute is recorded; the texts
get Windows line ends whatever the checkout has.
"""

import hashlib
import os
import subprocess
import sys
import time
import zipfile


def source_date_epoch(source_dir):
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        commit_time = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                                     capture_output=True, text=True, check=True).stdout
        return int(commit_time)
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("dist.py: no git commit to date the zip by; set SOURCE_DATE_EPOCH")


def windows_text(path):
    with open(path, "rb") as file:
        return file.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def sha256_line(name, data):
    return f"{hashlib.sha256(data).hexdigest()}  {name}\n".encode("ascii")


def main(source_dir, dll, version, out_dir):
    with open(dll, "rb") as file:
        files = [("clavonet.dll", file.read()),
                 ("README.txt", windows_text(os.path.join(source_dir, "docs", "user-guide.txt"))),
                 ("LICENSE", windows_text(os.path.join(source_dir, "LICENSE")))]
    files.append(("SHA256SUMS", b"".join(sha256_line(name, data) for name, data in files)))

    # A zip entry's time has no zone and no year before 1980.
    stamp = time.gmtime(max(source_date_epoch(source_dir), 315532800))[:6]
    zip_name = f"clavonet-{version}-x64.zip"
    zip_path = os.path.join(out_dir, zip_name)
    os.makedirs(out_dir, exist_ok=True)
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, data in files:
            entry = zipfile.ZipInfo(name, stamp)
            entry.create_system = 0  # MS-DOS: no Unix owner or mode bits
            entry.external_attr = 0
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data, compresslevel=9)
    with open(zip_path, "rb") as file:
        checksum = sha256_line(zip_name, file.read())
    with open(zip_path + ".sha256", "wb") as file:
        file.write(checksum)
    print(zip_path)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[2])
    main(*sys.argv[1:])
