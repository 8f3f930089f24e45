#!/usr/bin/env python3
"""Draws the program's pictures and the JPEG pictures of the imaging tests.

Writes, relative to the repository root:
  app/res/toolbar_normal.bmp, toolbar_hot.bmp, toolbar_disabled.bmp
      65 x 32, 24 bits: image 0 (x 0..31) a red cross, image 1 (x 32..63) a
      green disc with a white arrow; column 64 and every pixel outside the
      shapes is the toolbar's mask grey 192,192,192.
  app/res/vellumap.ico
      48, 32 and 16 pixels, each at 4, 8 and 32 bits per pixel: coloured
      rectangles in three columns, as the map draws a folder and its children.
  tests/imaging/pictures/*.jpg
      small pictures for the JPEG loader's tests (see write_test_pictures).

The outputs are committed; the build never runs this. It needs python3 and
ImageMagick's convert (for the JPEG encoding) and gives the same bytes on
every run.
"""

import os
import struct
import subprocess
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "app", "res")
PICTURES = os.path.join(ROOT, "tests", "imaging", "pictures")

MASK_GREY = (192, 192, 192)


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def padded_row(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


# --- Toolbar bitmaps -------------------------------------------------------

def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5


def cross_pixel(x, y):
    """The Cancel image: a red diagonal cross with a dark rim."""
    px, py = x + 0.5, y + 0.5
    d = min(distance_to_segment(px, py, 8, 8, 24, 24), distance_to_segment(px, py, 24, 8, 8, 24))
    if d <= 2.6:
        return (214, 32, 32)
    if d <= 3.7:
        return (120, 0, 0)
    return None


def arrow_disc_pixel(x, y):
    """The Scan image: a green disc with a white arrow pointing right."""
    px, py = x + 0.5, y + 0.5
    r = ((px - 16) ** 2 + (py - 16) ** 2) ** 0.5
    if r > 14:
        return None
    if r > 13:
        return (0, 96, 24)
    in_shaft = 8 <= px <= 17 and 13 <= py <= 19
    # The head narrows from x 16 (y 8..24) to its point at x 25, y 16.
    in_head = 16 <= px <= 25 and abs(py - 16) <= (25 - px) * 8.0 / 9.0
    if in_shaft or in_head:
        return (255, 255, 255)
    return (36, 168, 60)


def toolbar_pixels():
    rows = []
    for y in range(32):
        row = []
        for x in range(65):
            colour = None
            if x < 32:
                colour = cross_pixel(x, y)
            elif x < 64:
                colour = arrow_disc_pixel(x - 32, y)
            row.append(colour)
        rows.append(row)
    return rows


def brighter(colour):
    return tuple(int(c + (255 - c) * 0.3 + 0.5) for c in colour)


def greyed(colour):
    # 96..160: never the mask grey, and the arrow still stands out from its disc.
    r, g, b = colour
    luminance = 0.30 * r + 0.59 * g + 0.11 * b
    level = int(96 + luminance * 64 / 255 + 0.5)
    return (level, level, level)


def bmp24(pixels):
    """A bottom-up 24-bit BMP file with a 40-byte header."""
    height, width = len(pixels), len(pixels[0])
    body = b""
    for row in reversed(pixels):
        body += padded_row(b"".join(bytes((b, g, r)) for r, g, b in row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + body


def write_toolbars():
    shapes = toolbar_pixels()
    for name, paint in (("normal", lambda c: c), ("hot", brighter), ("disabled", greyed)):
        pixels = [[MASK_GREY if c is None else paint(c) for c in row] for row in shapes]
        assert all(p != MASK_GREY for row, shape in zip(pixels, shapes)
                   for p, c in zip(row, shape) if c is not None)
        write_file(os.path.join(RES, "toolbar_%s.bmp" % name), bmp24(pixels))


# --- Program icon ----------------------------------------------------------

# The 16 colours of a 4-bit DIB, in their usual order; the icon uses only these.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = 0, 9, 10, 11, 12, 13, 14, 15

# Columns of (top, bottom, colour): a folder, its two children, their children.
MOTIF = [
    [(0.0, 1.0, YELLOW)],
    [(0.0, 0.6, RED), (0.6, 1.0, LIME)],
    [(0.0, 0.35, FUCHSIA), (0.35, 0.6, AQUA), (0.6, 0.85, BLUE), (0.85, 1.0, WHITE)],
]


def icon_indexes(size):
    """Palette index per pixel, None where transparent."""
    margin = size // 16
    span = size - 1 - 2 * margin
    grid = [[None] * size for _ in range(size)]

    def edge(fraction):
        return margin + int(fraction * span + 0.5)

    columns = len(MOTIF)
    for i, column in enumerate(MOTIF):
        x0, x1 = edge(i / float(columns)), edge((i + 1) / float(columns))
        for top, bottom, colour in column:
            y0, y1 = edge(top), edge(bottom)
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    on_rim = x in (x0, x1) or y in (y0, y1)
                    # Neighbours share their rim: draw a rim over an earlier fill, not the reverse.
                    if on_rim or grid[y][x] is None:
                        grid[y][x] = BLACK if on_rim else colour
    return grid


def icon_image(size, bits):
    grid = icon_indexes(size)
    colours = 16 if bits == 4 else 256 if bits == 8 else 0
    palette = b""
    if colours:
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA)
        palette += b"\0" * 4 * (colours - len(VGA))
    xor = b""
    mask = b""
    for row in reversed(grid):
        if bits == 4:
            nibbles = [0 if i is None else i for i in row]
            xor += padded_row(bytes((nibbles[x] << 4) | nibbles[x + 1] for x in range(0, size, 2)))
        elif bits == 8:
            xor += padded_row(bytes(0 if i is None else i for i in row))
        else:
            # Blue, green, red, alpha; transparent pixels are all zero.
            xor += b"".join(b"\0\0\0\0" if i is None else bytes(VGA[i][::-1]) + b"\xff"
                            for i in row)
        mask_bits = bytearray((size + 7) // 8)
        for x, i in enumerate(row):
            if i is None:
                mask_bits[x // 8] |= 0x80 >> (x % 8)
        mask += padded_row(bytes(mask_bits))
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(xor) + len(mask), 0, 0,
                       0, 0)
    return info + palette + xor + mask, colours


def write_icon():
    images = [(size, bits) for size in (48, 32, 16) for bits in (4, 8, 32)]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, bodies = b"", b""
    for size, bits in images:
        body, colours = icon_image(size, bits)
        entries += struct.pack("<BBBBHHII", size, size, colours if colours < 256 else 0, 0, 1, bits,
                               len(body), offset + len(bodies))
        bodies += body
    write_file(os.path.join(RES, "vellumap.ico"), directory + entries + bodies)


# --- Test JPEG pictures ----------------------------------------------------

# The tests expect these colours back (tests/imaging/picture_fixtures.h).
TOP = (220, 40, 30)
BOTTOM = (30, 60, 200)
GREY_TOP = (60, 60, 60)
GREY_BOTTOM = (200, 200, 200)


def halves(width, height, top=TOP, bottom=BOTTOM):
    """Rows of the top colour above rows of the bottom colour."""
    return [[top if y < height // 2 else bottom] * width for y in range(height)]


def noise(width, height):
    """Fixed pseudo-random pixels: the entropy-coded data outweighs the headers."""
    state = 12345
    rows = []
    for _ in range(height):
        row = []
        for _ in range(width):
            channels = []
            for _ in range(3):
                state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                channels.append(state >> 23)
            row.append(tuple(channels))
        rows.append(row)
    return rows


def ppm(pixels):
    height, width = len(pixels), len(pixels[0])
    return b"P6\n%d %d\n255\n" % (width, height) + b"".join(
        bytes(c) for row in pixels for c in row)


def encode_jpeg(pixels, *options):
    with tempfile.TemporaryDirectory() as tmp:
        source, target = os.path.join(tmp, "in.ppm"), os.path.join(tmp, "out.jpg")
        write_file(source, ppm(pixels))
        subprocess.run(["convert", source, "-strip", "-quality", "100", "-sampling-factor", "1x1"]
                       + list(options) + [target], check=True)
        with open(target, "rb") as f:
            return f.read()


def corrupted(data):
    """Sixteen 0xFF bytes over the middle of the stream, where its frame header is."""
    middle = len(data) // 2
    return data[:middle - 8] + b"\xff" * 16 + data[middle + 8:]


def write_test_pictures():
    pictures = {
        "halves_w3.jpg": encode_jpeg(halves(3, 4)),
        "halves_w4.jpg": encode_jpeg(halves(4, 4)),
        "halves_w5.jpg": encode_jpeg(halves(5, 4)),
        "grey.jpg": encode_jpeg(halves(4, 4, GREY_TOP, GREY_BOTTOM),
                                "-colorspace", "Gray", "-type", "Grayscale"),
        "cmyk.jpg": encode_jpeg(halves(4, 4), "-colorspace", "CMYK"),
        "noise.jpg": encode_jpeg(noise(32, 32)),
    }
    pictures["corrupt.jpg"] = corrupted(pictures["halves_w5.jpg"])
    pictures["truncated.jpg"] = pictures["noise.jpg"][:len(pictures["noise.jpg"]) // 2]
    for name, data in sorted(pictures.items()):
        write_file(os.path.join(PICTURES, name), data)


if __name__ == "__main__":
    write_toolbars()
    write_icon()
    write_test_pictures()
