#!/usr/bin/env python3
"""Checks a Windows zip as a Windows developer meets it.

- The zip holds, in its one top folder, the tool, the library, the Basic
  module, README and LICENSE, and include/quendle.h, lib/quendle.def,
  lib/libquendle.dll.a (MinGW) and lib/quendle.lib (Visual C++).
- Every binary is built for the zip's machine: the PE header of the program
  and the library, and every member of both import libraries.
- quendle.lib is in the linker's short import format (with the DLL's import
  descriptor) and imports every portable export of the list under its plain
  name, as the DLL exports it, reached by the name a compiler refers to.
- A small C host (msvc_host.c), compiled for the MSVC ABI with clang and
  linked by lld-link against the zip's quendle.lib and quendle.h alone, links,
  imports the plain names from quendle.dll, and, for x86_64, runs under wine64
  beside the zip's quendle.dll with every check passing.

usage: check_windows_zip.py --zip Z --machine i686|x86_64 --list exports.txt --work DIR
                            [--wine PATH/wine-run.sh --prefix WINEPREFIX]
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from export_list import portable_exports  # noqa: E402

MACHINES = {"i686": 0x14C, "x86_64": 0x8664}
CLANG_TARGETS = {"i686": "i686-pc-windows-msvc", "x86_64": "x86_64-pc-windows-msvc"}
LLD_MACHINES = {"i686": "x86", "x86_64": "x64"}
DLLTOOL_MACHINES = {"i686": ["-m", "i386", "-k"], "x86_64": ["-m", "i386:x86-64"]}
CONTENTS = ["pixveil.exe", "quendle.dll", "quendle.bas", "README.md", "LICENSE", "include/quendle.h",
            "lib/quendle.def", "lib/libquendle.dll.a", "lib/quendle.lib"]
# The system functions the host calls, with their argument bytes on i686, for
# the import libraries a Visual C++ installation would bring.
SYSTEM_IMPORTS = {
    "kernel32.dll": [("GetStdHandle", 4), ("WriteFile", 20), ("ExitProcess", 4)],
    "oleaut32.dll": [("SysFreeString", 4), ("VariantClear", 4)],
}
IMPORT_NAME_TYPES = {0: "ordinal", 1: "name", 2: "noprefix", 3: "undecorate"}


def pe_machine(path):
    data = open(path, "rb").read(4096)
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", data, offset + 4)[0]


def archive_members(path):
    """(name, bytes) of each member of an ar archive, the linker members left out."""
    data = open(path, "rb").read()
    if not data.startswith(b"!<arch>\n"):
        raise ValueError(f"{path} is not an archive")
    at, members = 8, []
    while at + 60 <= len(data):
        header = data[at:at + 60]
        name = header[:16].decode("ascii").strip()
        size = int(header[48:58].decode("ascii").strip())
        body = data[at + 60:at + 60 + size]
        if name not in ("/", "//", "/SYM64/"):
            members.append((name, body))
        at += 60 + size + (size & 1)
    return members


def short_import(body):
    """(machine, name type, symbol, dll) of a short import member, or None for an object."""
    sig1, sig2, _, machine = struct.unpack_from("<HHHH", body, 0)
    if sig1 != 0 or sig2 != 0xFFFF:
        return None
    kind = struct.unpack_from("<H", body, 18)[0]
    symbol, dll = body[20:].split(b"\0")[:2]
    return machine, IMPORT_NAME_TYPES.get((kind >> 2) & 7), symbol.decode(), dll.decode()


def imported_name(symbol, name_type):
    """The name the loader looks up for a short import, by the format's rules."""
    if name_type == "name":
        return symbol
    name = symbol.lstrip("?@_") if name_type in ("noprefix", "undecorate") else symbol
    if name_type == "undecorate":
        name = name.split("@")[0]
    return name


def check_import_libraries(root, machine, listed, problems):
    wanted = MACHINES[machine]
    for library in ("lib/libquendle.dll.a", "lib/quendle.lib"):
        for name, body in archive_members(os.path.join(root, library)):
            entry = short_import(body)
            found = entry[0] if entry else struct.unpack_from("<H", body, 0)[0]
            if found != wanted:
                problems.append(f"{library}: member {name} is for machine {found:#x}, not {wanted:#x}")
    imported, descriptor = {}, False
    for name, body in archive_members(os.path.join(root, "lib/quendle.lib")):
        entry = short_import(body)
        if entry is None:
            # The few objects beside the imports: the DLL's import descriptor
            # and the null entries that end the import tables.
            descriptor = descriptor or b"__IMPORT_DESCRIPTOR_quendle" in body
            continue
        _, name_type, symbol, dll = entry
        if dll != "quendle.dll":
            problems.append(f"lib/quendle.lib: {symbol} imports from {dll}")
        imported[imported_name(symbol, name_type)] = symbol
    if not descriptor:
        problems.append("lib/quendle.lib has no import descriptor for quendle.dll")
    for name, size in listed.items():
        symbol = imported.get(name)
        expected = f"_{name}@{size}" if machine == "i686" else name
        if symbol is None:
            problems.append(f"lib/quendle.lib: nothing imports {name}")
        elif symbol != expected:
            problems.append(f"lib/quendle.lib: {name} is reached as {symbol}, a compiler refers to {expected}")
    extra = sorted(set(imported) - set(listed))
    if extra:
        problems.append(f"lib/quendle.lib imports names the list does not export: {', '.join(extra)}")



def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def link_host(root, machine, work, problems):
    """Builds the C host against the zip; returns its path, or None when it does not link."""
    host_dir = os.path.join(work, "host")
    os.makedirs(host_dir, exist_ok=True)
    system_libraries = []
    for dll, functions in SYSTEM_IMPORTS.items():
        stem = dll.split(".")[0]
        definition = os.path.join(host_dir, stem + ".def")
        with open(definition, "w") as out:
            out.write(f"LIBRARY {dll}\nEXPORTS\n")
            for name, size in functions:
                out.write(f"  {name}@{size}\n" if machine == "i686" else f"  {name}\n")
        library = os.path.join(host_dir, stem + ".lib")
        run(["llvm-dlltool", *DLLTOOL_MACHINES[machine], "-d", definition, "-D", dll, "-l", library])
        system_libraries.append(library)
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "msvc_host.c")
    obj = os.path.join(host_dir, "msvc_host.obj")
    exe = os.path.join(host_dir, "msvc_host.exe")
    run(["clang", f"--target={CLANG_TARGETS[machine]}", "-ffreestanding", "-fno-builtin", "-fno-stack-protector",
         "-O1", "-Wall", "-Werror", "-I", os.path.join(root, "include"), "-c", source, "-o", obj])
    try:
        run(["lld-link", "/nologo", "/entry:HostMain", "/subsystem:console", "/nodefaultlib",
             f"/machine:{LLD_MACHINES[machine]}", obj, os.path.join(root, "lib", "quendle.lib"),
             *system_libraries, f"/out:{exe}"])
    except RuntimeError as failure:
        problems.append(f"the C host does not link against quendle.lib: {failure}")
        return None
    if pe_machine(exe) != MACHINES[machine]:
        problems.append("the linked C host is not built for the zip's machine")
    imports = run(["llvm-readobj", "--coff-imports", exe])
    from_library = re.findall(r"Name: quendle\.dll.*?(?=\n\s*Import \{|\Z)", imports, re.S)
    names = set(re.findall(r"Symbol: (\S+)", from_library[0])) if from_library else set()
    expected = {"LibVersion", "StrToHex", "SysLen", "LongToHex", "IsLeapYear", "EncryptString", "CipherStart",
                "CipherFeed", "CipherEnd", "StrSplit", "ElementCount"}
    if names != expected:
        problems.append(f"the C host imports {sorted(names)} from quendle.dll, expected {sorted(expected)}")
    return exe


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--machine", required=True, choices=sorted(MACHINES))
    parser.add_argument("--list", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--prefix")
    args = parser.parse_args()
    problems = []

    archive = zipfile.ZipFile(args.zip)
    tops = {name.split("/")[0] for name in archive.namelist()}
    if len(tops) != 1:
        print(f"{args.zip}: expected one top folder, found {sorted(tops)}")
        return 1
    top = tops.pop()
    names = set(archive.namelist())
    for wanted in CONTENTS:
        if f"{top}/{wanted}" not in names:
            problems.append(f"missing from the zip: {wanted}")
    shutil.rmtree(args.work, ignore_errors=True)
    archive.extractall(args.work)
    root = os.path.join(args.work, top)
    if problems:
        print("\n".join(problems))
        return 1

    for binary in ("pixveil.exe", "quendle.dll"):
        found = pe_machine(os.path.join(root, binary))
        if found != MACHINES[args.machine]:
            problems.append(f"{binary} is for machine {found:#x}, not {args.machine}")
    check_import_libraries(root, args.machine, portable_exports(args.list), problems)
    exe = link_host(root, args.machine, args.work, problems)

    if exe and args.machine == "x86_64" and args.wine:
        beside = os.path.join(root, "msvc_host.exe")
        shutil.copy(exe, beside)
        done = subprocess.run(["sh", args.wine, args.prefix, beside], capture_output=True, timeout=300)
        output = done.stdout.decode("latin-1").replace("\r\n", "\n")
        print(output, end="")
        if done.returncode != 0 or "FAIL" in output or output.count("ok ") != 6:
            problems.append(f"the C host under wine64 exited {done.returncode}")

    for problem in problems:
        print(problem)
    print(f"{os.path.basename(args.zip)}: {args.machine}, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
