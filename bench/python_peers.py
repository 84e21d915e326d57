#!/usr/bin/env python3
"""python_peers.py -- the library's text, codec and listing exports beside what
a Python host would reach for instead, in one run.

Loads the built shared library through ctypes and times each export and its
CPython alternative on the same input at a small and a large size (texts of
", "-separated words, random bytes, Base64, hex and URL texts; directories of
files for ListFiles), best of several runs each. Prints MB/s (10^6 input bytes
per second; files per second for ListFiles), the ratio alternative time /
export time (above 1 the export is faster) and whether both gave the same
result. Exits with 1 when any result differs.

usage: python3 bench/python_peers.py [--library PATH] [--sizes 1,16]
                                     [--files 10000,100000] [--runs 5] [--only REGEX]

Build the library first: cmake --preset release && cmake --build --preset release -j2
"""

import argparse
import base64
import binascii
import csv
import ctypes
import fnmatch
import os
import random
import re
import shutil
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_LIBRARY = ROOT / "build" / "release" / "bin" / "libquendle.so.1"

VT_ARRAY_BSTR = 0x2008
URL_SAFE = b"$&+,/:;=?@-_.!*'()"
BASE64_FILTER_SET = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/-")
NOT_IN_FILTER_SET = bytes(b for b in range(256) if b not in BASE64_FILTER_SET)
ROT13 = bytes.maketrans(
    b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    b"NOPQRSTUVWXYZABCDEFGHIJKLMnopqrstuvwxyzabcdefghijklm",
)
WORD = re.compile(rb"[A-Za-z0-9]+(?:-[A-Za-z0-9]+)*")
# A marker whose letters the word texts never hold in that case ("q" never
# occurs at all), so each text holds it exactly where it is put.
MARKER = b"QUARTZ"
LONGEST_ENCODED = 13714620


# ---- the library ---------------------------------------------------------------------


class Variant(ctypes.Structure):
    _fields_ = [("vt", ctypes.c_uint16), ("reserved", ctypes.c_uint16 * 3), ("data", ctypes.c_void_p * 2)]


class SafeArray(ctypes.Structure):
    _fields_ = [
        ("cDims", ctypes.c_uint16),
        ("fFeatures", ctypes.c_uint16),
        ("cbElements", ctypes.c_uint32),
        ("cLocks", ctypes.c_uint32),
        ("pvData", ctypes.c_void_p),
        ("cElements", ctypes.c_uint32),
        ("lLbound", ctypes.c_int32),
    ]


class Library:
    """The exports this comparison calls, with their C prototypes."""

    def __init__(self, path):
        self.dll = ctypes.CDLL(str(path))
        text, ptr, i16, i32, u8 = ctypes.c_char_p, ctypes.c_void_p, ctypes.c_int16, ctypes.c_int32, ctypes.c_uint8
        variant = ctypes.POINTER(Variant)
        prototypes = {
            # name: (result, arguments)
            "SysAllocStringByteLen": (ptr, [text, ctypes.c_uint32]),
            "SysStringByteLen": (ctypes.c_uint32, [ptr]),
            "SysFreeString": (None, [ptr]),
            "VariantClear": (i32, [variant]),
            "WildcardMatch": (i16, [text, text, i16]),
            "InStrWildcard": (i32, [text, text]),
            "InStrIWildcard": (i32, [text, text]),
            "InStrI": (i32, [text, text]),
            "InStrRev": (i32, [text, text, i32, i16]),
            "InChr": (i32, [text, i16]),
            "InChrRev": (i32, [text, i16]),
            "InStrSet": (i32, [text, text]),
            "Replace": (ptr, [text, text, text]),
            "ReplaceChar": (ptr, [text, text, text]),
            "StripL": (ptr, [text, text]),
            "StripLStr": (ptr, [text, text]),
            "StripR": (ptr, [text, text]),
            "StripRStr": (ptr, [text, text]),
            "LowerStr": (ptr, [text]),
            "UpperStr": (ptr, [text]),
            "StrRev": (ptr, [text]),
            "ReverseWords": (ptr, [ptr]),
            "FillString": (ptr, [ptr, text]),
            "MidCharStr": (ptr, [text, text, i16]),
            "MidStrStr": (ptr, [text, text, i16]),
            "Filter": (variant, [variant, variant, text, i16, i16]),
            "Tokenise": (variant, [variant, text, text, i32, i16]),
            "StrSplit": (variant, [variant, text, text, i32, i16]),
            "CSVSplit": (variant, [variant, text, i32, u8]),
            "WordCount": (i32, [text]),
            "WordList": (variant, [variant, text, i16]),
            "StrToHex": (ptr, [ptr, i32, i16]),
            "StringToHex": (ptr, [text]),
            "HexToStr": (ptr, [text]),
            "URLEncode": (ptr, [text]),
            "URLDecode": (ptr, [text]),
            "EncodeString64": (ptr, [text, i32]),
            "DecodeString64": (ptr, [text, ctypes.POINTER(i32)]),
            "Base64Filter": (ptr, [ctypes.POINTER(ptr)]),
            "Rot13": (ptr, [ptr]),
            "ListFiles": (variant, [variant, text, text, i16, i32]),
        }
        for name, (result, arguments) in prototypes.items():
            function = getattr(self.dll, name)
            function.restype = result
            function.argtypes = arguments
            setattr(self, name, function)

    def new_string(self, data):
        return self.SysAllocStringByteLen(data, len(data))

    def take_string(self, handle):
        """A returned ByteString as bytes (None for the null handle), freed."""
        if not handle:
            return None
        data = ctypes.string_at(handle, self.SysStringByteLen(handle))
        self.SysFreeString(handle)
        return data

    def take_array(self, result):
        """A returned string array as a list of bytes (None for VT_EMPTY), cleared."""
        if result.vt != VT_ARRAY_BSTR:
            return None
        array = SafeArray.from_address(result.data[0])
        elements = (ctypes.c_void_p * array.cElements).from_address(array.pvData)
        strings = []
        for element in elements:
            if element:
                wide = ctypes.string_at(element, self.SysStringByteLen(element))
                strings.append(wide.decode("utf-16-le").encode("cp1252"))
            else:
                strings.append(b"")
        self.VariantClear(result)
        return strings


# ---- inputs ------------------------------------------------------------------------------


def word_text(size, seed=23):
    """", "-separated words of a to z without "q", one in eight capitalised,
    ending in a letter."""
    rng = random.Random(seed)
    letters = "abcdefghijklmnoprstuvwxyz"
    vocabulary = ["".join(rng.choice(letters) for _ in range(rng.randint(1, 10))) for _ in range(5000)]
    vocabulary += [w.capitalize() for w in vocabulary[:700]]
    pieces, total = [], 0
    while total < size:
        word = rng.choice(vocabulary)
        pieces.append(word)
        total += len(word) + 2
    text = ", ".join(pieces).encode()[:size]
    return text.rstrip(b", ").ljust(size, b"x")


def random_bytes(size, seed, lowest=0):
    rng = random.Random(seed)
    data = bytearray(rng.randbytes(size))
    if lowest:
        data = data.translate(bytes(max(b, lowest) for b in range(256)))
    return bytes(data)


def url_text(size, seed=29):
    """Letters, digits and spaces with some punctuation and high bytes, no "~"
    (which Python's quote keeps and URLEncode escapes) and no zero byte."""
    rng = random.Random(seed)
    pool = b"abcdefghijklmnopqrstuvwxyz0123456789     " * 3 + b"%#&=?/.,-_<>\"" + bytes(range(0xA0, 0xC0))
    return bytes(rng.choice(pool) for _ in range(size))


def line_broken(text, width=76):
    return b"\r\n".join(text[i : i + width] for i in range(0, len(text), width))


def make_files(folder, count):
    """count empty files, every second one a .txt, and a subfolder named like them."""
    folder.mkdir(parents=True)
    for i in range(count):
        (folder / ("file%06d.%s" % (i, "txt" if i % 2 == 0 else "dat"))).touch()
    (folder / "folder.txt").mkdir()


# ---- timing ------------------------------------------------------------------------------


def best_of(runs, call, release, prepare=None):
    """The shortest of runs calls and the last call's result; every earlier
    result is released after the clock has stopped. With prepare, each call
    takes what prepare made for it before the clock started."""
    best, kept = float("inf"), None
    for _ in range(runs):
        made = prepare() if prepare else None
        start = time.perf_counter()
        value = call(made) if prepare else call()
        took = time.perf_counter() - start
        best = min(best, took)
        if kept is not None:
            release(kept)
        kept = value
    return best, kept


class Row:
    """One comparison: the export's call, the alternative's, and how each
    answer becomes the value they are held against."""

    def __init__(self, family, export, alternative, units, call, alt, ours=None, theirs=None, release=None,
                 prepare=None, unit="MB/s"):
        self.family, self.export, self.alternative, self.units = family, export, alternative, units
        self.call, self.alt, self.prepare, self.unit = call, alt, prepare, unit
        self.ours = ours or (lambda value: value)
        self.theirs = theirs or (lambda value: value)
        self.release = release or (lambda value: None)


def print_header():
    print(
        "%-8s %-36s %-36s %7s %9s %9s %-7s %6s  %s"
        % ("family", "export", "alternative", "size", "export", "alt.", "unit", "ratio", "same")
    )


def run_row(row, size_label, runs):
    export_time, export_value = best_of(runs, row.call, row.release, row.prepare)
    alt_time, alt_value = best_of(runs, row.alt, lambda value: None)
    same = row.ours(export_value) == row.theirs(alt_value)
    scale = 1e-6 if row.unit == "MB/s" else 1.0
    print(
        "%-8s %-36s %-36s %7s %9.0f %9.0f %-7s %6.2f  %s"
        % (
            row.family,
            row.export,
            row.alternative,
            size_label,
            row.units / export_time * scale,
            row.units / alt_time * scale,
            row.unit,
            alt_time / export_time,
            "yes" if same else "NO",
        ),
        flush=True,
    )
    return same


# ---- the rows ------------------------------------------------------------------------


def text_rows(lib, size):
    words = word_text(size)
    starts = MARKER + words[len(MARKER) :]
    ends = words[: size - len(MARKER)] + MARKER
    spaced_left = b" \t" * (size // 4) + words[: size - size // 2]
    spaced_right = words[: size - size // 2] + b" \t" * (size // 4)
    n = len(words)
    position = lambda found: found + 1  # noqa: E731 -- 0-based to 1-based, -1 to 0
    string = lib.take_string
    array = lib.take_array
    free = lib.SysFreeString
    clear = lambda v: lib.VariantClear(ctypes.byref(v))  # noqa: E731

    def variant_call(function, *arguments):
        def call():
            result = Variant()
            function(ctypes.byref(result), *arguments)
            return result

        return call

    def fresh_buffer(data):
        # For the exports that rewrite the caller's text: each run gets its
        # own copy, made before the clock starts.
        return lambda: ctypes.create_string_buffer(data, len(data) + 1)

    rows = [
        Row("search", "InStrWildcard (no ?, match at end)", "bytes.find", n,
            lambda: lib.InStrWildcard(ends, MARKER), lambda: ends.find(MARKER), theirs=position),
        Row("search", "InStrI (match at end)", "bytes.lower().find", n,
            lambda: lib.InStrI(ends, b"quartz"), lambda: ends.lower().find(b"quartz"), theirs=position),
        Row("search", "InStrIWildcard (no ?, match at end)", "bytes.lower().find", n,
            lambda: lib.InStrIWildcard(ends, b"quartz"), lambda: ends.lower().find(b"quartz"), theirs=position),
        Row("search", "InStrRev (only match at start)", "bytes.rfind", n,
            lambda: lib.InStrRev(starts, MARKER, -1, 0), lambda: starts.rfind(MARKER), theirs=position),
        Row("search", "InStrRev compare 1 (match at start)", "bytes.lower().rfind", n,
            lambda: lib.InStrRev(starts, b"quartz", -1, 1), lambda: starts.lower().rfind(b"quartz"),
            theirs=position),
        Row("search", "InChr (byte at end)", "bytes.find", n,
            lambda: lib.InChr(ends, ord("Q")), lambda: ends.find(b"Q"), theirs=position),
        Row("search", "InChrRev (byte at start)", "bytes.rfind", n,
            lambda: lib.InChrRev(starts, ord("Q")), lambda: starts.rfind(b"Q"), theirs=position),
        Row("search", "InStrSet (set byte at end)", "re.search [Q#]", n,
            lambda: lib.InStrSet(ends, b"Q#"), (lambda pattern: lambda: pattern.search(ends).start())(
                re.compile(rb"[Q#]")), theirs=position),
        Row("search", "WildcardMatch *zq* (no match)", "b'zq' in text", n,
            lambda: lib.WildcardMatch(words, b"*zq*", 0), lambda: b"zq" in words, ours=bool),
        Row("search", "WildcardMatch *zq* ignoring case", "b'zq' in text.lower()", n,
            lambda: lib.WildcardMatch(words, b"*ZQ*", 1), lambda: b"zq" in words.lower(), ours=bool),
        Row("search", "WildcardMatch *, QUARTZ (matches)", "fnmatch.fnmatchcase", n,
            lambda: lib.WildcardMatch(ends, b"*, QUARTZ", 0), lambda: fnmatch.fnmatchcase(ends, b"*, QUARTZ"),
            ours=bool),
        Row("edit", "Replace ', ' -> '; '", "bytes.replace", n,
            lambda: lib.Replace(words, b", ", b"; "), lambda: words.replace(b", ", b"; "), string, release=free),
        Row("edit", "Replace ', ' -> ','", "bytes.replace", n,
            lambda: lib.Replace(words, b", ", b","), lambda: words.replace(b", ", b","), string, release=free),
        Row("edit", "Replace 'e' -> '<e>'", "bytes.replace", n,
            lambda: lib.Replace(words, b"e", b"<e>"), lambda: words.replace(b"e", b"<e>"), string, release=free),
        Row("edit", "ReplaceChar ',' -> ';'", "bytes.replace", n,
            lambda: lib.ReplaceChar(words, b",", b";"), lambda: words.replace(b",", b";"), string, release=free),
        Row("edit", "StripL ' '", "bytes.lstrip", n,
            lambda: lib.StripL(spaced_left, b" "), lambda: spaced_left.lstrip(b" "), string, release=free),
        Row("edit", "StripLStr ' \\t'", "bytes.lstrip", n,
            lambda: lib.StripLStr(spaced_left, b" \t"), lambda: spaced_left.lstrip(b" \t"), string, release=free),
        Row("edit", "StripR '\\t'", "bytes.rstrip", n,
            lambda: lib.StripR(spaced_right, b"\t"), lambda: spaced_right.rstrip(b"\t"), string, release=free),
        Row("edit", "StripRStr ' \\t'", "bytes.rstrip", n,
            lambda: lib.StripRStr(spaced_right, b" \t"), lambda: spaced_right.rstrip(b" \t"), string,
            release=free),
        Row("edit", "LowerStr", "bytes.lower", n, lambda: lib.LowerStr(words), lambda: words.lower(), string,
            release=free),
        Row("edit", "UpperStr", "bytes.upper", n, lambda: lib.UpperStr(words), lambda: words.upper(), string,
            release=free),
        Row("edit", "StrRev", "text[::-1]", n, lambda: lib.StrRev(words), lambda: words[::-1], string,
            release=free),
    ]
    rows += [
        Row("edit", "ReverseWords (in place)", "join of split words[::-1]", n, lib.ReverseWords,
            lambda: b" ".join(w[::-1] for w in words.split(b" ")), string, release=free,
            prepare=fresh_buffer(words)),
        Row("edit", "FillString '*' (in place)", "b'*' * len(text)", n,
            lambda buffer: (lib.FillString(buffer, b"*"), buffer)[1], lambda: b"*" * n,
            lambda buffer: buffer.raw[:n], prepare=fresh_buffer(words)),
        Row("edit", "MidCharStr 'Q' from start", "text[text.find(b'Q'):]", n,
            lambda: lib.MidCharStr(ends, b"Q", 0), lambda: ends[ends.find(b"Q"):], string, release=free),
        Row("edit", "MidStrStr from end (match at start)", "text[text.rfind(m):]", n,
            lambda: lib.MidStrStr(starts, MARKER, 1), lambda: starts[starts.rfind(MARKER):], string,
            release=free),
    ]
    pieces = words.split(b", ")
    source = Variant()
    lib.StrSplit(ctypes.byref(source), words, b", ", 0, 0)
    rows.append(Row("edit", "Filter 'an' (array of words)", "[w for w in words if b'an' in w]", n,
                    variant_call(lib.Filter, ctypes.byref(source), b"an", -1, 0),
                    lambda: [w for w in pieces if b"an" in w], array, release=clear))
    csv_text = words.decode()
    separator = re.compile(re.escape(b", "), re.IGNORECASE)
    rows += [
        Row("split", "StrSplit ', '", "bytes.split", n,
            variant_call(lib.StrSplit, words, b", ", 0, 0), lambda: words.split(b", "), array, release=clear),
        Row("split", "StrSplit ', ' ignoring case", "re.split, IGNORECASE", n,
            variant_call(lib.StrSplit, words, b", ", 0, 1), lambda: separator.split(words), array, release=clear),
        Row("split", "Tokenise ', '", "bytes.split", n,
            variant_call(lib.Tokenise, words, b", ", 0, 0), lambda: words.split(b", "), array, release=clear),
        Row("split", "CSVSplit ','", "csv.reader, skipinitialspace", n,
            variant_call(lib.CSVSplit, words, 0, ord(",")),
            lambda: next(csv.reader([csv_text], skipinitialspace=True)), array,
            theirs=lambda fields: [f.encode() for f in fields], release=clear),
        Row("split", "WordCount", "len(bytes.split())", n,
            lambda: lib.WordCount(words), lambda: len(words.split())),
        Row("split", "WordList", "re.findall (the same word rule)", n,
            variant_call(lib.WordList, words, 0), lambda: WORD.findall(words), array, release=clear),
    ]
    return rows, [source]


def codec_rows(lib, size):
    data = random_bytes(size, 31)
    no_zero = random_bytes(size, 37, lowest=1)
    # The encoder takes at most 13714620 bytes; a larger size encodes that much.
    to_encode = no_zero[:LONGEST_ENCODED]
    data_string = lib.new_string(data)
    upper_hex = binascii.hexlify(data).upper()
    upper_hex_text = upper_hex.decode()
    encoded = base64.b64encode(no_zero)
    encoded_lines = line_broken(encoded)
    plain = url_text(size)
    quoted = urllib.parse.quote(plain, safe=URL_SAFE).replace("%20", "+").encode()
    n = size
    string = lib.take_string
    free = lib.SysFreeString
    length = ctypes.c_int32()

    def upper(value):
        return value.upper()

    rows = [
        Row("hex", "StrToHex (length given)", "binascii.hexlify", n,
            lambda: lib.StrToHex(data_string, n, 0), lambda: binascii.hexlify(data), string, upper, free),
        Row("hex", "StrToHex (length 0: from prefix)", "bytes.hex", n,
            lambda: lib.StrToHex(data_string, 0, 0), lambda: data.hex(), string,
            lambda text: text.upper().encode(), free),
        Row("hex", "StringToHex", "bytes.hex", n,
            lambda: lib.StringToHex(no_zero), lambda: no_zero.hex(), string,
            lambda text: text.upper().encode(), free),
        Row("hex", "HexToStr", "bytes.fromhex", 2 * n,
            lambda: lib.HexToStr(upper_hex), lambda: bytes.fromhex(upper_hex_text), string, release=free),
        Row("hex", "HexToStr", "binascii.unhexlify", 2 * n,
            lambda: lib.HexToStr(upper_hex), lambda: binascii.unhexlify(upper_hex), string, release=free),
        Row("base64", "EncodeString64", "base64.b64encode", len(to_encode),
            lambda: lib.EncodeString64(to_encode, 0), lambda: base64.b64encode(to_encode), string, release=free),
        Row("base64", "EncodeString64 lines of 76", "base64.encodebytes", len(to_encode),
            lambda: lib.EncodeString64(to_encode, 76), lambda: base64.encodebytes(to_encode), string,
            lambda text: text.rstrip(b"\n").replace(b"\n", b"\r\n"), free),
        Row("base64", "DecodeString64", "base64.b64decode", len(encoded),
            lambda: lib.DecodeString64(encoded, ctypes.byref(length)), lambda: base64.b64decode(encoded), string,
            release=free),
        Row("base64", "DecodeString64 (lines of 76)", "base64.b64decode", len(encoded_lines),
            lambda: lib.DecodeString64(encoded_lines, ctypes.byref(length)),
            lambda: base64.b64decode(encoded_lines), string, release=free),
    ]

    # Base64Filter replaces the caller's string, so each run gets a fresh one,
    # made before the clock starts; the string it leaves there goes with the
    # run's result.
    def filter_run(reference):
        return lib.Base64Filter(ctypes.byref(reference)), reference

    def release_filter_run(run):
        free(run[0])
        free(run[1].value)

    rows.append(Row("base64", "Base64Filter (lines of 76)", "bytes.translate(None, delete)", len(encoded_lines),
                    filter_run, lambda: encoded_lines.translate(None, NOT_IN_FILTER_SET),
                    lambda run: (string(run[0]), string(run[1].value))[0], release=release_filter_run,
                    prepare=lambda: ctypes.c_void_p(lib.new_string(encoded_lines))))
    rows += [
        Row("url", "URLEncode", "urllib.parse.quote", n,
            lambda: lib.URLEncode(plain), lambda: urllib.parse.quote_from_bytes(plain, safe=URL_SAFE), string,
            lambda text: text.encode(), free),
        Row("url", "URLDecode", "urllib.parse.unquote_to_bytes", len(quoted),
            lambda: lib.URLDecode(quoted), lambda: urllib.parse.unquote_to_bytes(quoted.replace(b"+", b" ")),
            string, release=free),
        Row("rot13", "Rot13 (in place)", "bytes.translate", n,
            lambda buffer: (lib.Rot13(buffer), buffer)[1], lambda: plain.translate(ROT13),
            lambda buffer: buffer.raw[:n], prepare=lambda: ctypes.create_string_buffer(plain, n + 1)),
    ]
    return rows, [data_string]


def listing_rows(lib, folder, count):
    pattern_path = str(folder / "*.txt").encode()
    folder_path = str(folder).encode()
    array = lib.take_array
    clear = lambda v: lib.VariantClear(ctypes.byref(v))  # noqa: E731

    def listing(path, patterns):
        def call():
            result = Variant()
            lib.ListFiles(ctypes.byref(result), path, patterns, 0, 0)
            return result

        return call

    def scandir(match):
        return lambda: [e.name for e in os.scandir(folder) if e.is_file() and match(e.name)]

    as_set = lambda names: sorted(names or [])  # noqa: E731 -- the system's order differs from scandir's
    encoded_set = lambda names: sorted(n.encode() for n in names)  # noqa: E731
    return [
        Row("files", "ListFiles dir, '*.txt'", "os.scandir + fnmatch.fnmatch", count,
            listing(folder_path, b"*.txt"), scandir(lambda name: fnmatch.fnmatch(name, "*.txt")),
            lambda v: as_set(array(v)), encoded_set, clear, unit="files/s"),
        Row("files", "ListFiles dir/*.txt", "os.scandir + fnmatch of lower()", count,
            listing(pattern_path, None), scandir(lambda name: fnmatch.fnmatch(name.lower(), "*.txt")),
            lambda v: as_set(array(v)), encoded_set, clear, unit="files/s"),
        Row("files", "ListFiles dir (every file)", "os.scandir + is_file", count,
            listing(folder_path, None), scandir(lambda name: True),
            lambda v: as_set(array(v)), encoded_set, clear, unit="files/s"),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--library", default=str(DEFAULT_LIBRARY))
    parser.add_argument("--sizes", default="1,16", help="text sizes in MiB, comma-separated")
    parser.add_argument("--files", default="10000,100000", help="directory sizes for ListFiles")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", default="", help="regular expression: rows whose export or family match")
    options = parser.parse_args()
    if not Path(options.library).exists():
        sys.exit("no library at %s: build the release preset first" % options.library)
    lib = Library(options.library)
    wanted = re.compile(options.only) if options.only else None

    def chosen(row):
        return not wanted or wanted.search(row.export) or wanted.search(row.family)

    all_same = True
    print_header()
    for mib in (int(s) for s in options.sizes.split(",")):
        size = mib << 20
        rows, sources = text_rows(lib, size)
        codecs, strings = codec_rows(lib, size)
        for row in rows + codecs:
            if chosen(row):
                all_same &= run_row(row, "%dMiB" % mib, options.runs)
        for source in sources:
            lib.VariantClear(ctypes.byref(source))
        for handle in strings:
            lib.SysFreeString(handle)

    scratch = Path(tempfile.mkdtemp(prefix="quendle-peers-"))
    try:
        for count in (int(s) for s in options.files.split(",")):
            folder = scratch / str(count)
            rows = [row for row in listing_rows(lib, folder, count) if chosen(row)]
            if not rows:
                continue
            make_files(folder, count)
            for row in rows:
                all_same &= run_row(row, "%d" % count, options.runs)
    finally:
        shutil.rmtree(scratch)
    return 0 if all_same else 1


if __name__ == "__main__":
    sys.exit(main())
