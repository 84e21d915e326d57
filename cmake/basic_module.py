#!/usr/bin/env python3
"""Writes quendle.bas, the Basic module of Declare statements for every export.

The module is made from the export list (which names, in its order and
groups) and from quendle.h (each argument's C type and name), so it cannot
drift from either. Argument kinds map onto Basic as a host passes them:

  byte-string pointer (const char *, char *)   ByVal name As String
  ByteString reference (ByteString *)          ByRef name As String
  32-bit / 16-bit integer, byte                ByVal name As Long / Integer / Byte
  double, single                               ByVal name As Double / Single
  64-bit integer                               ByVal name As Currency (LongLong in 64-bit VBA)
  pointer to a 32-bit / 16-bit integer, byte   ByRef name As Long / Integer / Byte
  variant reference (QVariant *)               ByRef name As Variant
  array reference (QSafeArray **)              name() As String
  UTF-16 string, callback or handle pointer    ByVal name As LongPtr (Long before VBA 7),
                                               and the same type as a result

A variant result's hidden slot is the Basic function's own result, so it is
left out of the argument list and the function is declared As Variant.

The module has two branches: "#If VBA7 Then" with PtrSafe declarations for
Office 2010 and later, 32-bit and 64-bit, and "#Else" for VB6 and earlier
VBA. A declaration that must differ between 32-bit and 64-bit VBA 7 (a
64-bit integer: LongLong exists only in 64-bit VBA) gets a Win64 branch of
its own inside the first.

usage: basic_module.py --list exports.txt --header quendle.h --output quendle.bas
"""
import argparse
import re
import sys

SCALARS = {
    "int32_t": "Long", "uint32_t": "Long", "int16_t": "Integer", "uint16_t": "Integer",
    "uint8_t": "Byte", "double": "Double", "float": "Single",
}
# Words Basic keeps for itself; an argument of that name gets a suffix.
RESERVED = {
    "base", "binary", "date", "error", "get", "input", "len", "mod", "name", "open", "print",
    "put", "step", "string", "text", "type", "value", "width", "len", "lock", "line", "seek",
    "time", "to", "and", "or", "not", "xor", "is", "like", "let", "set", "call", "end", "exit",
    "next", "loop", "on", "option", "private", "public", "static", "stop", "then", "wend",
    "with", "each", "in", "new", "nothing", "me", "empty", "null", "true", "false", "format",
    "mid", "left", "right", "val", "str", "chr", "asc", "hex", "oct", "fix", "int", "abs",
    "sgn", "sqr", "log", "exp", "rnd", "round", "replace", "split", "join", "filter", "array",
    "output", "append", "access", "read", "write", "shared", "close", "preserve", "redim",
    "dim", "const", "declare", "function", "sub", "property", "lib", "alias", "byval", "byref",
    "optional", "paramarray", "as", "integer", "long", "single", "double", "currency",
    "boolean", "byte", "object", "variant", "any", "debug", "erase", "event", "friend",
    "global", "goto", "gosub", "if", "else", "elseif", "implements", "kill", "lset", "rset",
    "randomize", "resume", "return", "select", "case", "until", "while", "do", "for", "spc",
    "tab", "attribute", "version", "begin", "key", "count", "source", "data", "pattern",
}


def read_list(path):
    groups, names = [], set()
    current = None
    for raw in open(path, encoding="ascii"):
        line = raw.strip()
        if line == "[linux]":
            break
        if line.startswith("#"):
            heading = line.lstrip("#").strip()
            if re.match(r"[a-z]+: \w", heading):
                current = (heading, [])
                groups.append(current)
            continue
        if not line:
            continue
        name, size = line.split("@")
        if current is None:
            current = ("exports", [])
            groups.append(current)
        current[1].append((name, int(size)))
        names.add(name)
    return groups


def portable_declarations(path):
    text = open(path, encoding="ascii").read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    start = text.find("#ifndef _WIN32")
    if start >= 0:
        end = text.find("#endif", start)
        text = text[:start] + text[end + len("#endif"):]
    found = {}
    pattern = r"QUENDLE_API\s+([^;(]*?)\b(\w+)\s*\(([^;]*?)\)\s*;"
    for match in re.finditer(pattern, text):
        result, name, params = match.group(1).replace("QCALL", "").strip(), match.group(2), match.group(3)
        found[name] = (result, params.strip())
    return found


def split_parameter(param):
    """('const char *', 'text') from 'const char *text'."""
    param = " ".join(param.split())
    match = re.match(r"(.*?[\s*])(\w+)$", param)
    if not match:
        return param, ""
    return match.group(1).strip(), match.group(2)


# The three Basic families a declaration must suit. VBA 7 (Office 2010 on)
# needs PtrSafe and has LongPtr, the integer as wide as an address, in both
# its 32-bit and 64-bit editions; LongLong exists in the 64-bit edition only.
# VB6 and older VBA know neither and are 32-bit.
CLASSIC = {"ptrsafe": False, "address": "Long", "int64": "Currency"}
VBA7_32 = {"ptrsafe": True, "address": "LongPtr", "int64": "Currency"}
VBA7_64 = {"ptrsafe": True, "address": "LongPtr", "int64": "LongLong"}


def scalar(base, family):
    # A 64-bit integer is Currency's 64 bits where the host has no LongLong;
    # the exports that take or give one say how they scale it.
    if base in ("int64_t", "uint64_t"):
        return family["int64"]
    return SCALARS.get(base)


def is_address(base, callbacks):
    """A pointer the host holds as a number: a handle, a callback, a UTF-16
    string or any other address it does not dereference itself."""
    return base in callbacks or base.endswith("*")


def basic_argument(ctype, name, used, family, callbacks):
    base = ctype.replace("const", "").replace(" ", "")
    word = name or "arg"
    if word.lower() in RESERVED or word.lower() in used:
        word += "Arg"
    while word.lower() in used:
        word += "2"
    used.add(word.lower())
    if base in ("char*", "ByteString"):
        return f"ByVal {word} As String"
    if base == "ByteString*":
        return f"ByRef {word} As String"
    if scalar(base, family):
        return f"ByVal {word} As {scalar(base, family)}"
    if base.endswith("*") and scalar(base[:-1], family):
        return f"ByRef {word} As {scalar(base[:-1], family)}"
    if base == "QVariant*":
        return f"ByRef {word} As Variant"
    if base == "QSafeArray**":
        return f"{word}() As String"
    if is_address(base, callbacks):
        return f"ByVal {word} As {family['address']}"
    raise ValueError(f"no Basic form for the C type '{ctype}'")


def basic_result(ctype, family, callbacks):
    base = ctype.replace("const", "").replace(" ", "")
    if base == "void":
        return None
    if base == "ByteString":
        return "String"
    if base == "QVariant*":
        return "Variant"
    if scalar(base, family):
        return scalar(base, family)
    if is_address(base, callbacks):
        return family["address"]  # a UTF-16 string, the caller's own buffer handed back, or a handle
    raise ValueError(f"no Basic form for the result type '{ctype}'")


def declaration(name, result, params, family, callbacks):
    parts = [] if params in ("", "void") else [p.strip() for p in params.split(",")]
    basic_type = basic_result(result, family, callbacks)
    if basic_type == "Variant":
        parts = parts[1:]  # the hidden result slot
    used = set()
    args = ", ".join(basic_argument(*split_parameter(p), used, family, callbacks) for p in parts)
    declare = "Public Declare PtrSafe" if family["ptrsafe"] else "Public Declare"
    if basic_type is None:
        return f'{declare} Sub {name} Lib "quendle.dll" ({args})'
    return f'{declare} Function {name} Lib "quendle.dll" ({args}) As {basic_type}'


def branch(groups, declared, callbacks, vba7):
    """The declarations of one family; in VBA 7 an export whose declaration
    differs between its editions gets a Win64 branch of its own."""
    lines = []
    for heading, entries in groups:
        lines += ["", f"' {heading}"]
        for name, _ in entries:
            result, params = declared[name]
            if not vba7:
                lines.append(declaration(name, result, params, CLASSIC, callbacks))
                continue
            narrow = declaration(name, result, params, VBA7_32, callbacks)
            wide = declaration(name, result, params, VBA7_64, callbacks)
            if narrow == wide:
                lines.append(narrow)
            else:
                lines += ["#If Win64 Then", wide, "#Else", narrow, "#End If"]
    return lines


def callback_types(path):
    """Names of the header's function-pointer types (typedef R (QCALL *Name)(...))."""
    text = open(path, encoding="ascii").read()
    return set(re.findall(r"typedef[^;]*?\(\s*(?:QCALL\s*)?\*\s*(\w+)\s*\)", text))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    groups = read_list(args.list)
    declared = portable_declarations(args.header)
    callbacks = callback_types(args.header)
    for _, entries in groups:
        for name, _ in entries:
            if name not in declared:
                sys.exit(f"basic_module: {name} is listed but not declared in {args.header}")
    lines = [
        'Attribute VB_Name = "Quendle"',
        "' Declarations of every export of quendle.dll, the Arbolet Add-On Library",
        "' (ANSI build) version 1.37. Generated from the export list and quendle.h;",
        "' edit those, not this file. Strings cross as ANSI byte strings; a String",
        "' that a function returns is new and Basic frees it. Booleans are Integers",
        "' (0 false, -1 true) unless quendle.h says otherwise.",
        "'",
        "' VBA 7 (Office 2010 and later, 32-bit and 64-bit) reads the first branch:",
        "' PtrSafe, with LongPtr for handles, callbacks and addresses, and LongLong",
        "' for 64-bit integers in 64-bit Office (Currency in 32-bit Office). VB6 and",
        "' earlier VBA read the second. 64-bit Office loads the 64-bit quendle.dll.",
        "Option Explicit",
        "",
        "#If VBA7 Then",
    ]
    try:
        lines += branch(groups, declared, callbacks, vba7=True)
        lines += ["", "#Else"]
        lines += branch(groups, declared, callbacks, vba7=False)
    except ValueError as problem:
        sys.exit(f"basic_module: {problem}")
    lines += ["", "#End If"]
    with open(args.output, "w", encoding="ascii", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
