"""Reads the screen that Xvfb keeps in its -fbdir file (an XWD image), and saves parts of it as PNG."""

import struct
import zlib

HEADER_WORDS = 25
COLOUR_ENTRY_SIZE = 12


class Frame:
    """One picture of the screen: width, height and rows of (red, green, blue) bytes."""

    def __init__(self, width, height, rgb_rows):
        self.width = width
        self.height = height
        self.rows = rgb_rows

    def pixel(self, x, y):
        row = self.rows[y]
        return row[3 * x], row[3 * x + 1], row[3 * x + 2]

    def crop(self, left, top, width, height):
        rows = [row[3 * left : 3 * (left + width)] for row in self.rows[top : top + height]]
        return Frame(width, height, rows)

    def save_png(self, path):
        raw = b"".join(b"\x00" + bytes(row) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)))
            out.write(chunk(b"IEND", b""))


def read_frame(path):
    """Reads a 24- or 32-bit TrueColor XWD file, as Xvfb writes it."""
    with open(path, "rb") as source:
        data = source.read()

    words = struct.unpack(">%dI" % HEADER_WORDS, data[: 4 * HEADER_WORDS])
    header_size, width, height = words[0], words[4], words[5]
    bits_per_pixel, bytes_per_line, colour_count = words[11], words[12], words[19]
    if bits_per_pixel != 32:
        raise ValueError("expected 32 bits a pixel, got %d" % bits_per_pixel)

    start = header_size + colour_count * COLOUR_ENTRY_SIZE
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line : start + y * bytes_per_line + 4 * width]
        rgb = bytearray(3 * width)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(rgb)
    return Frame(width, height, rows)
