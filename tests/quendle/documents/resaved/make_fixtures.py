#!/usr/bin/env python3
"""Makes the re-saved container fixtures beside this script. Run by hand
(the tests only read what it leaves); needs LibreOffice Writer
(libreoffice-writer-nogui) and AbiWord.

1. Builds pixveil (release preset) and makes small containers of small files
   with it: RTF and BMP, default and custom colours, RLE-compressed and not
   (/NC), and one whose enciphered data happens to end in a zero byte.
2. Re-saves each with `soffice --headless --convert-to rtf|odt|docx` and
   `abiword --to=rtf|odt|docx` (a BMP container goes to LibreOffice inside
   a flat ODT document, to AbiWord as it is).
3. Makes the pictures a re-save cannot give back from (scaled, resampled,
   recoloured, cropped, missing, damaged, interlaced) by editing the PNG in
   AbiWord's ODT of one container, and two RTF variants of LibreOffice's
   output: the metafile alone, and the PNG as a \\bin block.
4. Writes NOTES.txt: what each program did to the picture.
5. Copies a few of the results into fuzz/corpus/ as seeds.
"""
import base64
import io
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
PASSWORD = "resave-secret"

# ---- PNG, independent of the library's reader --------------------------------


def png_chunks(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    p, chunks = 8, []
    while p < len(data):
        length, kind = struct.unpack(">I4s", data[p:p + 8])
        chunks.append((kind, data[p + 8:p + 8 + length]))
        p += 12 + length
    return chunks


def png_read(data):
    """(width, height, depth, colour type, palette, rows of samples) of a
    non-interlaced PNG with one sample a pixel (grey or palette)."""
    chunks = png_chunks(data)
    width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert interlace == 0 and ctype in (0, 3)
    palette = b"".join(body for kind, body in chunks if kind == b"PLTE")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    row_bytes = (width * depth + 7) // 8
    rows, previous = [], bytearray(row_bytes)
    for y in range(height):
        line = raw[y * (row_bytes + 1):(y + 1) * (row_bytes + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for k in range(row_bytes):
            a = cur[k - 1] if k >= 1 else 0
            b = previous[k]
            c = previous[k - 1] if k >= 1 else 0
            if kind == 1:
                cur[k] = (cur[k] + a) & 255
            elif kind == 2:
                cur[k] = (cur[k] + b) & 255
            elif kind == 3:
                cur[k] = (cur[k] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                cur[k] = (cur[k] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        samples = [(cur[(x * depth) // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1) for x in range(width)]
        rows.append(samples)
        previous = cur
    return width, height, depth, ctype, palette, rows


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png_write(width, height, depth, ctype, palette, rows, interlace=0):
    raw = bytearray()
    for samples in rows:
        raw.append(0)
        line = bytearray((width * depth + 7) // 8)
        for x, s in enumerate(samples):
            line[(x * depth) // 8] |= s << (8 - depth - (x * depth) % 8)
        raw += line
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, ctype, 0, 0, interlace))
    if palette:
        out += png_chunk(b"PLTE", palette)
    return out + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b"")


# ---- the variants ------------------------------------------------------------


def scaled(png, factor):
    w, h, depth, ctype, palette, rows = png_read(png)
    big = [[r[x // factor] for x in range(w * factor)] for r in rows for _ in range(factor)]
    return png_write(w * factor, h * factor, depth, ctype, palette, big)


def resampled(png, numerator, denominator):
    """Bilinear resampling to 8-bit grey, as picture programs scale by default."""
    w, h, _, _, palette, rows = png_read(png)
    grey = [[(palette[3 * s] * 299 + palette[3 * s + 1] * 587 + palette[3 * s + 2] * 114) // 1000 for s in r]
            for r in rows]
    nw, nh = w * numerator // denominator, h * numerator // denominator
    out = []
    for y in range(nh):
        fy = max(0.0, (y + 0.5) * denominator / numerator - 0.5)
        y0 = min(int(fy), h - 1)
        y1, ty = min(y0 + 1, h - 1), fy - int(fy)
        line = []
        for x in range(nw):
            fx = max(0.0, (x + 0.5) * denominator / numerator - 0.5)
            x0 = min(int(fx), w - 1)
            x1, tx = min(x0 + 1, w - 1), fx - int(fx)
            top = grey[y0][x0] * (1 - tx) + grey[y0][x1] * tx
            bottom = grey[y1][x0] * (1 - tx) + grey[y1][x1] * tx
            line.append(int(round(top * (1 - ty) + bottom * ty)))
        out.append(line)
    return png_write(nw, nh, 8, 0, b"", out)


def recoloured(png):
    """The second colour drawn in two shades, one pixel in three."""
    w, h, _, _, palette, rows = png_read(png)
    shade = bytes(min(255, c + 40) for c in palette[3:6])
    out = [[2 if s == 1 and (x + y) % 3 == 0 else s for x, s in enumerate(r)] for y, r in enumerate(rows)]
    return png_write(w, h, 8, 3, palette[:6] + shade, out)


def cropped(png, right, top):
    w, h, depth, ctype, palette, rows = png_read(png)
    return png_write(w - right, h - top, depth, ctype, palette, [r[:w - right] for r in rows[top:]])


def damaged(png):
    p = png.index(b"IDAT") + 40
    return png[:p] + bytes([png[p] ^ 0x55]) + png[p + 1:]


def interlaced(png):
    w, h, depth, ctype, palette, rows = png_read(png)
    body = struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, 1)
    return png[:8] + png_chunk(b"IHDR", body) + png[8 + 25:]


def replace_member(package, name, data):
    """The package with member name holding data (or without it when None),
    every other member as it was, in its place."""
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(package)) as src, zipfile.ZipFile(out, "w") as dst:
        for info in src.infolist():
            if info.filename != name:
                dst.writestr(info, src.read(info))
            elif data is not None:
                dst.writestr(info, data)
    return out.getvalue()


def rtf_group(text, keyword):
    """The span of the group that opens with keyword."""
    start = text.index(keyword)
    depth, p = 0, start
    while True:
        if text[p:p + 1] == b"{":
            depth += 1
        elif text[p:p + 1] == b"}":
            depth -= 1
            if depth == 0:
                return start, p + 1
        p += 1


def metafile_only(rtf):
    start, end = rtf_group(rtf, b"{\\*\\shppict")
    return rtf[:start] + rtf[end:]


def binary_png(rtf):
    """The hexadecimal PNG as a \\bin block, the metafile fallback dropped."""
    start, end = rtf_group(rtf, b"{\\nonshppict")
    rtf = rtf[:start] + rtf[end:]
    p = rtf.index(b"\\pngblip") + len(b"\\pngblip")
    q = rtf.index(b"}", p)
    png = bytes.fromhex(re.sub(rb"\s", b"", rtf[p:q]).decode())
    return rtf[:p] + b"\\bin%d " % len(png) + png + rtf[q:]


def geometry(n):
    """The bitmap's width and height for n data bytes, as the stored format
    fixes them."""
    bits = 8 * n
    if bits >= 1024:
        w = max(int(bits ** 0.5 * 0.03125), 1)
        while 1024 * w * w <= bits:
            w += 1
        width = 32 * (w - 1)
    else:
        width = -(-bits // 32)
    height = bits // width + 1
    if width < 32:
        width, height = 32, max(1, -(-n // 4))
    return width, height


# ---- making and re-saving ----------------------------------------------------


def run(command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def container_bitmap(path):
    data = open(path, "rb").read()
    if data[:2] == b"BM":
        return data
    match = re.search(rb"\\bin(\d+) ", data)
    return data[match.end():match.end() + int(match.group(1))]


def flat_odt(bitmap):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
            ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
            ' xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"'
            ' xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"'
            ' office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">'
            '<office:body><office:text><text:p><draw:frame draw:name="Picture" text:anchor-type="as-char"'
            ' svg:width="3cm" svg:height="4cm"><draw:image><office:binary-data>'
            + base64.b64encode(bitmap).decode() +
            '</office:binary-data></draw:image></draw:frame></text:p></office:text></office:body></office:document>\n')


def describe_picture(path):
    """What the re-saved document holds where the container was, in words."""
    data = open(path, "rb").read()
    if data[:2] == b"PK":
        with zipfile.ZipFile(path) as z:
            names = [n for n in z.namelist() if n.startswith("Pictures/") or "media/" in n]
            parts = []
            for n in names:
                body = z.read(n)
                parts.append("%s: %s" % (n, describe_bytes(body)))
            return "; ".join(parts)
    parts = []
    for kind in (b"\\pngblip", b"\\wmetafile8", b"\\wbitmap0"):
        for m in re.finditer(re.escape(kind), data):
            parts.append(kind.decode().lstrip("\\") + " (" + ("\\bin" if data.find(b"\\bin", m.end(), m.end() + 12) >= 0
                                                               else "hex") + ")")
    return ", ".join(parts)


def describe_bytes(body):
    if body[:2] == b"BM":
        return "BMP, %d bytes" % len(body)
    if body[:8] == b"\x89PNG\r\n\x1a\n":
        w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", png_chunks(body)[0][1])
        return "PNG %dx%d, %d-bit, colour type %d%s" % (w, h, depth, ctype, ", interlaced" if interlace else "")
    return "%d bytes" % len(body)


def main():
    for tool in ("soffice", "abiword"):
        if not shutil.which(tool):
            sys.exit("make_fixtures: %s is missing (apt-get install libreoffice-writer-nogui abiword)" % tool)
    subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "-j2", "--target", "pixveil"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    pixveil = os.path.join(ROOT, "build", "release", "bin", "pixveil")
    work = tempfile.mkdtemp(prefix="resave-fixtures-")
    home = os.path.join(work, "home")  # LibreOffice's profile, kept out of the user's
    os.makedirs(home)
    env = dict(os.environ, HOME=home)

    rng = random.Random(24)
    text = "".join("line %d: %s\n" % (k, "=" * rng.randrange(3, 30)) for k in range(12)).encode()
    inputs = {
        "note.txt": (text, []),                                           # RLE-compressed
        "plain.txt": (text * 8, ["/NC"]),                                 # not compressed; 128 pixels wide
        "colours.bin": (bytes(rng.randrange(256) for _ in range(1000)), ["/F:1F3F7F", "/B:F0E0C0"]),
        "bitmap.txt": (text[:200], ["/BMP", "/F:FFFFFF", "/B:000000"]),  # white on black
    }
    # A compressed file whose enciphered data ends in a zero byte: its
    # re-saved picture leaves the length open, and only the stream settles it.
    for k in range(20000):
        candidate = text + bytes(rng.choice(b"abcdefgh ") for _ in range(rng.randrange(1, 300)))
        open(os.path.join(work, "tail.txt"), "wb").write(candidate)
        run([pixveil, "tail.txt", "/Y", "/Q", "/P:" + PASSWORD], cwd=work)
        bitmap = container_bitmap(os.path.join(work, "tail.txt.rtf"))
        length = struct.unpack("<I", bitmap[34:38])[0]
        # The shortest length the picture allows must be a wrong one.
        shorter_fits = geometry(length - 1) == geometry(length)
        if bitmap[62 + length - 1] == 0 and bitmap[62 + 18] == 1 and shorter_fits:
            inputs["tail.txt"] = (candidate, [])
            break
    else:
        sys.exit("make_fixtures: no enciphered data ending in a zero byte was found")
    for name, (content, switches) in inputs.items():
        open(os.path.join(work, name), "wb").write(content)
        run([pixveil, name, "/Y", "/Q", "/P:" + PASSWORD] + switches, cwd=work)

    outputs = {}  # fixture name -> (program, container)
    for name, (content, switches) in inputs.items():
        container = name + (".bmp" if "/BMP" in switches else ".rtf")
        stem = name.split(".")[0]
        shutil.copy(os.path.join(work, name), os.path.join(HERE, name))
        shutil.copy(os.path.join(work, container), os.path.join(HERE, container))
        source = container
        if container.endswith(".bmp"):
            source = stem + "-picture.fodt"
            open(os.path.join(work, source), "w").write(flat_odt(open(os.path.join(work, container), "rb").read()))
        formats = ("rtf",) if stem == "tail" else ("rtf", "odt", "docx")
        for fmt in formats:
            out_dir = os.path.join(work, "lo-" + fmt)
            run(["soffice", "--headless", "--convert-to", fmt, "--outdir", out_dir, source], cwd=work)
            made = os.path.join(out_dir, os.path.splitext(source)[0] + "." + fmt)
            fixture = "libreoffice-%s.%s" % (stem, fmt)
            shutil.copy(made, os.path.join(HERE, fixture))
            outputs[fixture] = ("LibreOffice %s" % fmt.upper(), container)
        if stem == "tail":
            continue
        for fmt in ("rtf", "odt", "docx"):
            fixture = "abiword-%s.%s" % (stem, fmt)
            run(["abiword", "--to=" + fmt, "-o", os.path.join(HERE, fixture), container], cwd=work)
            outputs[fixture] = ("AbiWord %s" % fmt.upper(), container)

    # Pictures that cannot give the bytes back, from AbiWord's ODT of note.txt.
    package = open(os.path.join(HERE, "abiword-note.odt"), "rb").read()
    with zipfile.ZipFile(io.BytesIO(package)) as z:
        member = next(n for n in z.namelist() if n.startswith("Pictures/"))
        png = z.read(member)
    open(os.path.join(HERE, "picture-note.png"), "wb").write(png)
    outputs["picture-note.png"] = ("the PNG from AbiWord's ODT, as a file", "note.txt.rtf")
    variants = {
        "scaled-note.odt": scaled(png, 2),
        "resampled-note.odt": resampled(png, 3, 2),
        "recoloured-note.odt": recoloured(png),
        "cropped-note.odt": cropped(png, 8, 5),
        "missing-note.odt": None,
        "damaged-note.odt": damaged(png),
        "interlaced-note.odt": interlaced(png),
    }
    for fixture, picture in variants.items():
        open(os.path.join(HERE, fixture), "wb").write(replace_member(package, member, picture))
        outputs[fixture] = ("edited: " + fixture.split("-")[0], "note.txt.rtf")
    # A container wide enough to hold its header in one row, cut at the
    # right and the top.
    package = open(os.path.join(HERE, "abiword-plain.odt"), "rb").read()
    with zipfile.ZipFile(io.BytesIO(package)) as z:
        member = next(n for n in z.namelist() if n.startswith("Pictures/"))
        png = z.read(member)
    open(os.path.join(HERE, "cropped-plain.odt"), "wb").write(replace_member(package, member, cropped(png, 16, 5)))
    outputs["cropped-plain.odt"] = ("edited: cropped", "plain.txt.rtf")
    lo_rtf = open(os.path.join(HERE, "libreoffice-note.rtf"), "rb").read()
    open(os.path.join(HERE, "metafile-note.rtf"), "wb").write(metafile_only(lo_rtf))
    open(os.path.join(HERE, "binary-note.rtf"), "wb").write(binary_png(lo_rtf))
    outputs["metafile-note.rtf"] = ("LibreOffice RTF without its PNG", "note.txt.rtf")
    outputs["binary-note.rtf"] = ("LibreOffice RTF, PNG as \\bin", "note.txt.rtf")

    with open(os.path.join(HERE, "NOTES.txt"), "w") as notes:
        notes.write("Made by make_fixtures.py with %s and %s.\n\n" % (
            subprocess.run(["soffice", "--version"], capture_output=True, text=True, env=env).stdout.strip(),
            "AbiWord " + subprocess.run(["abiword", "--version"], capture_output=True, text=True).stdout.strip()))
        for fixture in sorted(outputs):
            program, container = outputs[fixture]
            bitmap = container_bitmap(os.path.join(HERE, container))
            notes.write("%s  (%s of %s, bitmap %dx%d)\n    %s\n" % (
                fixture, program, container, struct.unpack("<i", bitmap[18:22])[0],
                struct.unpack("<i", bitmap[22:26])[0], describe_picture(os.path.join(HERE, fixture))))

    seeds = {
        "png": ["picture-note.png"],
        "zip": ["libreoffice-plain.docx", "abiword-note.odt"],
        "rtf": ["libreoffice-note.rtf", "abiword-colours.rtf", "note.txt.rtf"],
        "resaved": ["libreoffice-colours.odt", "binary-note.rtf", "bitmap.txt.bmp"],
    }
    for family, names in seeds.items():
        folder = os.path.join(ROOT, "fuzz", "corpus", family)
        os.makedirs(folder, exist_ok=True)
        for name in names:
            shutil.copy(os.path.join(HERE, name), os.path.join(folder, name))
    metafile = re.search(rb"\\wmetafile8\s*([0-9a-f\s]+)}", lo_rtf).group(1)
    wmf = bytes.fromhex(re.sub(rb"\s", b"", metafile).decode())
    for family, blob in (("wmf", wmf), ("dib", wmf[wmf.index(b"\x43\x0f") + 22:])):
        os.makedirs(os.path.join(ROOT, "fuzz", "corpus", family), exist_ok=True)
        open(os.path.join(ROOT, "fuzz", "corpus", family, "libreoffice-note"), "wb").write(blob)
    shutil.rmtree(work)
    print(open(os.path.join(HERE, "NOTES.txt")).read())


if __name__ == "__main__":
    main()
