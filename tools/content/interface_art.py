#!/usr/bin/python3
"""Draws the interface's pictures into assets/sprites/UI/, the bills' faces into Effects/ and the page's
home-screen icons into apps/room-runner/web/icons/.

Run from anywhere: /usr/bin/python3 tools/content/interface_art.py. The output is checked in (make
content-check fails naming a picture that is not what this draws); the panel templates load every
picture by its key ("UI/Coin", ...). Shapes are distance functions painted with a one-pixel soft edge
(drawing.py), so every outline is smooth at any size the interface scales them to.
"""

import math
import os

from drawing import Picture, arc, box, circle, grown, minus, moved, polygon, rgba, segment, union, vertical

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Path under the project -> PNG bytes, of every picture drawn.
DRAWN = {}


def sprite(picture, key):
    DRAWN["assets/sprites/%s.png" % key] = picture.png()


def icon(picture, name):
    DRAWN["apps/room-runner/web/icons/%s.png" % name] = picture.png()


# --- the pictures ----------------------------------------------------------------------------------------

def dollar(cx, cy, size, r):
    """A dollar sign of height `size` centred on (cx, cy): an S of two arcs meeting in the middle, and a bar."""
    q = size * 0.22
    return union(arc(cx, cy - q, q, r, 90, 330), arc(cx, cy + q, q, r, 270, 510),
                 segment(cx, cy - size * 0.5, cx, cy + size * 0.5, r * 0.8))


def coin(size=128):
    p = Picture(size, size)
    c = size / 2
    p.shadow(circle(c, c, c * 0.86), size * 0.04, 0.3, size * 0.05)
    p.paint(circle(c, c - size * 0.02, c * 0.86), rgba("#C77C02"))
    p.paint(circle(c, c - size * 0.05, c * 0.84), rgba("#FFC531"), shade=vertical(1.1, 0.92, 0, size))
    p.paint(arc(c, c - size * 0.05, c * 0.64, size * 0.025, 0, 360), rgba("#E39A0E"))
    p.paint(dollar(c, c - size * 0.05, size * 0.5, size * 0.045), rgba("#B86E00"))
    p.paint(arc(c, c - size * 0.05, c * 0.74, size * 0.03, 200, 250), rgba("#FFFFFF", 0.7))
    sprite(p, "UI/Coin")


def gem(size=128):
    p = Picture(size, size)
    s = size / 128.0
    top, girdle, tip = 26 * s, 50 * s, 112 * s
    left, right, inner_l, inner_r = 14 * s, 114 * s, 38 * s, 90 * s
    outline = polygon([(inner_l, top), (inner_r, top), (right, girdle), (64 * s, tip), (left, girdle)])
    p.shadow(outline, 5 * s, 0.3, 6 * s)
    p.paint(grown(outline, 3 * s), rgba("#0B5394"))
    p.paint(polygon([(inner_l, top), (inner_r, top), (right, girdle), (left, girdle)]), rgba("#7FE3FF"))
    p.paint(polygon([(inner_l, top), (64 * s, top), (52 * s, girdle), (left, girdle)]), rgba("#B5F1FF"))
    p.paint(polygon([(left, girdle), (right, girdle), (64 * s, tip)]), rgba("#2AA8E8"))
    p.paint(polygon([(left, girdle), (52 * s, girdle), (64 * s, tip)]), rgba("#55C7F5"))
    p.paint(polygon([(76 * s, girdle), (right, girdle), (64 * s, tip)]), rgba("#1A86CC"))
    p.paint(segment(inner_l + 6 * s, top + 6 * s, 52 * s, top + 6 * s, 3 * s), rgba("#FFFFFF", 0.8))
    sprite(p, "UI/Gem")


def round_button(p, colour, size):
    c = size / 2
    p.shadow(circle(c, c, c * 0.88), size * 0.05, 0.3, size * 0.05)
    p.paint(circle(c, c, c * 0.88), rgba("#FFFFFF"))
    p.paint(circle(c, c, c * 0.8), rgba(colour), shade=vertical(1.15, 0.85, 0, size))


def cog_shape(cx, cy, radius):
    teeth = [box(0, 0, radius * 0.17, radius * 0.2, radius * 0.05) for _ in range(8)]
    parts = [circle(cx, cy, radius * 0.78)]
    for k, tooth in enumerate(teeth):
        angle = math.radians(k * 45)
        ox, oy = cx + math.cos(angle) * radius * 0.86, cy + math.sin(angle) * radius * 0.86
        ca, sa = math.cos(-angle + math.pi / 2), math.sin(-angle + math.pi / 2)
        parts.append(lambda x, y, ox=ox, oy=oy, ca=ca, sa=sa, tooth=tooth:
                     tooth((x - ox) * ca - (y - oy) * sa, (x - ox) * sa + (y - oy) * ca))
    return minus(union(*parts), circle(cx, cy, radius * 0.36))


def settings(size=128):
    p = Picture(size, size)
    round_button(p, "#3F51B5", size)
    p.paint(cog_shape(size / 2, size / 2, size * 0.3), rgba("#FFFFFF"))
    sprite(p, "UI/Settings")


def speaker(cx, cy, s):
    return polygon([(cx - 22 * s, cy - 10 * s), (cx - 8 * s, cy - 10 * s), (cx + 8 * s, cy - 24 * s),
                    (cx + 8 * s, cy + 24 * s), (cx - 8 * s, cy + 10 * s), (cx - 22 * s, cy + 10 * s)])


def sound(size=128):
    s = size / 128.0
    c = size / 2
    on = Picture(size, size)
    round_button(on, "#43A047", size)
    on.paint(speaker(c - 6 * s, c, s), rgba("#FFFFFF"))
    on.paint(arc(c + 4 * s, c, 18 * s, 4 * s, -45, 45), rgba("#FFFFFF"))
    on.paint(arc(c + 4 * s, c, 30 * s, 4 * s, -50, 50), rgba("#FFFFFF"))
    sprite(on, "UI/SoundOn")
    off = Picture(size, size)
    round_button(off, "#9E9E9E", size)
    off.paint(speaker(c - 12 * s, c, s), rgba("#FFFFFF"))
    off.paint(segment(c + 10 * s, c - 12 * s, c + 32 * s, c + 12 * s, 4.5 * s), rgba("#E53935"))
    off.paint(segment(c + 10 * s, c + 12 * s, c + 32 * s, c - 12 * s, 4.5 * s), rgba("#E53935"))
    sprite(off, "UI/SoundOff")


def phone(cx, cy, s):
    return minus(box(cx, cy, 14 * s, 24 * s, 5 * s), box(cx, cy - 2 * s, 9 * s, 16 * s, 2 * s))


def vibration(size=128):
    s = size / 128.0
    c = size / 2

    def marks(picture, colour):
        for side in (-1, 1):
            x = c + side * 24 * s
            picture.paint(union(segment(x, c - 14 * s, x + side * 6 * s, c - 5 * s, 3 * s),
                                segment(x + side * 6 * s, c - 5 * s, x, c + 4 * s, 3 * s),
                                segment(x, c + 4 * s, x + side * 6 * s, c + 13 * s, 3 * s)), colour)

    on = Picture(size, size)
    round_button(on, "#FB8C00", size)
    on.paint(phone(c, c, s), rgba("#FFFFFF"))
    marks(on, rgba("#FFFFFF"))
    sprite(on, "UI/VibrationOn")
    off = Picture(size, size)
    round_button(off, "#9E9E9E", size)
    off.paint(phone(c, c, s), rgba("#FFFFFF"))
    off.paint(segment(c - 28 * s, c - 28 * s, c + 28 * s, c + 28 * s, 5 * s), rgba("#FFFFFF"))
    off.paint(segment(c - 28 * s, c - 28 * s, c + 28 * s, c + 28 * s, 3 * s), rgba("#E53935"))
    sprite(off, "UI/VibrationOff")


def house(size=128):
    s = size / 128.0
    p = Picture(size, size)
    body = union(polygon([(64 * s, 14 * s), (118 * s, 62 * s), (10 * s, 62 * s)]), box(64 * s, 84 * s, 40 * s, 30 * s, 4 * s))
    p.shadow(body, 4 * s, 0.3, 5 * s)
    p.paint(grown(body, 5 * s), rgba("#FFFFFF"))
    p.paint(polygon([(64 * s, 14 * s), (118 * s, 62 * s), (10 * s, 62 * s)]), rgba("#E5533D"))
    p.paint(box(64 * s, 86 * s, 36 * s, 28 * s, 3 * s), rgba("#FFCC80"))
    p.paint(box(64 * s, 96 * s, 11 * s, 18 * s, 3 * s), rgba("#8D5524"))
    p.paint(box(90 * s, 80 * s, 8 * s, 8 * s, 2 * s), rgba("#64B5F6"))
    sprite(p, "UI/House")


def hand(size=128):
    s = size / 128.0
    finger = segment(58 * s, 18 * s, 58 * s, 66 * s, 10 * s)
    palm = box(66 * s, 88 * s, 26 * s, 24 * s, 12 * s)
    knuckles = union(segment(76 * s, 62 * s, 76 * s, 72 * s, 9 * s), segment(92 * s, 68 * s, 92 * s, 76 * s, 8 * s))
    thumb = segment(38 * s, 78 * s, 48 * s, 94 * s, 9 * s)
    shape = union(finger, palm, knuckles, thumb)
    p = Picture(size, size)
    p.shadow(shape, 5 * s, 0.35, 6 * s)
    p.paint(grown(shape, 4 * s), rgba("#3E2723"))
    p.paint(shape, rgba("#FFE0C2"), shade=vertical(1.05, 0.9, 0, size))
    p.paint(segment(54 * s, 22 * s, 54 * s, 34 * s, 2.5 * s), rgba("#FFFFFF", 0.8))
    sprite(p, "UI/Hand")


def app_icon(name, size, maskable):
    """The home-screen icon: the house with a coin before it on the loading screen's colour. A maskable
    icon fills its square (the phone cuts its own shape) and keeps the picture inside the middle 80 %."""
    p = Picture(size, size)
    backdrop = box(size / 2, size / 2, size / 2, size / 2) if maskable else \
        box(size / 2, size / 2, size / 2 - size * 0.02, size / 2 - size * 0.02, size * 0.2)
    p.paint(backdrop, rgba("#1B2230"), shade=vertical(1.5, 1.0, 0, size))
    s = size / 128.0 * (0.72 if maskable else 0.86)
    ox = oy = size / 2 - 64 * s

    def at(shape):
        return lambda x, y: shape((x - ox) / s, (y - oy) / s) * s

    roof = polygon([(60, 16), (114, 62), (6, 62)])
    walls = box(60, 86, 38, 30, 4)
    p.shadow(at(union(roof, walls)), 4 * s, 0.35, 5 * s)
    p.paint(at(grown(union(roof, walls), 5)), rgba("#FFFFFF"))
    p.paint(at(roof), rgba("#E5533D"), shade=vertical(1.1, 0.9, oy, oy + 62 * s))
    p.paint(at(box(60, 88, 34, 26, 3)), rgba("#FFCC80"))
    p.paint(at(box(46, 98, 10, 16, 3)), rgba("#8D5524"))
    p.paint(at(box(74, 80, 8, 8, 2)), rgba("#64B5F6"))
    p.shadow(at(circle(96, 98, 24)), 3 * s, 0.35, 4 * s)
    p.paint(at(circle(96, 98, 26)), rgba("#FFFFFF"))
    p.paint(at(circle(96, 98, 22)), rgba("#FFC531"), shade=vertical(1.1, 0.9, oy + 76 * s, oy + 120 * s))
    p.paint(at(dollar(96, 98, 24, 2.6)), rgba("#B86E00"))
    icon(p, name)


def app_icons():
    app_icon("icon-192", 192, maskable=False)
    app_icon("icon-512", 512, maskable=False)
    app_icon("icon-maskable-512", 512, maskable=True)


def rounded(key, width, height, colour, radius, border=None, shade=None, drop=0.0, k=1):
    """A rounded panel laid out at width x height and drawn k times as large (every length scaled)."""
    width, height, radius, drop = width * k, height * k, radius * k, drop * k
    p = Picture(width, height)
    inset = max(drop, 2.0 * k) + 2 * k
    shape = box(width / 2, height / 2 - drop / 2, width / 2 - inset, height / 2 - inset - drop / 2, radius)
    if drop:
        p.shadow(shape, drop, 0.35, drop)
    if border:
        p.paint(shape, rgba(border), soft=k)
        shape = grown(shape, -4 * k)
    p.paint(shape, colour, shade=shade if k == 1 else scaled_shade(shade, k), soft=k)
    sprite(p, key)


def scaled_shade(shade, k):
    return (lambda x, y: shade(x / k, y / k)) if shade else None


def button(key, width, height, face, lip, k=1):
    """A button laid out at width x height and drawn k times as large."""
    p = Picture(width * k, height * k)
    r = height * 0.32 * k
    body = box(width * k / 2, height * k / 2 - 6 * k, width * k / 2 - 8 * k, height * k / 2 - 14 * k, r)
    p.shadow(body, 10 * k, 0.3, 8 * k)
    p.paint(moved(body, 0, 8 * k), rgba(lip), soft=k)
    p.paint(body, rgba(face), shade=vertical(1.12, 0.95, 0, height * k), soft=k)
    p.paint(box(width * k / 2, height * k * 0.28, width * k / 2 - r - 8 * k, 5 * k, 5 * k), rgba("#FFFFFF", 0.35),
            soft=k)
    sprite(p, key)


def bill_face(key, width, height, k=1):
    """A bill seen from above: green paper with a dark edge, pale bands at both ends and a sign in a
    ring in the middle; the long side runs along x. Edges and strokes are k times their base width."""
    p = Picture(width, height)
    p.paint(box(width / 2, height / 2, width / 2, height / 2), rgba("#1E7A3A"))
    p.paint(box(width / 2, height / 2, width / 2 - 4 * k, height / 2 - 4 * k, 3 * k), rgba("#43B864"))
    band = width * 0.07
    for x in (width * 0.17, width * 0.83):
        p.paint(box(x, height / 2, band, height / 2 - 4 * k), rgba("#D7F2C2"))
    p.paint(circle(width / 2, height / 2, height * 0.3), rgba("#2E9E4F"))
    p.paint(arc(width / 2, height / 2, height * 0.3, 2 * k, 0, 360), rgba("#1E7A3A"))
    p.paint(dollar(width / 2, height / 2, height * 0.42, 2.6 * k), rgba("#E8F8D8"))
    sprite(p, key)


def pictures():
    """Path under the project -> PNG bytes of every picture this draws."""
    DRAWN.clear()
    # Each picture at least as large as the interface (or the world) draws it on a 1125 x 2436 phone,
    # where the interface stands about 1.5 times its 750-pixel layout: a picture is never magnified.
    coin(256)
    gem(256)
    settings(256)
    sound(256)
    vibration(256)
    house(256)
    hand(256)
    dark = rgba("#101830", 0.62)
    rounded("UI/Pill", 256, 80, dark, 32, k=4)  # stretched wide on the victory panel
    rounded("UI/BarBack", 512, 64, rgba("#101830", 0.75), 26)
    rounded("UI/BarFill", 512, 64, rgba("#FFC107"), 22, shade=vertical(1.15, 0.9, 0, 64))
    rounded("UI/Frame", 192, 192, rgba("#FFFFFF"), 24, drop=6, k=4)  # the room preview flying in
    rounded("UI/Panel", 420, 160, rgba("#24325E", 0.92), 36, border="#FFFFFF", k=2)
    rounded("UI/Banner", 640, 260, rgba("#FFB300"), 48, border="#FFFFFF", shade=vertical(1.1, 0.9, 0, 260), drop=10,
            k=2)
    button("UI/ButtonGreen", 384, 128, "#43C463", "#2A8C43", k=2)
    button("UI/ButtonRed", 384, 128, "#EF5350", "#B71C1C", k=2)
    bill_face("Effects/BillFace", 512, 256, 4)  # the props' bills, twice as long as wide
    bill_face("Effects/BillSquare", 256, 256, 8 / 3)  # the stack's square bills
    app_icons()
    return dict(DRAWN)


def main():
    for relative, data in sorted(pictures().items()):
        path = os.path.join(ROOT, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
