#!/usr/bin/env python3
"""Checks that quendle.bas declares every export as each Basic host calls it.

The module is read three times, as the Basic compiler of each host family
reads it, with its conditional compilation resolved for that host's
constants: VB6 and VBA 6 (32-bit), VBA 7 in 32-bit Office, and VBA 7 in
64-bit Office. For each host every portable export of the list must be
declared exactly once, and each declaration must pass what the C prototype in
quendle.h takes on that host's machine (i686 or x86_64): the same number of
arguments, each of the same size and kind (integer, floating point, address)
and passed by value or by reference as the prototype says, and a result of
the same size and kind. On the 32-bit machine the bytes Basic pushes must
also equal the list's @N. PtrSafe, LongPtr and LongLong must appear only
where the host knows them.

usage: check_basic_module.py --list exports.txt --header quendle.h --module quendle.bas
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from export_list import portable_exports  # noqa: E402

HOSTS = [
    ("VB6 / VBA 6", {"VBA7": False, "Win64": False}, "i686"),
    ("VBA 7, 32-bit Office", {"VBA7": True, "Win64": False}, "i686"),
    ("VBA 7, 64-bit Office", {"VBA7": True, "Win64": True}, "x86_64"),
]
ADDRESS_BYTES = {"i686": 4, "x86_64": 8}

C_SCALARS = {
    "int8_t": ("integer", 1), "uint8_t": ("integer", 1), "int16_t": ("integer", 2),
    "uint16_t": ("integer", 2), "int32_t": ("integer", 4), "uint32_t": ("integer", 4),
    "int64_t": ("integer", 8), "uint64_t": ("integer", 8), "float": ("float", 4), "double": ("float", 8),
}
# The pointees a Basic host reaches through a typed reference; any other
# pointer (a handle, a callback, a UTF-16 string) crosses as a number.
REFERENCE_POINTEES = {"char", "char*", "QVariant", "QSafeArray*"} | set(C_SCALARS)

DECLARE = re.compile(
    r'^Public Declare (PtrSafe )?(Function|Sub) (\w+) Lib "([^"]+)" \((.*)\)(?: As (\w+))?$')
ARGUMENT = re.compile(r"^(?:(ByVal|ByRef) )?(\w+)(\(\))? As (\w+)$")
CONDITION = re.compile(r"^#(If|ElseIf) (Not )?(\w+) Then$")


def basic_scalar(name, constants, machine):
    """(kind, size) of a Basic value type on this host, or a reason it has none."""
    table = {
        "Byte": ("integer", 1), "Integer": ("integer", 2), "Long": ("integer", 4),
        "Currency": ("integer", 8), "Single": ("float", 4), "Double": ("float", 8),
    }
    if name in table:
        return table[name]
    if name == "LongPtr":
        return ("integer", ADDRESS_BYTES[machine]) if constants["VBA7"] else "LongPtr is not a type before VBA 7"
    if name == "LongLong":
        return ("integer", 8) if constants["Win64"] else "LongLong is a type of 64-bit VBA only"
    return None


# ---- the C side ------------------------------------------------------------

def read_prototypes(path):
    """{name: (result type, [parameter types])} of the portable exports, and
    {typedef name: what it points to} for the header's pointer typedefs."""
    text = open(path, encoding="ascii").read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    start = text.find("#ifndef _WIN32")
    if start >= 0:
        text = text[:start] + text[text.find("#endif", start) + len("#endif"):]
    pointer_types = {name: "function" for name in
                     re.findall(r"typedef[^;]*?\(\s*(?:QCALL\s*)?\*\s*(\w+)\s*\)", text)}
    for target, name in re.findall(r"typedef\s+([\w\s]+?)\s*\*\s*(\w+)\s*;", text):
        pointer_types[name] = " ".join(target.replace("const", "").split())
    prototypes = {}
    for match in re.finditer(r"QUENDLE_API\s+([^;(]*?)\b(\w+)\s*\(([^;]*?)\)\s*;", text):
        result = " ".join(match.group(1).replace("QCALL", "").split())
        params = match.group(3).strip()
        types = [] if params in ("", "void") else [strip_name(p) for p in params.split(",")]
        prototypes[match.group(2)] = (result, types)
    return prototypes, pointer_types


def strip_name(param):
    """'const char *' from 'const char *text'."""
    param = " ".join(param.split())
    match = re.match(r"(.*?[\s*])\w+$", param)
    return (match.group(1) if match else param).strip()


def c_kind(ctype, pointer_types):
    """('integer'|'float', size) for a scalar, ('address', pointee) for a pointer."""
    base = ctype.replace("const", "").replace(" ", "")
    if base in pointer_types:
        return ("address", pointer_types[base])
    if base.endswith("*"):
        pointee = base[:-1]
        return ("address", pointer_types[pointee] + "*" if pointee in pointer_types else pointee)
    if base in C_SCALARS:
        return C_SCALARS[base]
    raise ValueError(f"no model for the C type '{ctype}'")


# ---- the Basic side --------------------------------------------------------

def resolve(lines, constants):
    """The lines a host's compiler reads, with #If/#ElseIf/#Else/#End If resolved."""
    active, problems = [], []
    stack = []  # per open #If: [this branch taken, some branch already taken, inside a taken parent]
    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        if line.startswith("#"):
            condition = CONDITION.match(line)
            if condition:
                name = condition.group(3)
                if name not in constants:
                    problems.append(f"line {number}: unknown compilation constant {name}")
                    value = False
                else:
                    value = constants[name] != bool(condition.group(2))
                if condition.group(1) == "If":
                    parent = all(frame[0] for frame in stack)
                    stack.append([value, value, parent])
                elif not stack:
                    problems.append(f"line {number}: #ElseIf without #If")
                else:
                    frame = stack[-1]
                    frame[0] = value and not frame[1]
                    frame[1] = frame[1] or value
            elif line == "#Else":
                if not stack:
                    problems.append(f"line {number}: #Else without #If")
                else:
                    stack[-1][0] = not stack[-1][1]
                    stack[-1][1] = True
            elif line == "#End If":
                if not stack:
                    problems.append(f"line {number}: #End If without #If")
                else:
                    stack.pop()
            else:
                problems.append(f"line {number}: not a directive this check understands: {line}")
            continue
        if all(frame[0] for frame in stack):
            active.append(line)
    if stack:
        problems.append(f"{len(stack)} #If block(s) never closed")
    return active, problems


def basic_argument(text, constants, machine):
    """('integer'|'float', size), ('address', what it refers to), or a problem text."""
    match = ARGUMENT.match(text)
    if not match:
        return f"not an argument this check understands: '{text}'"
    passing, _, array, type_name = match.groups()
    if array:
        return ("address", "QSafeArray*") if type_name == "String" and passing is None else \
            f"'{text}': only String arrays, passed by reference"
    if type_name == "String":
        # ByVal: the address of the host's ANSI copy; ByRef: of its string variable.
        return ("address", "char" if passing == "ByVal" else "char*")
    if type_name == "Variant":
        return ("address", "QVariant") if passing == "ByRef" else f"'{text}': a Variant crosses by reference"
    value = basic_scalar(type_name, constants, machine)
    if value is None or isinstance(value, str):
        return value or f"'{text}': unknown type {type_name}"
    if passing == "ByRef":
        return ("address", value)
    if passing != "ByVal":
        return f"'{text}': say ByVal or ByRef"
    return value


def pointee_matches(c_pointee, basic_pointee):
    if c_pointee in C_SCALARS:
        return basic_pointee == C_SCALARS[c_pointee]
    return basic_pointee == c_pointee


def argument_problem(ctype, basic, pointer_types, machine):
    c = c_kind(ctype, pointer_types)
    if c[0] != "address":
        if basic != c:
            return f"C passes {ctype} ({c[0]}, {c[1]} bytes), Basic passes {describe(basic)}"
        return None
    if c[1] in REFERENCE_POINTEES:
        if basic[0] != "address" or not pointee_matches(c[1], basic[1]):
            return f"C takes {ctype} (a reference), Basic passes {describe(basic)}"
        return None
    if basic != ("integer", ADDRESS_BYTES[machine]):
        return f"C takes {ctype} ({ADDRESS_BYTES[machine]}-byte address), Basic passes {describe(basic)}"
    return None


def describe(kind):
    if kind[0] == "address":
        return f"a reference to {kind[1]}"
    return f"{kind[0]}, {kind[1]} bytes"


def result_problem(result, basic_type, constants, machine, pointer_types):
    base = result.replace(" ", "")
    if base == "void":
        return None if basic_type is None else f"C returns nothing, Basic expects {basic_type}"
    if basic_type is None:
        return f"C returns {result}, Basic declares a Sub"
    if base == "ByteString":
        return None if basic_type == "String" else f"C returns a new ByteString, Basic expects {basic_type}"
    if basic_type in ("String", "Variant"):
        return f"C returns {result}, Basic expects {basic_type}"
    value = basic_scalar(basic_type, constants, machine)
    if isinstance(value, str):
        return value
    c = c_kind(result, pointer_types)
    if c[0] == "address":
        wanted, what = ("integer", ADDRESS_BYTES[machine]), f"{ADDRESS_BYTES[machine]}-byte address"
    else:
        wanted, what = c, describe(c)
    if value != wanted:
        return f"C returns {result} ({what}), Basic expects {basic_type} ({describe(value) if value else '?'})"
    return None


def check_host(lines, constants, machine, listed, prototypes, pointer_types):
    active, problems = resolve(lines, constants)
    declared = set()
    for line in active:
        if not line.startswith("Public Declare"):
            continue
        match = DECLARE.match(line)
        if not match:
            problems.append(f"not a Declare this check understands: {line}")
            continue
        ptrsafe, kind, name, library, arg_text, result = match.groups()
        where = f"{name}"
        if name in declared:
            problems.append(f"{where}: declared twice")
        declared.add(name)
        if name not in listed:
            problems.append(f"{where}: declared in the Basic module but not exported")
            continue
        if library != "quendle.dll":
            problems.append(f"{where}: Lib \"{library}\" instead of \"quendle.dll\"")
        if bool(ptrsafe) != constants["VBA7"]:
            problems.append(f"{where}: " + ("VBA 7 needs PtrSafe" if constants["VBA7"] else
                                           "PtrSafe is not known before VBA 7"))
        if (kind == "Function") != (result is not None):
            problems.append(f"{where}: a Function needs a result type and a Sub has none")
        c_result, c_params = prototypes[name]
        if result == "Variant":
            # The variant result's slot is the Basic function's own result.
            if c_result.replace(" ", "") != "QVariant*" or not c_params or \
                    c_params[0].replace("const", "").replace(" ", "") != "QVariant*":
                problems.append(f"{where}: Basic expects a Variant result, C returns {c_result}")
                continue
            c_params = c_params[1:]
        else:
            problem = result_problem(c_result, result, constants, machine, pointer_types)
            if problem:
                problems.append(f"{where}: result: {problem}")
        basic_args = [a.strip() for a in arg_text.split(",")] if arg_text.strip() else []
        if len(basic_args) != len(c_params):
            problems.append(f"{where}: Basic passes {len(basic_args)} argument(s), C takes {len(c_params)}")
            continue
        pushed = 4 if result == "Variant" else 0
        for position, (text, ctype) in enumerate(zip(basic_args, c_params), 1):
            basic = basic_argument(text, constants, machine)
            if isinstance(basic, str):
                problems.append(f"{where}: argument {position}: {basic}")
                continue
            problem = argument_problem(ctype, basic, pointer_types, machine)
            if problem:
                problems.append(f"{where}: argument {position}: {problem}")
            pushed += 8 if basic[0] != "address" and basic[1] == 8 else 4
        if machine == "i686" and pushed != listed[name]:
            problems.append(f"{where}: Basic pushes {pushed} bytes, the list says @{listed[name]}")
    for name in listed:
        if name not in declared:
            problems.append(f"{name}: listed but not declared")
    return len(declared), problems


def check(module_text, listed, prototypes, pointer_types):
    """[(host, declarations read, problems)] for every host family."""
    lines = module_text.replace("\r\n", "\n").split("\n")
    return [(host, *check_host(lines, constants, machine, listed, prototypes, pointer_types))
            for host, constants, machine in HOSTS]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--module", required=True)
    args = parser.parse_args()
    listed = portable_exports(args.list)
    prototypes, pointer_types = read_prototypes(args.header)
    missing = [name for name in listed if name not in prototypes]
    if missing:
        print(f"listed but not declared in quendle.h: {', '.join(missing)}")
        return 1
    failed = False
    for host, count, problems in check(open(args.module, encoding="ascii").read(), listed, prototypes,
                                       pointer_types):
        for problem in problems:
            print(f"{host}: {problem}")
        print(f"{host}: {count} declarations checked, {len(problems)} problems")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
