#!/usr/bin/env python3
"""Checks quendle-run's usage against what Run really accepts.

With no argument and with --help (or -h) quendle-run must print the same
usage, ending in the table of commands, and exit 0. Each row of that table is
then tried on the library itself: the stated number of arguments must run the
command, one fewer must be refused, and one more must be refused unless the
row says "or more". The man page must carry the same rows.

usage: runner_help.py --runner PATH/quendle-run --man PATH/quendle-run.1
"""
import argparse
import re
import subprocess
import sys

REFUSAL = "Function: [{}] isn't exported via Arbolet::Run() or doesn't support {} argument(s)"
ROW = re.compile(r"^  (\w+) +(\d+)( or more)?$")


def run(runner, *words):
    done = subprocess.run([runner, *words], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode("latin-1")


def command_text(name, count):
    # "1" suits every command's arguments: a number, a text or a pattern.
    return ",".join([name] + ["1"] * count)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", required=True)
    parser.add_argument("--man", required=True)
    args = parser.parse_args()
    problems = []

    outputs = {}
    for words in ([], ["--help"], ["-h"]):
        status, output = run(args.runner, *words)
        outputs[" ".join(words) or "no argument"] = output
        if status != 0:
            problems.append(f"quendle-run {' '.join(words)}: exit {status}, expected 0")
        if not output.startswith("usage: quendle-run"):
            problems.append(f"quendle-run {' '.join(words)}: no usage line: {output[:80]!r}")
    if len(set(outputs.values())) != 1:
        problems.append("no argument, --help and -h print different texts")

    rows = [ROW.match(line) for line in outputs["--help"].splitlines()]
    rows = [(m.group(1), int(m.group(2)), bool(m.group(3))) for m in rows if m]
    if not rows:
        problems.append("the usage lists no commands")

    for name, count, more in rows:
        _, output = run(args.runner, command_text(name, count))
        if output.startswith("Function: ["):
            problems.append(f"{name} with {count} argument(s), as listed, is refused: {output.strip()}")
        tries = [count + 1] if not more else []
        if count > 0:
            tries.append(count - 1)
        for wrong in tries:
            _, output = run(args.runner, command_text(name, wrong))
            if output.strip() != REFUSAL.format(name, wrong):
                problems.append(f"{name} with {wrong} argument(s) is not refused: {output.strip()[:80]!r}")
        if more:
            _, output = run(args.runner, command_text(name, count + 1))
            if output.startswith("Function: ["):
                problems.append(f"{name} listed with 'or more' refuses {count + 1} argument(s)")

    man = open(args.man, encoding="ascii").read().splitlines()
    for name, count, more in rows:
        if not any(re.fullmatch(rf"{name} +{count}{' or more' if more else ''}", line) for line in man):
            problems.append(f"the man page does not list {name} with {count}{' or more' if more else ''}")

    for problem in problems:
        print(problem)
    print(f"{len(rows)} commands tried, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
