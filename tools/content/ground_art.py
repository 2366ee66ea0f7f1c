"""The pictures of the world's surfaces and the contact shadow, made by generate.py into assets/sprites/World/.

Surfaces are pale (near white) so that a material's colour tints them: the same paving serves every
level's track colours and the same grass every level's green. Every picture is made from a seeded
random generator, so the output is the same on every run.
"""

import math
import random

from drawing import grey, grey_png, value_noise


# The scene's light brings a ground's top face to about 1.27 times its colour (ambient 0.5, the sun at
# 50 degrees): a surface picture stays below 1 / 1.27 so that even a white track keeps its detail
# instead of washing out to one flat white.
BRIGHTEST = 0.78


def paving(width=256, height=512, across=6, along=12):
    """Paving stones in a running bond: `along` rows down the track, `across` stones a row, each stone a
    little lighter or darker, with darker joints and a fine grain, so that no patch of the track is one
    flat colour however close the camera comes."""
    rng = random.Random(25)
    grain = value_noise(width, height, 4, rng)
    speckle = value_noise(width, height, 2, rng)
    shade = {}
    pixels = bytearray(width * height * 4)
    row_h, stone_w = height / along, width / across
    for y in range(height):
        row = int(y / row_h)
        offset = stone_w / 2 if row % 2 else 0.0
        in_row = y - row * row_h
        for x in range(width):
            stone = int(((x + offset) % width) / stone_w)
            key = (row, stone)
            if key not in shade:
                shade[key] = 0.9 + 0.1 * rng.random()
            in_stone = (x + offset) % stone_w
            edge = min(in_row, row_h - 1 - in_row, in_stone, stone_w - 1 - in_stone)
            level = BRIGHTEST * shade[key] * (0.9 + 0.06 * grain(x, y) + 0.06 * speckle(x, y))
            if edge < 2.5:
                level *= 0.8 + 0.08 * min(edge, 2.5) / 2.5
            pixels[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes(grey(min(level, 1.0)))
    return grey_png(width, height, pixels)


def grass(width, height, blotch, seed):
    """Grass seen from above: large light and dark patches and a fine speckle of blades."""
    rng = random.Random(seed)
    patches = value_noise(width, height, blotch, rng)
    blades = value_noise(width, height, 2, rng)
    pixels = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            level = BRIGHTEST * (0.9 + 0.08 * patches(x, y) + 0.04 * blades(x, y))
            # Blades a touch yellower in the light patches: the red and blue parts move apart.
            r, g, b, _ = grey(min(level, 1.0))
            pixels[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes((r, g, max(0, b - 6), 255))
    return grey_png(width, height, pixels)


def shadow(size=1024):
    """A soft dark blob: the contact shadow laid flat under whatever stands on the ground."""
    pixels = bytearray(size * size * 4)
    centre = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2.0)
            t = max(0.0, min(1.0, (1.0 - d) / 0.75))
            alpha = t * t * (3 - 2 * t) * 0.55
            pixels[(y * size + x) * 4:(y * size + x) * 4 + 4] = bytes((0, 0, 0, int(round(alpha * 255))))
    return grey_png(size, size, pixels)


def sky(width=256, height=512):
    """The backdrop behind everything, tinted by each room's sky colour: deeper at the top, pale towards
    the horizon, with a few soft clouds in its upper half (picture rows from the top)."""
    rng = random.Random(3)
    clouds = []
    for cx, cy, size in ((0.22, 0.12, 1.0), (0.78, 0.2, 0.8), (0.45, 0.33, 1.2), (0.12, 0.45, 0.7), (0.85, 0.5, 0.9)):
        puffs = [(cx * width + rng.uniform(-24, 24) * size, cy * height + rng.uniform(-6, 6) * size,
                  rng.uniform(14, 22) * size) for _ in range(6)]
        clouds.append(puffs)
    pixels = bytearray(width * height * 4)
    for y in range(height):
        base = 0.87 + 0.12 * (y / (height - 1))
        for x in range(width):
            cover = 0.0
            for puffs in clouds:
                for px, py, radius in puffs:
                    # Flattened puffs, their undersides a little flatter still.
                    dy = (y - py) * (1.6 if y > py else 1.2)
                    d = math.hypot(x - px, dy) - radius
                    cover = max(cover, max(0.0, min(1.0, 0.5 - d / 8.0)))
            level = base + (1.0 - base) * cover * 0.95
            pixels[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes(grey(level))
    return grey_png(width, height, pixels)


def pictures():
    """Sprite key -> PNG bytes."""
    return {
        "World/Paving": paving(),
        # A tile of the field, 44 units square.
        "World/Grass": grass(512, 512, 32, 7),
        # The far hills: big patches only.
        "World/Field": grass(256, 256, 32, 11),
        # As large as the largest blob on a tall phone's screen (a door's, as it passes the camera).
        "Effects/Shadow": shadow(),
        "World/Sky": sky(),
    }
