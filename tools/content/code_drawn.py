"""What code alone draws, kept in the user's cache folder for each version of the code that draws it.

No workbook changes these files, and drawing them takes seconds: the effects' and the world's pictures
(part of every build of the content) and what the art and sound tools make (compared by the check). A
kind is kept under the digest of the files that draw it and of zlib, which compresses the pictures, so
a workbook saved under make watch-content is built without drawing them again. A cache that cannot be
read or written, or whose files do not match their recorded digests, is drawn afresh.
"""

import hashlib
import json
import os
import zlib

from content_output import read_bytes
import effect_art
import ground_art
import interface_art
import sounds

HERE = os.path.dirname(os.path.abspath(__file__))


def plain_relative(relative):
    return isinstance(relative, str) and os.path.normpath(relative) == relative and not (
        os.path.isabs(relative) or relative.startswith(".."))


def cached(kind, sources, draw):
    """draw() -> {relative path: bytes}, or what an earlier run of the same `sources` drew."""
    version = hashlib.sha256(zlib.ZLIB_RUNTIME_VERSION.encode())
    for name in sources:
        version.update(read_bytes(os.path.join(HERE, name)) or b"")
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"),
                         "room-runner", "%s-%s" % (kind, version.hexdigest()[:24]))
    try:
        with open(os.path.join(cache, "digests.json"), encoding="utf-8") as file:
            digests = json.load(file)
        if all(plain_relative(relative) for relative in digests):
            kept = {relative: read_bytes(os.path.join(cache, relative)) for relative in digests}
            if all(data is not None and hashlib.sha256(data).hexdigest() == digests[relative]
                   for relative, data in kept.items()):
                return kept
    except (OSError, ValueError, TypeError, AttributeError):
        pass
    drawn = draw()
    try:
        for relative, data in drawn.items():
            os.makedirs(os.path.dirname(os.path.join(cache, relative)), exist_ok=True)
            with open(os.path.join(cache, relative), "wb") as file:
                file.write(data)
        with open(os.path.join(cache, "digests.json"), "w", encoding="utf-8") as file:
            json.dump({relative: hashlib.sha256(data).hexdigest() for relative, data in drawn.items()}, file)
    except OSError:
        pass  # no cache: the next run draws them again
    return drawn


def draw_code_pictures():
    return {"sprites/%s.png" % key: data
            for art in (effect_art, ground_art) for key, data in art.pictures().items()}


def code_pictures():
    """The bills, the bubbles, the world's surfaces and the shadow: path under assets/ -> PNG bytes."""
    return cached("code-pictures", ("effect_art.py", "ground_art.py", "drawing.py", "png_files.py"),
                  draw_code_pictures)


# Each tool run by hand whose output is checked in, with the files that make what it writes.
TOOLS = (("interface_art.py", ("interface_art.py", "drawing.py", "png_files.py"), interface_art.pictures),
         ("sounds.py", ("sounds.py",), sounds.clips))


def tool_files():
    """(tool, path under the project, bytes) of every file the art and sound tools write."""
    return [(tool, relative, data) for tool, sources, make in TOOLS
            for relative, data in sorted(cached(tool.replace(".py", ""), sources, make).items())]
