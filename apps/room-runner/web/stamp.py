#!/usr/bin/env python3
"""The last step of the page's build, and its zip.

    stamp.py stamp FOLDER        names the build in FOLDER by the hash of its files: writes the hash into
                                 index.html and writes sw.js (next to this script) with the hash and the
                                 files it precaches, each with its SHA-256
    stamp.py zip FOLDER OUT.zip  packs the files of the stamped build, as a static host serves them

FOLDER holds index.html, the game's room-runner.js/.wasm/.data, app.js, manifest.webmanifest and icons/.
Stamping again gives the same hash as long as no file changed.
"""
import hashlib
import json
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXED = ["index.html", "app.js", "manifest.webmanifest", "room-runner.js", "room-runner.wasm", "room-runner.data"]
VERSION_META = re.compile(r'(<meta name="room-runner-version" content=")[^"]*(")')
BUILD_SLOT = "/* build */ null"


def build_files(folder):
    """The files of the build (forward slashes, relative to FOLDER), sorted."""
    icons = os.path.join(folder, "icons")
    found = sorted(f"icons/{name}" for name in os.listdir(icons) if name.endswith(".png")) if os.path.isdir(icons) else []
    files = sorted(FIXED + found)
    missing = [name for name in files if not os.path.isfile(os.path.join(folder, name))]
    if missing or not found:
        raise SystemExit(f"stamp.py: {folder} lacks " + (", ".join(missing) if missing else "icons/*.png"))
    return files


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as source:
        return source.read()


def with_version(page, version):
    stamped, count = VERSION_META.subn(lambda m: m.group(1) + version + m.group(2), page)
    if count != 1:
        raise SystemExit('stamp.py: index.html needs exactly one <meta name="room-runner-version" content="">')
    return stamped


def stamp(folder):
    files = build_files(folder)
    page = read(folder, "index.html").decode("utf-8")
    # The hash of every file as built, the page without its own stamp.
    digests = {name: hashlib.sha256(read(folder, name)).hexdigest() for name in files if name != "index.html"}
    digests["index.html"] = hashlib.sha256(with_version(page, "").encode("utf-8")).hexdigest()
    whole = hashlib.sha256()
    for name in files:
        whole.update(f"{name}\0{digests[name]}\n".encode("utf-8"))
    version = whole.hexdigest()[:16]

    stamped = with_version(page, version).encode("utf-8")
    digests["index.html"] = hashlib.sha256(stamped).hexdigest()
    with open(os.path.join(folder, "index.html"), "wb") as out:
        out.write(stamped)
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as source:
        worker = source.read()
    if worker.count(BUILD_SLOT) != 1:
        raise SystemExit(f"stamp.py: sw.js needs exactly one {BUILD_SLOT}")
    build = {"version": version, "files": {name: digests[name] for name in files}}
    with open(os.path.join(folder, "sw.js"), "w", encoding="utf-8") as out:
        out.write(worker.replace(BUILD_SLOT, json.dumps(build, indent=2)))
    print(f"The page: {os.path.join(folder, 'index.html')} (build {version})")


def pack(folder, out):
    files = build_files(folder) + ["sw.js"]
    if not os.path.isfile(os.path.join(folder, "sw.js")):
        raise SystemExit(f"stamp.py: {folder} is not stamped (no sw.js); `make web` stamps it")
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in sorted(files):
            # A fixed time: the same build gives the same zip.
            entry = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            archive.writestr(entry, read(folder, name))
    os.replace(partial, out)
    print(f"{out}: {len(files)} files, {os.path.getsize(out) / 1e6:.2f} MB")


def main(argv):
    if len(argv) == 2 and argv[0] == "stamp":
        stamp(argv[1])
    elif len(argv) == 3 and argv[0] == "zip":
        pack(argv[1], argv[2])
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
