#!/usr/bin/env python3
"""Holds the Basic-module check to the faults it exists to catch.

Each case changes one thing in the generated quendle.bas, the way a hand edit
or a generator slip would, and the check must then fail for exactly the hosts
that the change breaks, naming the export (or the directive) at fault.

usage: basic_module_faults.py --list exports.txt --header quendle.h --module quendle.bas
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_basic_module as checker  # noqa: E402

VB6, VBA7_32, VBA7_64 = (host for host, _, _ in checker.HOSTS)

# (what goes wrong, line pattern, replacement, count of lines to change,
#  hosts that must fail, text a problem must contain)
CASES = [
    ("a handle result As Long in VBA 7",
     r"^(Public Declare PtrSafe Function CipherStart .*) As LongPtr$", r"\1 As Long", 1,
     {VBA7_64}, "CipherStart: result"),
    ("a callback passed As Long in VBA 7",
     r"^(Public Declare PtrSafe Sub Foo .*)As LongPtr\)$", r"\1As Long)", 1,
     {VBA7_64}, "Foo: argument 1"),
    ("a handle argument As Long in VBA 7",
     r"^(Public Declare PtrSafe Function RLEStreamEnd .*)ByVal stream As LongPtr", r"\1ByVal stream As Long", 1,
     {VBA7_64}, "RLEStreamEnd: argument 1"),
    ("PtrSafe left out in VBA 7",
     r"^Public Declare PtrSafe (Function LibVersion .*)$", r"Public Declare \1", 1,
     {VBA7_32, VBA7_64}, "LibVersion: VBA 7 needs PtrSafe"),
    ("PtrSafe where VB6 reads it",
     r"^Public Declare (Function LibVersion .*)$", r"Public Declare PtrSafe \1", 1,
     {VB6}, "LibVersion: PtrSafe is not known"),
    ("LongPtr where VB6 reads it",
     r"^(Public Declare Function CipherStart .*) As Long$", r"\1 As LongPtr", 1,
     {VB6}, "LongPtr is not a type before VBA 7"),
    ("LongLong where 32-bit Office reads it",
     r"^(Public Declare PtrSafe Function GetDiskSizeMb .*) As Currency$", r"\1 As LongLong", 1,
     {VBA7_32}, "LongLong is a type of 64-bit VBA only"),
    ("a reference to an Integer where C writes 32 bits",
     r"^(Public Declare Function RLECompress .*)ByRef resultLength As Long", r"\1ByRef resultLength As Integer", 1,
     {VB6}, "RLECompress: argument 3"),
    ("a string passed by value where C takes the caller's variable",
     r"^(Public Declare PtrSafe Function SliceLeft .*)ByRef strArg", r"\1ByVal strArg", 1,
     {VBA7_32, VBA7_64}, "SliceLeft: argument 1"),
    ("a Single where C takes a double",
     r"^(Public Declare Function PHPDate .*)ByVal serial As Double", r"\1ByVal serial As Single", 1,
     {VB6}, "PHPDate: argument 1"),
    ("an Integer where C takes 32 bits",
     r"^(Public Declare PtrSafe Function Random .*)ByVal low As Long", r"\1ByVal low As Integer", 1,
     {VBA7_32, VBA7_64}, "Random: argument 1"),
    ("an argument too many",
     r"^(Public Declare Function Gcd .*)\) As Long$", r"\1, ByVal c As Long) As Long", 1,
     {VB6}, "Gcd: Basic passes 3 argument(s), C takes 2"),
    ("a declaration missing from one branch",
     r"^Public Declare PtrSafe Function LibName .*$", r"", 1,
     {VBA7_32, VBA7_64}, "LibName: listed but not declared"),
    ("a Sub where C returns a string",
     r"^Public Declare Function LibDate (.*) As String$", r"Public Declare Sub LibDate \1", 1,
     {VB6}, "LibDate: result"),
    ("an unclosed #If",
     r"^#End If$", r"", -1,
     {VB6, VBA7_32, VBA7_64}, "never closed"),
]


def mutate(text, pattern, replacement, which):
    """The module with the first (which=1) or last (which=-1) matching line changed."""
    lines = text.split("\n")
    hits = [i for i, line in enumerate(lines) if re.match(pattern, line.rstrip("\r"))]
    if not hits:
        return None
    index = hits[0] if which == 1 else hits[-1]
    lines[index] = re.sub(pattern, replacement, lines[index].rstrip("\r"))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--module", required=True)
    args = parser.parse_args()
    listed = checker.portable_exports(args.list)
    prototypes, pointer_types = checker.read_prototypes(args.header)
    module = open(args.module, encoding="ascii").read().replace("\r\n", "\n")
    failures = 0
    for what, pattern, replacement, which, breaks, expected in CASES:
        changed = mutate(module, pattern, replacement, which)
        if changed is None:
            print(f"FAIL {what}: no line of the module matches {pattern}")
            failures += 1
            continue
        results = checker.check(changed, listed, prototypes, pointer_types)
        failing = {host for host, _, problems in results if problems}
        named = any(expected in problem for _, _, problems in results for problem in problems)
        if failing != breaks or not named:
            print(f"FAIL {what}: hosts failing {sorted(failing)}, expected {sorted(breaks)}; "
                  f"a problem naming '{expected}': {named}")
            for host, _, problems in results:
                for problem in problems[:3]:
                    print(f"    {host}: {problem}")
            failures += 1
    print(f"{len(CASES) - failures} of {len(CASES)} faults caught as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
