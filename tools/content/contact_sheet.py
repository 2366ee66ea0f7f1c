#!/usr/bin/python3
"""Lays frames the game captured side by side into contact sheets, to look at a whole session at once.

    python3 tools/content/contact_sheet.py FRAMES_DIR OUT_PREFIX [--columns 10] [--rows 2] [--shrink 6]

Reads FRAMES_DIR/frame-N.png in frame order (the captures of --capture-dir), shrinks each by --shrink
(every n-th pixel of every n-th row) and writes OUT_PREFIX-1.png, OUT_PREFIX-2.png, ... with
--columns x --rows frames each, every tile captioned by nothing but its place: the frame numbers of a
sheet are printed, one line per sheet. Standard library only; reads the PNGs the game writes (8-bit RGB
or RGBA, any filter).
"""

import argparse
import glob
import os
import re
import sys

from drawing import subsample
from png_files import read_png, write_png


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("frames")
    parser.add_argument("out")
    parser.add_argument("--columns", type=int, default=10)
    parser.add_argument("--rows", type=int, default=2)
    parser.add_argument("--shrink", type=int, default=6)
    args = parser.parse_args()
    paths = sorted(glob.glob(os.path.join(args.frames, "frame-*.png")),
                   key=lambda p: int(re.search(r"frame-(\d+)\.png$", p).group(1)))
    if not paths:
        sys.exit("contact_sheet.py: no frame-N.png in %s" % args.frames)
    per_sheet, gap = args.columns * args.rows, 6
    for sheet, first in enumerate(range(0, len(paths), per_sheet), start=1):
        chosen = paths[first:first + per_sheet]
        tiles = [subsample(read_png(p), args.shrink) for p in chosen]
        tile_w, tile_h = len(tiles[0][0]) // 3, len(tiles[0])
        width = args.columns * tile_w + (args.columns - 1) * gap
        rows = []
        for r in range((len(tiles) + args.columns - 1) // args.columns):
            if r:
                rows.extend([b"\xff" * 3 * width] * gap)
            band = tiles[r * args.columns:(r + 1) * args.columns]
            for y in range(tile_h):
                line = bytearray()
                for i in range(args.columns):
                    if i:
                        line.extend(b"\xff" * 3 * gap)
                    line.extend(band[i][y] if i < len(band) and y < len(band[i]) else b"\x40" * 3 * tile_w)
                rows.append(bytes(line))
        out = "%s-%d.png" % (args.out, sheet)
        write_png(out, width, rows, level=6)
        names = [re.search(r"frame-(\d+)", p).group(1).lstrip("0") or "0" for p in chosen]
        print("%s: frames %s" % (out, " ".join(names)))


if __name__ == "__main__":
    sys.exit(main())
