#!/usr/bin/env python3
"""Writes quendle.bas, the Basic module of Declare statements for every export.

The module is made from the export list (which names, in its order and
groups) and from quendle.h (each argument's C type and name), so it cannot
drift from either. Argument kinds map onto Basic as a host passes them:

  byte-string pointer (const char *, char *)   ByVal name As String
  ByteString reference (ByteString *)          ByRef name As String
  32-bit / 16-bit integer, byte                ByVal name As Long / Integer / Byte
  double, single                               ByVal name As Double / Single
  64-bit integer                               ByVal name As Currency
  pointer to a 32-bit / 16-bit integer, byte   ByRef name As Long / Integer / Byte
  variant reference (QVariant *)               ByRef name As Variant
  array reference (QSafeArray **)              name() As String
  UTF-16 string or callback pointer            ByVal name As Long
  opaque handle (QuendleCipher *, QuendleRle *)  ByVal name As Long, or As Long result

A variant result's hidden slot is the Basic function's own result, so it is
left out of the argument list and the function is declared As Variant.

usage: basic_module.py --list exports.txt --header quendle.h --output quendle.bas
"""
import argparse
import re
import sys

SCALARS = {
    "int32_t": "Long", "uint32_t": "Long", "int16_t": "Integer", "uint16_t": "Integer",
    "uint8_t": "Byte", "double": "Double", "float": "Single",
    # Basic's one 64-bit type; the exports that use it say how they scale it.
    "int64_t": "Currency", "uint64_t": "Currency",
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


def basic_argument(ctype, name, used):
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
    if base in SCALARS:
        return f"ByVal {word} As {SCALARS[base]}"
    if base.endswith("*") and base[:-1] in SCALARS:
        return f"ByRef {word} As {SCALARS[base[:-1]]}"
    if base == "QVariant*":
        return f"ByRef {word} As Variant"
    if base == "QSafeArray**":
        return f"{word}() As String"
    if base in ("QOleChar*", "QFooCallback", "void*", "QuendleCipher*", "QuendleRle*"):
        return f"ByVal {word} As Long"
    raise ValueError(f"no Basic form for the C type '{ctype}'")


def basic_result(ctype):
    base = ctype.replace("const", "").replace(" ", "")
    if base == "void":
        return None
    if base == "ByteString":
        return "String"
    if base == "QVariant*":
        return "Variant"
    if base in SCALARS:
        return SCALARS[base]
    if base in ("QOleChar*", "char*", "QuendleCipher*", "QuendleRle*"):
        return "Long"  # a UTF-16 string, the caller's own buffer handed back, or a handle
    raise ValueError(f"no Basic form for the result type '{ctype}'")


def declaration(name, result, params):
    parts = [] if params in ("", "void") else [p.strip() for p in params.split(",")]
    basic_type = basic_result(result)
    if basic_type == "Variant":
        parts = parts[1:]  # the hidden result slot
    used = set()
    args = ", ".join(basic_argument(*split_parameter(p), used) for p in parts)
    if basic_type is None:
        return f'Public Declare Sub {name} Lib "quendle.dll" ({args})'
    return f'Public Declare Function {name} Lib "quendle.dll" ({args}) As {basic_type}'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    groups = read_list(args.list)
    declared = portable_declarations(args.header)
    lines = [
        'Attribute VB_Name = "Quendle"',
        "' Declarations of every export of quendle.dll, the Arbolet Add-On Library",
        "' (ANSI build) version 1.37. Generated from the export list and quendle.h;",
        "' edit those, not this file. Strings cross as ANSI byte strings; a String",
        "' that a function returns is new and Basic frees it. Booleans are Integers",
        "' (0 false, -1 true) unless quendle.h says otherwise.",
        "Option Explicit",
    ]
    for heading, entries in groups:
        lines += ["", f"' {heading}"]
        for name, _ in entries:
            if name not in declared:
                sys.exit(f"basic_module: {name} is listed but not declared in {args.header}")
            result, params = declared[name]
            try:
                lines.append(declaration(name, result, params))
            except ValueError as problem:
                sys.exit(f"basic_module: {name}: {problem}")
    with open(args.output, "w", encoding="ascii", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
