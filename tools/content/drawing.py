"""The drawing of the content tools' pictures, every painter and shape in one place; png_files.py writes
them out.

Two painters: Canvas fills polygons and ellipses with hard edges over 8-bit pixels (the effects' small
pictures), Picture paints distance functions with a one-pixel soft edge (the interface, whose outlines
stay smooth at any size it is scaled to). Grey surfaces come from seeded value noise, so every picture
is the same on every run; shrink() (averaging) and subsample() (picking) scale a captured frame down.
"""

import math

from png_files import png_bytes


# --- colours --------------------------------------------------------------------------------------------

def hex_rgba(colour):
    """"#RRGGBB" or "#RRGGBBAA" as four values 0..255, for a Canvas."""
    c = colour.lstrip("#")
    values = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    values.append(int(c[6:8], 16) if len(c) == 8 else 255)
    return values


def rgba(colour, alpha=None):
    """"#RRGGBB" or "#RRGGBBAA" as four values 0..1 (`alpha` instead of the colour's own), for a Picture."""
    c = colour.lstrip("#")
    values = [int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    values.append(int(c[6:8], 16) / 255.0 if len(c) == 8 else 1.0)
    if alpha is not None:
        values[3] = alpha
    return values


# --- hard edges -----------------------------------------------------------------------------------------

class Canvas:
    """Shapes filled with hard edges over 8-bit pixels: the effects' small pictures."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [list(background) for _ in range(width * height)]

    def blend(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            dst = self.pixels[y * self.width + x]
            a = rgba[3] / 255.0
            for k in range(3):
                dst[k] = int(rgba[k] * a + dst[k] * (1 - a))
            dst[3] = max(dst[3], rgba[3])

    def polygon(self, points, rgba):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(math.ceil(a - 0.5))), min(self.width, int(math.floor(b - 0.5)) + 1)):
                    self.blend(x, y, rgba)

    def ellipse(self, cx, cy, rx, ry, rgba):
        for y in range(max(0, int(cy - ry)), min(self.height, int(cy + ry) + 2)):
            for x in range(max(0, int(cx - rx)), min(self.width, int(cx + rx) + 2)):
                dx, dy = (x + 0.5 - cx) / max(rx, 0.5), (y + 0.5 - cy) / max(ry, 0.5)
                if dx * dx + dy * dy <= 1:
                    self.blend(x, y, rgba)

    def png(self):
        rows = (bytes(sum((p for p in self.pixels[y * self.width:(y + 1) * self.width]), []))
                for y in range(self.height))
        return png_bytes(self.width, self.height, rows)


# --- distance functions (negative inside), in pixels with y growing downwards -----------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def arc(cx, cy, radius, r, start, end):
    """A stroke of half-width r along the circle from `start` to `end` degrees (clockwise on screen)."""
    a0, a1 = math.radians(start), math.radians(end)

    def d(x, y):
        angle = math.atan2(y - cy, x - cx)
        while angle < a0:
            angle += 2 * math.pi
        if angle <= a1:
            return abs(math.hypot(x - cx, y - cy) - radius) - r
        ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - r
    return d


def polygon(points):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay <= y < by) or (by <= y < ay):
                if x < ax + (y - ay) * vx / vy:
                    inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


# --- soft edges -----------------------------------------------------------------------------------------

class Picture:
    """Distance shapes painted with a soft edge over float pixels: smooth outlines at any size."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, shape, colour, soft=1.0, shade=None):
        """Paints `colour` inside `shape`; `shade(x, y)` may darken or lighten it (a factor)."""
        for y in range(self.height):
            cy = y + 0.5
            for x in range(self.width):
                cx = x + 0.5
                cover = 0.5 - shape(cx, cy) / soft
                if cover <= 0.0:
                    continue
                cover = min(cover, 1.0)
                r, g, b, a = colour
                if shade:
                    f = shade(cx, cy)
                    r, g, b = (min(1.0, max(0.0, v * f)) for v in (r, g, b))
                a *= cover
                dst = self.pixels[y * self.width + x]
                out = a + dst[3] * (1 - a)
                if out > 0:
                    for k, v in enumerate((r, g, b)):
                        dst[k] = (v * a + dst[k] * dst[3] * (1 - a)) / out
                dst[3] = out

    def shadow(self, shape, dy, alpha=0.35, blur=6.0):
        self.paint(moved(shape, 0, dy), [0.0, 0.0, 0.0, alpha], soft=blur)

    def png(self):
        rows = []
        for y in range(self.height):
            row = bytearray()
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                row.extend(int(round(v * 255)) for v in p)
            rows.append(row)
        return png_bytes(self.width, self.height, rows)


def vertical(top, bottom, y0, y1):
    """A shade factor from `top` at y0 to `bottom` at y1."""
    return lambda x, y: top + (bottom - top) * min(1.0, max(0.0, (y - y0) / (y1 - y0)))


# --- grey surfaces --------------------------------------------------------------------------------------

def value_noise(width, height, cell, rng):
    """Smooth noise in 0..1 that wraps at the picture's edges: a grid of random values every `cell`
    pixels, blended with a smooth step."""
    cols, rows = max(1, width // cell), max(1, height // cell)
    grid = [[rng.random() for _ in range(cols)] for _ in range(rows)]

    def at(x, y):
        gx, gy = x / cell, y / cell
        x0, y0 = int(gx), int(gy)
        fx, fy = gx - x0, gy - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = grid[y0 % rows][x0 % cols], grid[y0 % rows][(x0 + 1) % cols]
        c, d = grid[(y0 + 1) % rows][x0 % cols], grid[(y0 + 1) % rows][(x0 + 1) % cols]
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy
    return at


def grey(level):
    v = max(0, min(255, int(round(level * 255))))
    return (v, v, v, 255)


def grey_png(width, height, pixels):
    """An 8-bit RGBA PNG of `pixels`, rows of width * 4 bytes from the top."""
    stride = width * 4
    return png_bytes(width, height, (pixels[y * stride:(y + 1) * stride] for y in range(height)))


# --- captured frames ------------------------------------------------------------------------------------

def shrink(picture, factor):
    """Averages factor x factor blocks: a picture a factor smaller, as RGB rows."""
    width, height, step, rows = picture
    out = []
    for y in range(height // factor):
        line = bytearray()
        for x in range(width // factor):
            total = [0, 0, 0]
            for dy in range(factor):
                row = rows[y * factor + dy]
                for dx in range(factor):
                    at = (x * factor + dx) * step
                    for k in range(3):
                        total[k] += row[at + k]
            line.extend(v // (factor * factor) for v in total)
        out.append(line)
    return out


def subsample(picture, factor):
    """Every factor-th pixel of every factor-th row, as RGB rows."""
    width, height, step, rows = picture
    out = []
    for y in range(0, height - factor + 1, factor):
        row = rows[y]
        line = bytearray(3 * (width // factor))
        for k in range(3):
            line[k::3] = row[k::step * factor][:width // factor]
        out.append(bytes(line))
    return out
