#!/usr/bin/env python3
"""Writes jpeg_cases.inc: small pictures, byte for byte, with what
JPEGHeader must answer for each.

Every picture is encoded by ImageMagick's `convert`; the expected width and
height are what ImageMagick's `identify` reads back from the finished file,
except for the files this script patches on purpose (noted per case). The
frame header's offset is found by walking the segments here, for the
truncation cases the test builds from these files.

Run from anywhere: python3 tests/quendle/files/gen_jpeg_fixtures.py
"""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = tempfile.mkdtemp()

# libjpeg refuses widths above 65500 and Debian's ImageMagick policy caps
# widths at 16K pixels; a private policy lifts the cap for the wide picture.
POLICY_DIR = tempfile.mkdtemp()
with open(os.path.join(POLICY_DIR, "policy.xml"), "w") as f:
    f.write('<policymap>\n'
            '  <policy domain="resource" name="width" value="100KP"/>\n'
            '  <policy domain="resource" name="height" value="100KP"/>\n'
            '</policymap>\n')
ENV = dict(os.environ, MAGICK_CONFIGURE_PATH=POLICY_DIR)


def convert(args, name):
    path = os.path.join(OUT, name)
    subprocess.run(["convert", *args, path], check=True, env=ENV)
    with open(path, "rb") as f:
        return f.read()


def identify(data, fmt="jpg"):
    out = subprocess.run(["identify", "-format", "%w %h", f"{fmt}:-"], input=data,
                         check=True, env=ENV, capture_output=True).stdout.split()
    return int(out[0]), int(out[1])


def segments(data):
    """(offset, marker, length) of each segment from offset 2 up to the scan."""
    pos = 2
    while pos + 4 <= len(data):
        assert data[pos] == 0xFF, pos
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        yield pos, marker, length
        if marker == 0xDA:
            return
        pos += 2 + length


def frame_offset(data):
    return next(pos for pos, marker, _ in segments(data) if 0xC0 <= marker <= 0xC3)


def exif_segment(thumbnail):
    """APP1 "Exif" segment as cameras write it: a little-endian TIFF block
    whose second directory points at a JPEG thumbnail."""
    entries0 = [(0x010F, 2, 5, b"Quen\0")]            # Make, ASCII
    ifd0_at = 8
    ifd1_at = ifd0_at + 2 + 12 * len(entries0) + 4
    make_at = ifd1_at + 2 + 12 * 2 + 4
    thumb_at = make_at + 6
    tiff = bytearray(b"II*\0" + struct.pack("<I", ifd0_at))
    tiff += struct.pack("<H", 1)
    tiff += struct.pack("<HHII", 0x010F, 2, 5, make_at)
    tiff += struct.pack("<I", ifd1_at)
    tiff += struct.pack("<H", 2)
    tiff += struct.pack("<HHII", 0x0201, 4, 1, thumb_at)          # JPEGInterchangeFormat
    tiff += struct.pack("<HHII", 0x0202, 4, 1, len(thumbnail))    # ...Length
    tiff += struct.pack("<I", 0)
    tiff += b"Quen\0\0"
    tiff += thumbnail
    body = b"Exif\0\0" + bytes(tiff)
    return b"\xFF\xE1" + struct.pack(">H", len(body) + 2) + body


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
    return data


def main():
    cases = []  # (file, result, width, height, frame offset, what)

    def jpeg(name, args, what):
        data = convert(args, name)
        w, h = identify(data)
        cases.append((name, -1, w, h, frame_offset(data), what))
        return data

    jpeg("rgb_1x1.jpg", ["-size", "1x1", "xc:red"], "baseline, 1 x 1")
    jpeg("rgb_37x23.jpg", ["-size", "37x23", "gradient:red-blue"], "baseline colour")
    jpeg("progressive_48x32.jpg", ["-size", "48x32", "gradient:red-blue", "-interlace", "JPEG"],
         "progressive (SOF2)")
    grey = jpeg("grey_17x9.jpg", ["-size", "17x9", "gradient:", "-colorspace", "Gray"],
                "greyscale: frame header at an odd offset")
    assert frame_offset(grey) % 2 == 1, "the greyscale frame header should sit at an odd offset"
    jpeg("grey_65500x1.jpg", ["-size", "65500x1", "xc:gray50", "-colorspace", "Gray"],
         "the widest picture the encoder writes")

    # Wider than any encoder writes: the greyscale header with 65535 patched
    # into its width field. Only the header is read, so the scan data may stay.
    wide = bytearray(grey)
    at = frame_offset(grey)
    wide[at + 7:at + 9] = struct.pack(">H", 65535)
    write("grey_65535x9_patched.jpg", bytes(wide))
    cases.append(("grey_65535x9_patched.jpg", -1, 65535, 9, at, "width field patched to 65535"))

    # A camera's layout: the Exif segment first (no JFIF), holding an 8 x 8
    # thumbnail whose own frame header must not be taken for the picture's.
    thumb = convert(["-size", "8x8", "xc:blue", "-strip"], "thumbnail.tmp.jpg")
    os.remove(os.path.join(OUT, "thumbnail.tmp.jpg"))
    picture = convert(["-size", "40x30", "gradient:green-yellow", "-strip"], "exif_40x30.jpg")
    first = next(segments(picture))
    assert first[1] == 0xE0
    exif_only = picture[:2] + exif_segment(thumb) + picture[2 + 2 + first[2]:]
    write("exif_40x30.jpg", exif_only)
    assert identify(exif_only) == (40, 30)
    cases.append(("exif_40x30.jpg", -1, 40, 30, frame_offset(exif_only),
                  "Exif first, with a JPEG thumbnail inside"))

    # ImageMagick's own order when a picture carries Exif: JFIF, then Exif.
    after_jfif = 2 + 2 + first[2]
    both = picture[:after_jfif] + exif_segment(thumb) + picture[after_jfif:]
    write("jfif_exif_40x30.jpg", both)
    assert identify(both) == (40, 30)
    cases.append(("jfif_exif_40x30.jpg", -1, 40, 30, frame_offset(both), "JFIF, then Exif"))

    # Pictures of other formats are no JPEG whatever their size.
    for name in ("picture.png", "picture.bmp", "picture.gif"):
        data = convert(["-size", "5x4", "xc:red"], name)
        cases.append((name, 0, 0, 0, 0, "not a JPEG"))

    with open(os.path.join(HERE, "jpeg_cases.inc"), "w") as f:
        f.write("// Generated by gen_jpeg_fixtures.py: pictures made by ImageMagick and what\n")
        f.write("// JPEGHeader answers for them. Do not edit.\n")
        for name, result, w, h, offset, what in cases:
            with open(os.path.join(OUT, name), "rb") as picture:
                data = picture.read()
            f.write(f'{{"{name}", {result}, {w}, {h}, {len(data)}, {offset},  // {what}\n')
            for at in range(0, len(data), 32):
                f.write('  "' + "".join(f"\\x{b:02X}" for b in data[at:at + 32]) + '"\n')
            f.write("},\n")


if __name__ == "__main__":
    main()
