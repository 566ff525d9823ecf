#!/usr/bin/env python3
"""Makes the built-in library textures: small tileable PNGs, each with the defaults
file the panel applies when the texture is added from the library.

Run from anywhere: python3 make_textures.py (writes beside this script)."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIDE = 64


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(max(0, min(255, int(c))) for c in pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def bricks(x, y):
    row = y // 16
    mortar = y % 16 < 2 or (x + (8 if row % 2 else 0)) % 32 < 2
    shade = 150 + 30 * math.sin(x * 0.7 + y * 1.3)
    return (200, 200, 200, 255) if mortar else (shade, shade * 0.45, shade * 0.35, 255)


def checker(x, y):
    on = (x // 8 + y // 8) % 2 == 0
    return (235, 235, 235, 255) if on else (60, 60, 60, 255)


def stripes(x, y):
    v = 128 + 127 * math.sin((x + y) * 2 * math.pi / 16)
    return (v, v, v, 255)


def dots(x, y):
    dx, dy = x % 16 - 7.5, y % 16 - 7.5
    inside = dx * dx + dy * dy < 20
    return (255, 255, 255, 255) if inside else (255, 255, 255, 0)


def waves(x, y):
    v = 0.5 + 0.25 * math.sin(x * 2 * math.pi / SIDE * 2) + 0.25 * math.sin(y * 2 * math.pi / SIDE * 3)
    return (40 + 60 * v, 90 + 100 * v, 150 + 100 * v, 255)


# name: (pixels, the defaults file's settings; modes count from 1 there)
TEXTURES = {
    "Bricks": (bricks, {"MappingMode": 2, "SamplingMode": 1, "scale": 4, "rotation": 0}),
    "Checker": (checker, {"MappingMode": 2, "SamplingMode": 2, "scale": 2, "rotation": 0}),
    "Stripes": (stripes, {"MappingMode": 2, "SamplingMode": 1, "scale": 3, "rotation": 45}),
    "Dots": (dots, {"MappingMode": 1, "SamplingMode": 1, "BlendMode": 3, "scale": 1, "rotation": 0}),
    "Waves": (waves, {"MappingMode": 2, "SamplingMode": 1, "BlendMode": 2, "scale": 6, "rotation": 0}),
}


def main():
    for name, (pixel, settings) in TEXTURES.items():
        write_png(os.path.join(HERE, name + ".png"), SIDE, SIDE, pixel)
        with open(os.path.join(HERE, name + ".xml"), "w") as out:
            out.write("<TextureDefaults>\n")
            for key, value in settings.items():
                out.write("  <%s>%s</%s>\n" % (key, value, key))
            out.write("</TextureDefaults>\n")


if __name__ == "__main__":
    main()
