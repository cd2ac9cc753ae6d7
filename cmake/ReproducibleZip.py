#!/usr/bin/env python3
"""Packs a folder into a zip whose bytes depend on the files' contents alone.

usage: ReproducibleZip.py FOLDER ZIP SOURCE_TREE

The entries, the folder itself first, come in the byte order of their paths; every entry carries the
same time, the release's (SOURCE_DATE_EPOCH when set, else the time of the source tree's last commit),
and the attributes Windows gives a plain file or folder, whoever owns the files and whatever their
modes. The deflate level is fixed. Prints the zip's SHA-256 and writes it beside the zip in the form
`sha256sum -c` reads.
"""

import hashlib
import os
import subprocess
import sys
import time
import zipfile

FILE_ATTRIBUTE_DIRECTORY = 0x10
FILE_ATTRIBUTE_ARCHIVE = 0x20
CREATED_ON_FAT = 0
# The earliest time a zip entry can hold.
ZIP_EPOCH = 315532800


def release_time(source_tree):
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_tree, "log", "-1", "--format=%ct"],
                             check=True, capture_output=True, text=True).stdout
        return int(out.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("ReproducibleZip: the source tree is no git checkout: set SOURCE_DATE_EPOCH to the "
                 "release's time")


def entries(folder):
    """(name in the zip, path on disk) of the folder and everything in it, folders ending in '/'."""
    base = os.path.basename(os.path.normpath(folder))
    found = [(base + "/", folder)]
    for root, dirs, files in os.walk(folder):
        rel = os.path.relpath(root, folder)
        prefix = base + "/" if rel == "." else base + "/" + rel.replace(os.sep, "/") + "/"
        found += [(prefix + d + "/", os.path.join(root, d)) for d in dirs]
        found += [(prefix + f, os.path.join(root, f)) for f in files]
    return sorted(found, key=lambda entry: entry[0].encode("utf-8"))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    folder, zip_path, source_tree = sys.argv[1:]
    # Zip times are local times without a zone: the release's time in UTC, so the zone of the
    # machine that packs does not change the bytes.
    stamp = time.gmtime(max(release_time(source_tree), ZIP_EPOCH))[:6]

    with zipfile.ZipFile(zip_path + ".part", "w") as archive:
        for name, path in entries(folder):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = CREATED_ON_FAT
            if name.endswith("/"):
                info.external_attr = FILE_ATTRIBUTE_DIRECTORY
                archive.writestr(info, b"")
            else:
                info.external_attr = FILE_ATTRIBUTE_ARCHIVE
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as data:
                    archive.writestr(info, data.read(), compresslevel=9)
    os.replace(zip_path + ".part", zip_path)

    with open(zip_path, "rb") as packed:
        digest = hashlib.sha256(packed.read()).hexdigest()
    with open(zip_path + ".sha256", "w", encoding="utf-8") as sums:
        sums.write(f"{digest}  {os.path.basename(zip_path)}\n")
    print(f"SHA-256 of {os.path.basename(zip_path)}: {digest}")


if __name__ == "__main__":
    main()
