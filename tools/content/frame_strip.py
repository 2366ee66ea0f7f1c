#!/usr/bin/python3
"""Makes the README's screenshot and the strip of moments in docs/ from frames the game draws.

    /usr/bin/python3 tools/content/frame_strip.py [--game build/bin/room-runner]

The game runs headless on a fresh data folder (seed 0, the built-in player playing after the start, so
the same frames every time for the same content) up to each moment below, captured at 1080 x 1920; the
frames are scaled down and laid side by side into docs/strip.png, and the runner cheering in the room becomes
docs/screenshot.png. When the content changes the moments move: find the new frame numbers in the
frames of a run with --capture-dir.
"""

import argparse
import os
import subprocess
import sys
import tempfile

from drawing import shrink
from png_files import read_png, write_png

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# (frame, caption) of each moment, in playing order; the start waits for the first touch, so nobody plays.
MOMENTS = [(40, "start"), (600, "running"), (1452, "door"), (1860, "finish"), (1980, "victory"),
           (3780, "next room")]
SCREENSHOT = 1920


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "bin", "room-runner"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        drawn = {}

        def frame(number):
            # A run of its own for each frame, stopping there: the same play every time, one capture.
            if number in drawn:
                return drawn[number]
            frames = os.path.join(scratch, str(number))
            player = [] if number == MOMENTS[0][0] else ["--autoplay"]
            subprocess.run([args.game, "--headless"] + player + ["--seed", "0", "--frames", str(number),
                            "--capture-every", str(number), "--capture-dir", frames,
                            "--data-dir", os.path.join(frames, "data")], check=True, stdout=subprocess.DEVNULL)
            drawn[number] = read_png(os.path.join(frames, "frame-%06d.png" % number))
            return drawn[number]

        gap = 8
        tiles = [shrink(frame(number), 4) for number, _ in MOMENTS]
        tile_width = len(tiles[0][0]) // 3
        width = len(tiles) * tile_width + (len(tiles) - 1) * gap
        strip = []
        for y in range(len(tiles[0])):
            line = bytearray()
            for i, tile in enumerate(tiles):
                if i:
                    line.extend(b"\xff" * 3 * gap)
                line.extend(tile[y])
            strip.append(line)
        write_png(os.path.join(ROOT, "docs", "strip.png"), width, strip)
        shot = shrink(frame(SCREENSHOT), 2)
        write_png(os.path.join(ROOT, "docs", "screenshot.png"), len(shot[0]) // 3, shot)


if __name__ == "__main__":
    sys.exit(main())
