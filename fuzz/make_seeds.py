#!/usr/bin/env python3
"""Writes the small seed corpus in corpus/rle and corpus/bmp: a few streams
and images in the stored layouts, well-formed and damaged."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def stream(encoded, count=None):
    return b"RZ\x01\x00" + struct.pack("<I", len(encoded) if count is None else count) + encoded


def image(data, width, height, offset=62, recorded=None):
    size = len(data) if recorded is None else recorded
    header = struct.pack("<2sIHHI", b"BM", len(data) + 62, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, size, 0, 0, 0, 0)
    palette = bytes([0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0])
    pixels = data + bytes(height * width // 8 - len(data))
    return header + info + palette + pixels


SEEDS = {
    "rle": {
        "pair_count": stream(bytes([0x41, 0x41, 0x01, 0x42])),
        "long_run": stream(bytes([0x41, 0x41, 0xFF, 0x41, 0x41, 0x29])),
        "ff_literal": stream(bytes([0x41, 0x41, 0x00, 0xFF, 0x43])),
        "ff_after_full": stream(bytes([0x41, 0x41, 0xFF, 0xFF, 0x05, 0x42])),
        "pair_at_end": stream(bytes([0x43, 0x41, 0x41])),
        "count_too_big": stream(bytes([0x41, 0x41, 0x05]), 9),
        "text": b"The quick brown fox jumps over the lazy dog.\n",
    },
    "bmp": {
        "five_bytes": image(b"hello", 32, 2),
        "thousand": image(bytes(range(256)) * 3 + bytes(232), 64, 126),
        "low_offset": image(b"abcd", 32, 1, offset=55),
        "size_past_end": image(b"abcd", 32, 1, recorded=200),
        "wrapping_offset": image(b"abcd", 32, 1, offset=0xFFFFFFF0, recorded=0x2E),
        "headers_only": image(b"", 32, 1)[:54],
    },
    "expr": {
        "arithmetic": b"2+3*4-10/4 mod 3",
        "words": b"5 AND not 3 or true xor 1 shl 2 shr 1 eq -1 ne 0 lt 9 gt 1 le 2 ge 0",
        "literals": b"&hFF + &b1010 - &rXIV * 0x10 + &r-mcm",
        "brackets": b"((1/3)*3) + (2 pow (1+1)) - (2.567 round 2)",
        "signs": b"5--3*-+2-~4+-1E+3",
        "unbalanced": b"((1) + 2",
        "infinity": b"(1E+200*1E+200) + 1.#INF",
    },
}


def main():
    for family, seeds in SEEDS.items():
        folder = os.path.join(HERE, "corpus", family)
        os.makedirs(folder, exist_ok=True)
        for name, blob in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(blob)


if __name__ == "__main__":
    main()
