#!/usr/bin/env python3
"""Builds and runs the README's C and CMake hosts exactly as the README shows them.

The section "Using the library from C" holds the program (the ```c block),
the CMake project for it (the ```cmake block) and console sessions (```console
blocks): "$ " lines are commands, run with bash in a scratch folder holding
the two files, and the lines after a command are what it must print (a
command with no lines after it must just succeed). Nothing else is given to
the hosts: they build against what is installed.

usage: readme_hosts.py --readme README.md --work DIR
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

SECTION = "### Using the library from C"


def blocks(readme):
    text = open(readme, encoding="utf-8").read()
    start = text.find(SECTION)
    if start < 0:
        sys.exit(f"readme_hosts: no section '{SECTION}' in {readme}")
    following = re.compile(r"^#{2,3} ", re.M).search(text, start + len(SECTION))
    section = text[start:following.start() if following else len(text)]
    return re.findall(r"^```(\w+)\n(.*?)^```$", section, re.S | re.M)


def sessions(console_blocks):
    """[(command, expected lines or None)] in README order."""
    steps = []
    for block in console_blocks:
        for line in block.splitlines():
            if line.startswith("$ "):
                steps.append([line[2:], []])
            elif steps:
                steps[-1][1].append(line)
    return [(command, lines or None) for command, lines in steps]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readme", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    found = blocks(args.readme)
    files = {"c": "example.c", "cmake": "CMakeLists.txt"}
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    for language, name in files.items():
        sources = [body for kind, body in found if kind == language]
        if len(sources) != 1:
            sys.exit(f"readme_hosts: expected one ```{language} block in the section, found {len(sources)}")
        with open(os.path.join(args.work, name), "w", encoding="utf-8") as out:
            out.write(sources[0])
    steps = sessions([body for kind, body in found if kind == "console"])
    if not any("pkg-config" in command for command, _ in steps) or \
            not any(command.startswith("cmake") for command, _ in steps):
        sys.exit("readme_hosts: the console sessions must build with pkg-config and with CMake")

    failures = 0
    for command, expected in steps:
        done = subprocess.run(["bash", "-c", command], cwd=args.work, capture_output=True, text=True,
                              timeout=600)
        printed = done.stdout.rstrip("\n").split("\n") if done.stdout else []
        if done.returncode != 0 or (expected is not None and printed != expected):
            failures += 1
            print(f"FAIL $ {command} (exit {done.returncode})")
            print("  printed:  " + "\n            ".join(printed[-20:]))
            if expected is not None:
                print("  expected: " + "\n            ".join(expected))
            print("  " + done.stderr.strip()[-2000:])
        else:
            print(f"ok   $ {command}")
    print(f"{len(steps)} README commands, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
