#!/usr/bin/env python3
"""Wraps one PNG image in an icon file: png_to_ico.py IMAGE.png OUT.ico

Windows (since Vista) and Wine read PNG images inside icon files, so the skin's
drawn icon becomes bramble.exe's icon resource without a second drawing.
"""

import pathlib
import struct
import sys


def main():
    image_path, icon_path = map(pathlib.Path, sys.argv[1:3])
    png = image_path.read_bytes()
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        sys.exit(f"{image_path}: not a PNG image")
    width, height = struct.unpack(">II", png[16:24])
    if not (0 < width <= 256 and 0 < height <= 256):
        sys.exit(f"{image_path}: {width}x{height} does not fit an icon (256 at most)")
    header = struct.pack("<HHH", 0, 1, 1)  # reserved, type icon, one image
    # Width and height 256 are written as 0; 32 bits per pixel; the image
    # follows the 6-byte header and the one 16-byte entry.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    icon_path.write_bytes(header + entry + png)


if __name__ == "__main__":
    main()
