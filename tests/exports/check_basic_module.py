#!/usr/bin/env python3
"""Checks that quendle.bas declares every export as a Basic host would call it.

Each portable name of the export list must have exactly one Declare, and the
bytes that Basic pushes for that Declare must equal the list's @N: 8 for a
Double or Currency passed ByVal, 4 for every other argument (ByRef arguments and arrays
are addresses), plus 4 for the hidden slot of a function declared As Variant.
"""
import argparse
import re
import sys

DECLARE = re.compile(
    r'^Public Declare (Function|Sub) (\w+) Lib "quendle\.dll" \((.*)\)(?: As (\w+))?$')


def read_list(path):
    names = {}
    for raw in open(path, encoding="ascii"):
        line = raw.strip()
        if line == "[linux]":
            break
        if line and not line.startswith("#"):
            name, size = line.split("@")
            names[name] = int(size)
    return names


def pushed_bytes(args, result):
    total = 4 if result == "Variant" else 0
    if not args.strip():
        return total, 0
    parts = [a.strip() for a in args.split(",")]
    for part in parts:
        total += 8 if re.match(r"ByVal \w+ As (Double|Currency)$", part) else 4
    return total, len(parts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", required=True)
    parser.add_argument("--module", required=True)
    args = parser.parse_args()
    listed = read_list(args.list)
    declared, problems = {}, []
    for raw in open(args.module, encoding="ascii"):
        line = raw.rstrip("\r\n")
        if not line.startswith("Public Declare"):
            continue
        match = DECLARE.match(line)
        if not match:
            problems.append(f"not a Declare this check understands: {line}")
            continue
        kind, name, arg_text, result = match.groups()
        if (kind == "Function") != (result is not None):
            problems.append(f"{name}: a Function needs a result type and a Sub has none")
        if name in declared:
            problems.append(f"{name}: declared twice")
        declared[name] = pushed_bytes(arg_text, result)
    for name, size in listed.items():
        if name not in declared:
            problems.append(f"{name}: listed but not declared in the Basic module")
        elif declared[name][0] != size:
            problems.append(f"{name}: Basic pushes {declared[name][0]} bytes, the list says @{size}")
    for name in declared:
        if name not in listed:
            problems.append(f"{name}: declared in the Basic module but not exported")
    for problem in problems:
        print(problem)
    print(f"{len(declared)} declarations checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
