#!/usr/bin/env python3
"""Turns the screen of an Xvfb started with -fbdir (an XWD image, 24 bits in 32) into a PNG file.

usage: xwd_to_png.py Xvfb_screen0 picture.png"""

import struct
import sys
import zlib


def convert(source, target):
    with open(source, "rb") as file:
        data = file.read()
    header_size, = struct.unpack(">I", data[:4])
    fields = struct.unpack(">25I", data[:100])
    width, height, bits_per_pixel, bytes_per_line, colour_count = fields[4], fields[5], fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        sys.exit(f"{source}: {bits_per_pixel} bits to a pixel are not read here")

    start = header_size + 12 * colour_count
    rows = bytearray()
    for y in range(height):
        line = data[start + y * bytes_per_line : start + y * bytes_per_line + 4 * width]
        pixels = bytearray(3 * width)
        pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]
        rows += b"\0" + pixels

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(target, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        file.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    convert(sys.argv[1], sys.argv[2])
