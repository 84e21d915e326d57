#!/usr/bin/env python3
"""Which re-saved fixtures lose their container's exact data length.

A word processor that turns the bitmap into a PNG or a metafile keeps its
pixels, rows padded with zero bytes, but not the data length the bitmap's
header recorded. That length comes back on its own when the payload is an
RLE stream (the stream states its length) or when the data fills the
largest length the picture's size allows; otherwise it has to be guessed.
A package that keeps the bitmap itself keeps the length.

Read from NOTES.txt (what each program stored) and from the original
containers beside this script (the data length in the bitmap header, the
compression byte of the container header, which is not enciphered), with
the bitmap geometry of StringToBMP written out here. Prints the
document/original/guessed rows of the tool's test of re-saved documents
(tests/pixveil/pixveil_test.cpp, ResavedDocumentsDecryptToTheFilesTheyHold).
"""
import math
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MARKER = b".D9Yc3Batg19q"
BMP_HEADERS = 62


def geometry(n):
    """Width and height of the bitmap StringToBMP makes for n data bytes."""
    bits = 8 * n
    if bits >= 1024:
        w = max(math.floor(math.sqrt(bits) * 0.03125), 1)
        while 1024 * w * w <= bits:
            w += 1
        width = 32 * (w - 1)
    else:
        width = math.ceil(bits / 32)
    height = bits // width + 1
    if width < 32:
        width, height = 32, max(math.ceil(n / 4), 1)
    return width, height


def container_bitmap(path):
    data = open(path, "rb").read()
    if data[:2] == b"BM":
        return data
    # An RTF container holds its bitmap as one \bin block.
    match = re.search(rb"\\bin(\d+) ?", data)
    start = match.end()
    return data[start:start + int(match.group(1))]


def length_guessed(original, kept_as_bmp):
    bitmap = container_bitmap(os.path.join(HERE, original))
    length = struct.unpack_from("<I", bitmap, 34)[0]
    compression = bitmap[bitmap.index(MARKER) + 18]
    shape = geometry(length)
    longest = max(n for n in range(length, length + shape[0] * shape[1] // 8 + 1) if geometry(n) == shape)
    return not kept_as_bmp and compression != 1 and length < longest


def documents():
    """(document, original container, its picture kept as a BMP) from NOTES.txt."""
    lines = open(os.path.join(HERE, "NOTES.txt"), encoding="utf-8").read().splitlines()
    for i, line in enumerate(lines):
        match = re.match(r"(\S+)\s+\((.*) of (\S+), bitmap", line)
        if not match or match.group(2).startswith("edited"):
            continue
        stored = lines[i + 1] if i + 1 < len(lines) else ""
        yield match.group(1), match.group(3), ": BMP" in stored


def main():
    for document, container, kept in documents():
        original = container.rsplit(".", 1)[0]
        guessed = "true" if length_guessed(container, kept) else "false"
        print('{"%s", "%s", %s},' % (document, original, guessed))


if __name__ == "__main__":
    main()
