#!/usr/bin/env python3
"""Wraps a PNG picture into a Windows icon file with one entry.

  png_to_ico.py PICTURE.png ICON.ico

Windows Vista and later read PNG-compressed icon entries; the system scales
the one picture to the sizes it needs.
"""
import struct
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        picture = f.read()
    if picture[:8] != b"\x89PNG\r\n\x1a\n" or picture[12:16] != b"IHDR":
        sys.exit("png_to_ico: %s is not a PNG picture" % sys.argv[1])
    width, height = struct.unpack(">II", picture[16:24])
    if not (0 < width <= 256 and 0 < height <= 256):
        sys.exit("png_to_ico: an icon picture is at most 256 x 256, not %d x %d" % (width, height))
    # 0 in the one-byte sizes means 256.
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(picture),
                        len(header) + 16)
    with open(sys.argv[2], "wb") as f:
        f.write(header + entry + picture)


if __name__ == "__main__":
    main()
