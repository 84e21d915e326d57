#!/usr/bin/env python3
"""Writes reader_cases.inc: sound pictures and packages made here with
Python's zlib, zipfile and struct, with what the readers must find in them,
for the tests to read and to break in chosen places.

- PNG: every colour type and bit depth, each row with the next filter, the
  image data in one or in three chunks; two colours (or three) a picture.
- BMP and DIB: 1, 4, 8, 16 (masks), 24 and 32 bits a pixel, bottom-up and
  top-down, with the 40-byte and the 124-byte header.
- A metafile with a META_STRETCHDIB record, and one with META_DIBBITBLT.
- A ZIP package with a stored and a deflated member, and a comment.
- The data lengths a container's bitmap of a given size can hold, from the
  stored format's geometry.

Expected pixels are given as the container bits the reading keeps: bit 1
where a pixel's colour differs from the first pixel read, rows bottom-up.
usage: gen_reader_cases.py > reader_cases.inc (included by reader_cases.h)
"""
import io
import os
import struct
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "resaved"))
from make_fixtures import geometry  # noqa: E402  the stored format's bitmap size

WIDTH, HEIGHT = 32, 6  # a container's size (4 bytes a row), so the bits are kept


def pattern(x, y, colours=2):
    return ((x * 7 + y * 3) // 5 + (x ^ y)) % colours


def first_read_bits(colour_rows_bottom_up, first):
    """The reading's bits: rows bottom-up, 1 where a pixel's colour differs
    from the first pixel read."""
    out = bytearray()
    for row in colour_rows_bottom_up:
        for x in range(0, len(row), 8):
            byte = 0
            for k in range(8):
                byte = byte << 1 | (row[x + k] != first)
            out.append(byte)
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_rows(rows, bpp):
    out, prev = bytearray(), bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = y % 5
        out.append(kind)
        for k, x in enumerate(row):
            a = row[k - bpp] if k >= bpp else 0
            b = prev[k]
            c = prev[k - bpp] if k >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            out.append((x - pred) & 255)
        prev = row
    return bytes(out)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(colour_type, depth, sample_rows, palette=b"", split=1):
    samples = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    rows = []
    for srow in sample_rows:
        if depth < 8:
            line = bytearray((len(srow) * depth + 7) // 8)
            for k, s in enumerate(srow):
                line[(k * depth) // 8] |= s << (8 - depth - (k * depth) % 8)
        elif depth == 8:
            line = bytearray(srow)
        else:
            line = bytearray(b"".join(struct.pack(">H", s) for s in srow))
        rows.append(bytes(line))
    bpp = max(1, samples * depth // 8)
    data = zlib.compress(filter_rows(rows, bpp), 9)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, depth, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    step = -(-len(data) // split)
    for k in range(0, len(data), step):
        out += chunk(b"IDAT", data[k:k + step])
    return out + chunk(b"IEND", b"")


def png_cases():
    cases = []
    two = [[pattern(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]  # top-down
    # PNG rows run top-down: the first pixel read is the top row's left.
    bits = first_read_bits(two[::-1], two[0][0])
    for depth in (1, 2, 4, 8):
        most = (1 << depth) - 1
        palette = bytes([10, 20, 30, 200, 190, 180]) + bytes(3 * ((1 << depth) - 2))
        cases.append(("palette %d-bit" % depth, png(3, depth, two, palette[:3 * min(256, 1 << depth)]), 2, bits))
        grey = [[most if v else 0 for v in row] for row in two]
        cases.append(("grey %d-bit" % depth, png(0, depth, grey), 2, bits))
    cases.append(("grey 16-bit", png(0, 16, [[0x1234 if v else 0xFEDC for v in row] for row in two]), 2, bits))
    for depth in (8, 16):
        top = (1 << depth) - 1
        rgb = [sum(([top, 5, 7] if v else [1, 2, top] for v in row), []) for row in two]
        cases.append(("rgb %d-bit" % depth, png(2, depth, rgb, split=3), 2, bits))
        ga = [sum(([top // 2, top] if v else [top, top] for v in row), []) for row in two]
        cases.append(("grey+alpha %d-bit" % depth, png(4, depth, ga), 2, bits))
        rgba = [sum(([9, 8, 7, top] if v else [9, 8, 7, 0] for v in row), []) for row in two]
        cases.append(("rgba %d-bit" % depth, png(6, depth, rgba), 2, bits))
    three = [[pattern(x, y, 3) for x in range(WIDTH)] for y in range(HEIGHT)]
    cases.append(("palette 3 colours", png(3, 8, three, bytes(range(9))), 3, b""))
    return cases


def bmp(bits_per_pixel, colour_rows_bottom_up, palette, top_down=False, header=40, masks=None):
    """A BMP file: colour_rows hold palette indices (<= 8 bits) or
    (r, g, b) triples."""
    width = len(colour_rows_bottom_up[0])
    stride = (width * bits_per_pixel + 31) // 32 * 4
    rows = colour_rows_bottom_up[::-1] if top_down else colour_rows_bottom_up
    pixels = bytearray()
    for row in rows:
        line = bytearray(stride)
        for x, v in enumerate(row):
            if bits_per_pixel <= 8:
                line[(x * bits_per_pixel) // 8] |= v << (8 - bits_per_pixel - (x * bits_per_pixel) % 8)
            elif bits_per_pixel == 16:
                r, g, b = v
                struct.pack_into("<H", line, 2 * x, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
            elif bits_per_pixel == 24:
                line[3 * x:3 * x + 3] = bytes([v[2], v[1], v[0]])
            else:
                struct.pack_into("<I", line, 4 * x, v[2] | v[1] << 8 | v[0] << 16)
        pixels += line
    compression = 3 if masks else 0
    info = struct.pack("<IiiHHIIiiII", header, width, -len(rows) if top_down else len(rows), 1, bits_per_pixel,
                       compression, len(pixels), 0, 0, len(palette) // 4, 0)
    if header > 40:
        info += struct.pack("<III", *(masks or (0, 0, 0))) + bytes(header - 52)
    elif masks:
        info += struct.pack("<III", *masks)
    offset = 14 + len(info) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + bytes(pixels)


def bmp_cases():
    two = [[pattern(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]  # bottom-up
    bits = first_read_bits(two, two[0][0])
    bits_top_down = first_read_bits(two, two[-1][0])  # the first row stored is the top one
    palette = bytes([30, 20, 10, 0, 180, 190, 200, 0])
    colours = {0: (10, 20, 30), 1: (200, 190, 180)}
    rgb = [[colours[v] for v in row] for row in two]
    return [
        ("1-bit", bmp(1, two, palette), bits),
        ("1-bit top-down", bmp(1, two, palette, top_down=True), bits_top_down),
        ("4-bit", bmp(4, two, palette + bytes(8)), bits),
        ("8-bit, 124-byte header", bmp(8, two, palette, header=124), bits),
        ("16-bit masks", bmp(16, rgb, b"", masks=(0xF800, 0x07E0, 0x001F)), bits),
        ("24-bit", bmp(24, rgb, b""), bits),
        ("32-bit top-down", bmp(32, rgb, b"", top_down=True), bits_top_down),
    ]


def metafile(function, dib, before):
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 0, 0, 0, 0)
    body = before + dib
    if len(body) % 2:
        body += b"\0"
    record = struct.pack("<IH", (6 + len(body)) // 2, function) + body
    return header + record + struct.pack("<IH", 3, 0)


def metafile_cases():
    dib = bmp_cases()[0][1][14:]
    stretch = struct.pack("<IHhhhhhhhh", 0xCC0020, 0, HEIGHT, WIDTH, 0, 0, HEIGHT, WIDTH, 0, 0)
    blt = struct.pack("<Ihhhhhh", 0xCC0020, 0, 0, HEIGHT, WIDTH, 0, 0)
    return [("META_STRETCHDIB", metafile(0x0F43, dib, stretch), 28),
            ("META_DIBBITBLT", metafile(0x0940, dib, blt), 22)]


def zip_case():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), b"application/vnd.oasis.opendocument.text")
        picture = zipfile.ZipInfo("Pictures/picture.bmp", date_time=(2024, 1, 2, 3, 4, 6))
        z.writestr(picture, bytes(range(256)) * 4, compress_type=zipfile.ZIP_DEFLATED)
        z.comment = b"a comment after the directory"
    return out.getvalue()


def ranges():
    found = {}
    for n in range(1, 300000):
        found.setdefault(geometry(n), [n, n])[1] = n
    wanted = [(32, 1), (32, 25), (32, 32), (32, 33), (32, 48), (64, 126), (96, 128), (128, 150), (544, 590),
              (544, 577)]
    return [(w, h, *found.get((w, h), (0, 0))) for w, h in wanted] + [(64, 60, 0, 0), (33, 40, 0, 0), (96, 96, 0, 0)]


def c_bytes(data):
    return "std::string(\"" + "".join("\\x%02x" % b for b in data) + "\", %d)" % len(data)


def main():
    print("// Generated by gen_reader_cases.py; do not edit.")
    print("// PNG pictures: name, file, colours, container bits (empty: not checked).")
    print("inline const PictureCase kPngCases[] = {")
    for name, data, colours, bits in png_cases():
        print('    {"%s", %s, %d, %s},' % (name, c_bytes(data), colours, c_bytes(bits)))
    print("};")
    print("// BMP files: name, file, container bits.")
    print("inline const PictureCase kBmpCases[] = {")
    for name, data, bits in bmp_cases():
        print('    {"%s", %s, 2, %s},' % (name, c_bytes(data), c_bytes(bits)))
    print("};")
    print("// Metafiles: name, file, where the DIB of their one bitmap record starts.")
    print("inline const MetafileCase kMetafileCases[] = {")
    for name, data, offset in metafile_cases():
        print('    {"%s", %s, 18 + %d},' % (name, c_bytes(data), offset))
    print("};")
    print("// A package: mimetype stored, Pictures/picture.bmp deflated (bytes 0..255 four times), a comment.")
    print("inline const std::string kPackage = %s;" % c_bytes(zip_case()))
    print("// Container sizes: width, height, least and most data length (0, 0: none).")
    print("inline const RangeCase kRangeCases[] = {")
    for case in ranges():
        print("    {%d, %d, %d, %d}," % case)
    print("};")


if __name__ == "__main__":
    main()
