#!/usr/bin/env python3
"""Writes variant_dump_cases.inc: what PrintR writes to the console, byte for
byte, and what it returns, for variants built by the test's DumpBuilder.

The expected text comes from a small model of the dumper written here from
its description (scalar lines, array headers, the string-array walks, the
element dump with its variant and typed walks), with these sound behaviours
where the description would misread data:
  - a type word with bits above the low 6 other than the array and
    by-reference flags (VT_CLSID 72, the vector flag) is an unhandled type,
    shown as the type word without those flags; its data is never read;
  - in a typed Currency array every value is shown in whole units truncated
    toward zero, negative values and zero included;
  - a zero Byte scalar shows a blank for its character, so the numbers after
    it still appear;
  - a by-reference value whose pointer is null shows as (Null);
  - elements of arrays with more than one dimension are fetched in storage
    order (the first dimension varies fastest), one index per dimension.
Variant arrays hold no null strings here: copying a variant turns a null
string into an empty one on Windows but not in the Linux services.
Numbers: %f and %.4f are Python's own correctly rounded '%.*f'. Dates are
the "r" format, "D, d M Y H:i:s O", with the time zone pinned to UTC.
"""
import datetime
import math
import struct
import sys

VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR = 0, 1, 2, 3, 4, 5, 6, 7, 8
VT_ERROR, VT_BOOL, VT_VARIANT, VT_DECIMAL, VT_UI1, VT_CLSID = 10, 11, 12, 14, 17, 72
VT_VECTOR, VT_ARRAY, VT_BYREF = 0x1000, 0x2000, 0x4000
FADF_BSTR, FADF_VARIANT = 0x0100, 0x0800
LINE_END = b"\r\n"
LINE_CAP = 256
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def ansi(text):
    return text.split("\0")[0].encode("cp1252")


# ---- values, as the test builds them -------------------------------------------


class Value:
    """A variant: type word and value (int, float, str, None or a nested
    array), or a raw data word that must never be read."""

    def __init__(self, vt, value=None, raw=None):
        self.vt, self.value, self.raw = vt, value, raw

    def cpp(self):
        if self.raw is not None:
            return "b.Raw(0x%04x, 0x%x)" % (self.vt, self.raw)
        base = self.vt & ~VT_BYREF
        if self.vt & VT_BYREF:
            return "b.Ref(%s)" % Value(base, self.value).cpp()
        if base & VT_ARRAY:
            return "b.HoldArray(0x%04x, %s)" % (base, self.value.cpp() if self.value else "nullptr")
        if base == VT_BSTR:
            return "b.Text(%s)" % wide_literal(self.value)
        if isinstance(self.value, float):
            return "b.Real(%d, %s)" % (base, self.value.hex())
        whole = self.value or 0
        return "b.Whole(%d, %s)" % (base, "INT64_MIN" if whole == -2 ** 63 else str(whole))


def V(vt, value=None):
    return Value(vt, value)


def Ref(v):
    return Value(v.vt | VT_BYREF, v.value)


class Array:
    """An array: element kind ('typed', 'strings', 'variants'), element type,
    bounds (lower bound, count) from dimension 1, values in storage order."""

    def __init__(self, kind, vt, bounds, values, locked=False, disguise=0):
        self.kind, self.vt, self.bounds, self.values = kind, vt, bounds, values
        self.locked, self.disguise = locked, disguise

    def features(self):
        return self.disguise or {"typed": 0, "strings": FADF_BSTR, "variants": FADF_VARIANT}[self.kind]

    def cpp(self):
        bounds = "{%s}" % ", ".join("{%d, %d}" % b for b in self.bounds)
        if self.kind == "typed":
            values = "{%s}" % ", ".join(float(v).hex() for v in self.values)
            made = "b.Typed(%d, %s, %s)" % (self.vt, bounds, values)
        elif self.kind == "strings":
            made = "b.Strings(%s, {%s})" % (bounds, ", ".join(wide_literal(v) for v in self.values))
        else:
            made = "b.Variants(%s, {%s})" % (bounds, ", ".join(v.cpp() for v in self.values))
        if self.locked:
            made = "b.LockedToTheLimit(%s)" % made
        if self.disguise:
            made = "b.Disguised(%s, 0x%04x)" % (made, self.disguise)
        return made


def wide_literal(text):
    if text is None:
        return "nullptr"
    return 'u"%s"' % "".join(c if (c.isascii() and c.isalnum()) or c in " ,.-" else "\\x%04x" % ord(c) for c in text)


# ---- the model -------------------------------------------------------------------


def hexa(value, digits):
    return "%0*x" % (digits, value)


def fixed(value, decimals):
    return "%.*f" % (decimals, value)


def date_text(serial):
    whole = math.trunc(serial)
    if not 25569 <= whole <= 49710:
        return None
    seconds = math.ceil((serial - whole) * 86400)
    moment = datetime.datetime(1970, 1, 1) + datetime.timedelta(days=whole - 25569, seconds=seconds)
    return "%s, %02d %s %04d %02d:%02d:%02d +0000" % (
        DAYS[moment.weekday()], moment.day, MONTHS[moment.month - 1], moment.year,
        moment.hour, moment.minute, moment.second)


def date_value(serial):
    text = date_text(serial)
    if text is None:
        return "Date => %s\t(Invalid Unix date)" % fixed(serial, 6)
    return "Date => " + text


HANDLED = (VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_BOOL, VT_UI1)


def base_type(vt):
    kind = vt & ~(VT_BYREF | VT_ARRAY)
    return kind if kind <= 0x3F else None


def shown_type(vt):
    return vt & ~(VT_BYREF | VT_ARRAY)


def element_type(vt):
    """An element that holds an array has no value the walks can show."""
    return None if vt & VT_ARRAY else base_type(vt)


class Console:
    def __init__(self):
        self.out = b""

    def write(self, text):
        self.out += text if isinstance(text, bytes) else text.encode("cp1252")

    def line(self, text):
        data = text if isinstance(text, bytes) else text.encode("cp1252")
        self.out += data[:LINE_CAP].split(b"\0")[0] + LINE_END


def scalar(con, v):
    con.write("Variant->")
    kind = base_type(v.vt)
    if kind is None:
        con.line("Unhandled Variant data type 0x" + hexa(shown_type(v.vt), 2))
        return 0
    if kind == VT_EMPTY:
        con.line("(Empty)")
        return 0
    if kind == VT_NULL:
        con.line("(Null)")
        return 0
    if v.raw == 0 and v.vt & VT_BYREF:  # a reference without a target
        con.line("String BSTR => (Null)" if kind == VT_BSTR else "(Null)")
        return 0
    assert v.raw is None or kind not in HANDLED, "a raw data word would be read"
    x = v.value
    if kind == VT_BSTR:
        if x is None:
            con.line("String BSTR => (Null)")
            return 0
        text = ansi(x)
        con.write("String BSTR => ")
        con.write(b'"' + text + b'"' + LINE_END)
        return len(text)
    if kind == VT_BOOL:
        con.line("Boolean => " + ("True" if x == -1 else "False"))
        return 2
    if kind == VT_UI1:
        shown = bytes([x]) if x else b" "
        con.line(b"Byte => " + shown + (" (%d,0x%x)" % (x, x)).encode())
        return 1
    if kind == VT_I2:
        con.line("Integer => %d" % x)
        return 2
    if kind == VT_I4:
        con.line("Long => %d" % x)
        return 4
    if kind == VT_R4:
        con.line("Float => " + fixed(f32(x), 6))
        return 4
    if kind == VT_R8:
        con.line("Double => " + fixed(x, 6))
        return 8
    if kind == VT_CY:
        con.line("Currency => %d" % x)
        return 8
    if kind == VT_DATE:
        con.line(date_value(x))
        return 8
    con.line("Unhandled Variant data type 0x" + hexa(kind, 2))
    return 0


def variant_element_line(i, e):
    index = "\t[%d] " % i
    kind = element_type(e.vt)
    assert e.raw is None or kind is None, "a raw data word would be read"
    if kind == VT_EMPTY:
        return index + "Empty   [0x%s]" % hexa(e.vt, 4)
    if kind == VT_NULL:
        return index + "Null    [0x%s]" % hexa(e.vt, 4)
    x = e.value
    if kind == VT_BOOL:
        return index + "Boolean => " + ("True" if x else "False")
    if kind == VT_UI1:
        return index + "Byte => %d (0x%02x)" % (x, x)
    if kind == VT_I2:
        return index + "Integer => %d" % x
    if kind == VT_I4:
        return index + "Long => %d" % x
    if kind == VT_R4:
        return index + "Single => " + fixed(f32(x), 4)
    if kind == VT_R8:
        return index + "Double => " + fixed(x, 4)
    if kind == VT_CY:
        return index + "Currency => %d" % x
    if kind == VT_DATE:
        return index + date_value(x)
    if kind == VT_BSTR:
        if x is None:
            return None
        byref = "ByRef" if e.vt & VT_BYREF else "ByVal"
        return index.encode() + ("(%s) [0x%s] => \"" % (byref, hexa(e.vt, 4))).encode() + ansi(x) + b'"'
    shown = shown_type(e.vt) if kind is None else kind
    return index + "Unhandled Variant Type => ?? (0x%s, flags=%s)" % (hexa(shown, 2), hexa(e.vt, 4))


TYPED_SIZES = {VT_UI1: 1, VT_BOOL: 2, VT_I2: 2, VT_I4: 4, VT_R4: 4, VT_R8: 8, VT_CY: 8, VT_DATE: 8}
# Element sizes of the arrays the test builds.
ELEMENT_SIZES = {**TYPED_SIZES, VT_ERROR: 4}


def typed_element_line(i, kind, x):
    index = "\t[%d] " % i
    if kind == VT_BOOL:
        return index + "Boolean => " + ("True" if x else "False")
    if kind == VT_UI1:
        return index + "Byte => %d" % x
    if kind == VT_I2:
        return index + "Integer => %d" % x
    if kind == VT_I4:
        return index + "Long => %d" % x
    if kind == VT_R4:
        return index + "Single => " + fixed(f32(x), 4)
    if kind == VT_R8:
        return index + "Double => " + fixed(x, 4)
    if kind == VT_CY:
        return index + "Currency => %d" % int(x / 10000)  # truncated toward zero
    if kind == VT_DATE:
        return index + date_value(x)
    return index + "Unhandled Array Type => ?? (0x%s, flags=0000)" % hexa(kind, 2)


def array_header(kind, vt, count):
    names = {VT_BOOL: "Boolean", VT_UI1: "Byte", VT_I2: "Integer", VT_I4: "Long", VT_R4: "Single",
             VT_R8: "Double", VT_CY: "Currency", VT_DATE: "Date"}
    if kind in names:
        return "%s(%d)" % (names[kind], count)
    if kind == VT_VARIANT:
        return "Variant(%d) [0%s]" % (count, hexa(vt, 4))
    shown = shown_type(vt) if kind is None else kind
    return "Array(%d) (Unhandled type 0x%s)" % (count, hexa(shown, 2))


def array_dump(con, v, verbose):
    con.write("Array of Variant->")
    a = v.value
    if a is None:
        con.line("(Empty)")
        return 0
    lower = a.bounds[0][0]
    count = a.bounds[-1][1]  # the first stored bound pair is the last dimension's
    total = 1
    for _, n in a.bounds:
        total *= n
    if count < 1 or total == 0:
        return 0
    kind = base_type(v.vt)
    features = a.features()
    if kind == VT_BSTR:
        if features & FADF_VARIANT:
            con.line("Variant(%d)->String\n(" % count)
            lines = 0
            for k in range(count):
                e = a.values[k]
                head = "\t[%d] (%s) [0x%s] => " % (lower + k, "ByRef" if e.vt & VT_BYREF else "ByVal", hexa(e.vt, 4))
                if element_type(e.vt) == VT_BSTR and e.value is not None:
                    con.line(head.encode() + b'"' + ansi(e.value) + b'"')
                    lines += 1
                elif verbose:
                    con.line(head + "(Null)")
                    lines += 1
            con.line(")\n")
            return lines
        if features & FADF_BSTR:
            con.line("String(%d)\n(" % count)
            lines = 0
            for k in range(count):
                text = a.values[k]
                if text is not None:
                    con.line(("\t[%d] => \"" % (lower + k)).encode() + ansi(text) + b'"')
                    lines += 1
                elif verbose:
                    con.line("\t[%d] (ByVal) => \"(Null)\"" % (lower + k))
                    lines += 1
            con.line(")\n")
            return lines
        return count
    con.line(array_header(kind, v.vt, count))
    if a.locked:
        con.line("PrintR Error: Can't lock array (cLocks=ffff)")
        return count
    con.line("(")
    for k in range(count):
        i = lower + k
        if features & FADF_VARIANT:
            line = variant_element_line(i, a.values[k])
            if line:
                con.line(line)
        else:
            shown = kind if kind is not None else shown_type(v.vt)
            readable = kind in TYPED_SIZES and TYPED_SIZES[kind] <= ELEMENT_SIZES[a.vt]
            if readable:
                con.line(typed_element_line(i, kind, a.values[k]))
            else:
                con.line("\t[%d] Unhandled Array Type => ?? (0x%s, flags=0000)" % (i, hexa(shown, 2)))
    con.line(")")
    return count


def print_r(v, verbose):
    con = Console()
    if v is None:
        return 0, con.out
    con.write("ByRef:" if v.vt & VT_BYREF else "ByVal:")
    if verbose:
        con.write(" VT_0x%s: " % hexa(v.vt, 4))
    if v.vt & VT_ARRAY:
        return array_dump(con, v, verbose), con.out
    return scalar(con, v), con.out


# ---- the cases -------------------------------------------------------------------

LONG_TEXT = "x" * 300


def typed(vt, bounds, values, **kw):
    return Array("typed", vt, bounds, values, **kw)


def arr(vt, array, byref=False):
    return Value(VT_ARRAY | vt | (VT_BYREF if byref else 0), array)


SCALARS = [
    ("Empty", V(VT_EMPTY)),
    ("Null", V(VT_NULL)),
    ("Integer", V(VT_I2, -1234)),
    ("Long", V(VT_I4, 42)),
    ("Long minimum", V(VT_I4, -2147483648)),
    ("Single", V(VT_R4, 1.1)),
    ("Double", V(VT_R8, -2.5e-7)),
    ("Double large", V(VT_R8, 1e20)),
    ("Currency", V(VT_CY, 15000)),
    ("Currency negative", V(VT_CY, -9223372036854775808)),
    ("Date noon", V(VT_DATE, 40544.5)),
    ("Date first valid day", V(VT_DATE, 25569.0)),
    ("Date last valid day", V(VT_DATE, 49710.75)),
    ("Date fraction rounds up to the next day", V(VT_DATE, 40544.99999999)),
    ("Date before 1970", V(VT_DATE, 25568.9)),
    ("Date after the range", V(VT_DATE, 49711.0)),
    ("Date negative", V(VT_DATE, -1.5)),
    ("String", V(VT_BSTR, "abc")),
    ("String with accents", V(VT_BSTR, "caf\u00e9 \u20ac")),
    ("String long, written whole", V(VT_BSTR, LONG_TEXT)),
    ("String empty", V(VT_BSTR, "")),
    ("String null", V(VT_BSTR, None)),
    ("Boolean true", V(VT_BOOL, -1)),
    ("Boolean 1 is not true", V(VT_BOOL, 1)),
    ("Boolean false", V(VT_BOOL, 0)),
    ("Byte", V(VT_UI1, 65)),
    ("Byte zero", V(VT_UI1, 0)),
    ("Byte high", V(VT_UI1, 200)),
    ("Error is unhandled", V(VT_ERROR, 5)),
]

CASES = []
for name, value in SCALARS:
    CASES.append((name + " by value", value, 0))
    CASES.append((name + " by reference", Ref(value), 0))

CASES += [
    ("Long verbose", V(VT_I4, 42), 1),
    ("Empty by reference verbose", Ref(V(VT_EMPTY)), 1),
    ("CLSID is not read as a string", Value(VT_CLSID, raw=0x1234), 0),
    ("CLSID by reference is not read", Value(VT_CLSID | VT_BYREF, raw=0x1234), 1),
    ("Vector of strings is not read", Value(VT_VECTOR | VT_BSTR, raw=0x1234), 0),
    ("Reserved high bit is not read", Value(0x8000 | VT_I4, raw=0x1234), 0),
    ("Variant by reference is unhandled", Value(VT_VARIANT | VT_BYREF, raw=0x1234), 0),
    ("By-reference Long without a target", Value(VT_I4 | VT_BYREF, raw=0), 0),
    ("By-reference String without a target", Value(VT_BSTR | VT_BYREF, raw=0), 0),
    # arrays of numbers
    ("Long array", arr(VT_I4, typed(VT_I4, [(0, 2)], [5, 6])), 0),
    ("Long array by reference", arr(VT_I4, typed(VT_I4, [(0, 2)], [5, 6]), byref=True), 0),
    ("Integer array from -2", arr(VT_I2, typed(VT_I2, [(-2, 3)], [-32768, 0, 32767])), 0),
    ("Byte array from 1", arr(VT_UI1, typed(VT_UI1, [(1, 3)], [0, 65, 255])), 0),
    ("Boolean array", arr(VT_BOOL, typed(VT_BOOL, [(0, 3)], [-1, 0, 1])), 0),
    ("Single array", arr(VT_R4, typed(VT_R4, [(5, 2)], [1.1, -0.00005])), 0),
    ("Double array", arr(VT_R8, typed(VT_R8, [(0, 4)], [1.5, -2.25, 0.00005, 1e20])), 0),
    ("Currency array", arr(VT_CY, typed(VT_CY, [(0, 6)], [15000, 123456, 0, -15000, -123456, -5000])), 0),
    ("Date array", arr(VT_DATE, typed(VT_DATE, [(1, 3)], [40544.5, 25568.9, 49710.0])), 0),
    ("Error array is unhandled", arr(VT_ERROR, typed(VT_ERROR, [(0, 2)], [1, 2])), 1),
    ("Long array of two dimensions", arr(VT_I4, typed(VT_I4, [(1, 2), (-1, 3)], [11, 21, 12, 22, 13, 23])), 0),
    ("Double array of two dimensions, short last", arr(VT_R8, typed(VT_R8, [(3, 4), (0, 2)],
                                                                       [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0])), 0),
    ("Long array whose elements are too small", arr(VT_I4, typed(VT_I2, [(0, 2)], [1, 2])), 0),
    ("Long array locked to the limit", arr(VT_I4, typed(VT_I4, [(0, 2)], [5, 6], locked=True)), 0),
    # empty arrays
    ("Array pointer null", Value(VT_ARRAY | VT_I4, None), 0),
    ("Array pointer null by reference", Value(VT_ARRAY | VT_I4 | VT_BYREF, None), 0),
    ("Array with no elements", arr(VT_I4, typed(VT_I4, [(0, 0)], [])), 0),
    ("Array of two dimensions, one empty", arr(VT_I4, typed(VT_I4, [(0, 0), (0, 3)], [])), 0),
    ("String array with no elements", arr(VT_BSTR, Array("strings", VT_BSTR, [(1, 0)], [])), 0),
    # string arrays
    ("String array from 1", arr(VT_BSTR, Array("strings", VT_BSTR, [(1, 3)], ["a", "b", "c"])), 0),
    ("String array with nulls", arr(VT_BSTR, Array("strings", VT_BSTR, [(0, 3)], ["a", None, "c"])), 0),
    ("String array with nulls verbose", arr(VT_BSTR, Array("strings", VT_BSTR, [(0, 3)], ["a", None, "c"])), 1),
    ("String array line cut", arr(VT_BSTR, Array("strings", VT_BSTR, [(0, 2)], [LONG_TEXT, "\u00e9t\u00e9"])), 0),
    ("String array by reference", arr(VT_BSTR, Array("strings", VT_BSTR, [(-1, 2)], ["", "z"]), byref=True), 0),
    ("String array of two dimensions",
     arr(VT_BSTR, Array("strings", VT_BSTR, [(1, 2), (1, 2)], ["a", "b", "c", "d"])), 0),
    ("String-typed array of neither strings nor variants",
     arr(VT_BSTR, typed(VT_I4, [(0, 2)], [1, 2])), 0),
    ("CLSID array is not read as strings",
     arr(VT_CLSID, typed(VT_R8, [(0, 2)], [1.0, 2.0], disguise=FADF_BSTR)), 0),
    # variant arrays (nested variants)
    ("Variant array of every type", arr(VT_VARIANT, Array("variants", VT_VARIANT, [(0, 16)], [
        V(VT_EMPTY), V(VT_NULL), V(VT_BOOL, 1), V(VT_BOOL, 0), V(VT_UI1, 200), V(VT_I2, -5),
        V(VT_I4, 123456), V(VT_R4, 1.5), V(VT_R8, -0.00005), V(VT_CY, 15000), V(VT_DATE, 40544.5),
        V(VT_DATE, 100.0), V(VT_BSTR, "hi"), V(VT_BSTR, ""), V(VT_ERROR, 7),
        V(VT_BSTR, LONG_TEXT)])), 0),
    ("Variant array verbose", arr(VT_VARIANT, Array("variants", VT_VARIANT, [(1, 2)],
                                                    [V(VT_I4, 1), V(VT_BSTR, "b")])), 1),
    ("Variant array by reference", arr(VT_VARIANT, Array("variants", VT_VARIANT, [(2, 1)], [V(VT_I2, 9)]),
                                       byref=True), 0),
    ("Variant array holding an array", arr(VT_VARIANT, Array("variants", VT_VARIANT, [(0, 2)], [
        arr(VT_I4, typed(VT_I4, [(0, 1)], [1])), V(VT_I4, 2)])), 0),
    ("Variant array of two dimensions", arr(VT_VARIANT, Array("variants", VT_VARIANT, [(1, 2), (0, 2)],
                                                              [V(VT_I4, 1), V(VT_I4, 2), V(VT_I4, 3),
                                                               V(VT_I4, 4)])), 0),
    ("Variant array locked to the limit", arr(VT_VARIANT, Array("variants", VT_VARIANT, [(0, 1)], [V(VT_I4, 1)],
                                                                locked=True)), 0),
    ("String array held as variants", arr(VT_BSTR, Array("variants", VT_VARIANT, [(0, 3)],
                                                         [V(VT_BSTR, "x"), V(VT_I4, 3), V(VT_EMPTY)])), 0),
    ("String array held as variants verbose", arr(VT_BSTR, Array("variants", VT_VARIANT, [(0, 3)],
                                                                 [V(VT_BSTR, "x"), V(VT_I4, 3),
                                                                  V(VT_EMPTY)])), 1),
    ("Typed array held as variants", arr(VT_I4, Array("variants", VT_VARIANT, [(0, 2)],
                                                      [V(VT_I4, 5), V(VT_BOOL, 1)])), 0),
]


def c_bytes(data):
    """A C++ string literal for any bytes (octal escapes never swallow a digit)."""
    out = []
    for byte in data:
        c = chr(byte)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 0x20 <= byte < 0x7F:
            out.append(c)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def main(out_path):
    with open(out_path, "w", encoding="ascii") as out:
        out.write("// Generated by gen_variant_dump_cases.py; do not edit.\n")
        for name, value, verbose in CASES:
            result, text = print_r(value, verbose)
            out.write('{%s, [](DumpBuilder &b) { return %s; }, %d, %d,\n std::string(%s, %d)},\n' % (
                c_bytes(name.encode()), value.cpp(), verbose, result, c_bytes(text), len(text)))
        result, text = print_r(None, 0)
        out.write('{"null variant reference", [](DumpBuilder &) -> QVariant * { return nullptr; }, 0, %d,\n'
                  ' std::string(%s, %d)},\n' % (result, c_bytes(text), len(text)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "variant_dump_cases.inc")
