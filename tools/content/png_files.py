"""Reading and writing the PNGs of the content tools: the 8-bit RGB or RGBA pictures the game captures
(any filter) in, RGB or RGBA pictures out. Standard library only."""

import struct
import zlib


def paeth(left, up, corner):
    p = left + up - corner
    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
    return left if pa <= pb and pa <= pc else up if pb <= pc else corner


def add_bytes(a, b, low, high):
    """Bytewise a + b (mod 256) of two rows held as integers, without a loop over the bytes."""
    return ((a & low) + (b & low)) ^ ((a ^ b) & high)


def read_png(path):
    """(width, height, bytes per pixel, rows as bytes)."""
    data = open(path, "rb").read()
    pos, width, height, colour, idat = 8, 0, 0, 0, []
    while pos < len(data):
        length, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, _, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat.append(body)
    step = {2: 3, 6: 4}[colour]
    raw, stride = zlib.decompress(b"".join(idat)), width * step
    low = int.from_bytes(b"\x7f" * stride, "big")
    high = int.from_bytes(b"\x80" * stride, "big")
    rows, previous, at = [], bytes(stride), 0
    for _ in range(height):
        kind, line = raw[at], raw[at + 1:at + 1 + stride]
        at += 1 + stride
        if kind == 2:  # up: the whole row at once
            line = add_bytes(int.from_bytes(line, "big"), int.from_bytes(previous, "big"), low, high).to_bytes(stride, "big")
        elif kind != 0:
            out = bytearray(line)
            for x in range(stride):
                left = out[x - step] if x >= step else 0
                up = previous[x]
                if kind == 1:
                    out[x] = (out[x] + left) & 255
                elif kind == 3:
                    out[x] = (out[x] + ((left + up) >> 1)) & 255
                else:
                    out[x] = (out[x] + paeth(left, up, previous[x - step] if x >= step else 0)) & 255
            line = bytes(out)
        rows.append(line)
        previous = line
    return width, height, step, rows


def png_bytes(width, height, rows, alpha=True, level=9):
    """An 8-bit RGBA (or RGB) PNG of `rows`, each the bytes of one row from the top, every row unfiltered."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    colour = 6 if alpha else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))


def write_png(path, width, rows, level=9):
    """8-bit RGB rows (bytes) as a PNG, every row unfiltered."""
    with open(path, "wb") as out:
        out.write(png_bytes(width, len(rows), rows, alpha=False, level=level))
