#!/usr/bin/env python3
"""Runs the library's Run entry point the way its callers do, one process per
command text, and checks the line each command prints.

Natively the caller is quendle-run; in the Windows build it is the system's
DLL runner under Wine (rundll32 quendle.dll,Run <command text>). The expected
lines come from Python's own arithmetic, formatting and address functions, and
for the packed-digit commands from a small model of that packing.

usage: run_commands.py --runner PATH/quendle-run
       run_commands.py --wine PATH/wine-run.sh --prefix WINEPREFIX --dll PATH/quendle.dll
"""
import argparse
import calendar
import datetime
import ipaddress
import math
import re
import subprocess
import sys
import tempfile

REFUSAL = "Function: [{}] isn't exported via Arbolet::Run() or doesn't support {} argument(s)\n"
PACK_CODES = {c: i + 1 for i, c in enumerate("0123456789+,-. ")}


def bit_pack(text):
    """Two 4-bit codes to a byte, first in the high half; stops at a foreign character."""
    codes = []
    for ch in text:
        if ch not in PACK_CODES:
            break
        codes.append(PACK_CODES[ch])
    if len(codes) % 2:
        codes.append(0)
    return bytes(codes[i] << 4 | codes[i + 1] for i in range(0, len(codes), 2)).decode("latin-1")


def s32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def exact(text):
    return ("exact", text)


def matching(pattern):
    return ("regex", pattern)


def cases():
    truth = lambda b: "True" if b else "False"
    long_name = "Q" * 300
    yield "BaseConv,255,16", exact(format(255, "X"))
    yield "baseconv,255,16", exact(format(255, "X"))
    yield '"BaseConv","255","16"', exact(format(255, "X"))
    yield "BaseConv, 255, 16", exact(format(255, "X"))
    yield "BaseConv,255", exact(REFUSAL.format("BaseConv", 1))
    yield "Bin8,300", exact(format(255, "08b"))
    yield "Bin8,5,extra", exact(format(5, "08b"))
    yield "Bin16,1234", exact(format(1234, "016b"))
    yield "Bin32,-1", exact(format(0xFFFFFFFF, "032b"))
    yield "BinToDec,101101", exact(str(int("101101", 2)))
    yield "BitPack,123", exact(bit_pack("123"))
    yield "BitPack,12a34", exact(bit_pack("12a34"))
    yield "BitPack", exact(REFUSAL.format("BitPack", 0))
    yield "BitUnPack,#@", exact("123")
    yield "CloseConsole", exact("")
    yield "Cls", exact("")
    yield "CommaStr,1234567,0", exact(f"{1234567:,}")
    yield "CommaStr,-123456,0", exact(f"{-123456:,}")
    yield "CreateGUID", matching(r"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")
    yield "CreateGUID,0", matching(r"[0-9A-F]{32}")
    yield "Gcd,1071,462", exact(str(math.gcd(1071, 462)))
    yield "GetPID", matching(r"[1-9][0-9]*")
    yield "GetProcessMemoryUsed,0", matching(r"-?[0-9]+")
    yield "HexToStr,414243", exact(bytes.fromhex("414243").decode())
    yield "HexToLong,FFFFFFFF", exact(str(0xFFFFFFFF))
    yield "IPMatch,192.168.*.*,192.168.10.20", exact("True")
    yield "IPMatch,10.*.*.*,192.168.10.20", exact("False")
    yield "IsLeapYear,2000", exact(truth(calendar.isleap(2000)))
    yield "IsLeapYear,1900", exact(truth(calendar.isleap(1900)))
    yield "LibDate", exact("20110401")
    yield "LibVersion", exact("137")
    yield "LibVersion,1", exact(REFUSAL.format("LibVersion", 1))
    yield "IPToLong,192.168.1.1", exact(str(int(ipaddress.IPv4Address("192.168.1.1"))))
    yield "LongToHex,255", exact(format(255, "08X"))
    yield "LongToHex,-1", exact(format(0xFFFFFFFF, "08X"))
    yield "LongToIP,16909060", exact(str(ipaddress.IPv4Address(16909060)))
    yield "MatchCIDR,10.1.2.3,10.0.0.0/8", exact(truth(ipaddress.IPv4Address("10.1.2.3") in ipaddress.IPv4Network("10.0.0.0/8")))
    yield "MatchCIDR,11.1.2.3,10.0.0.0/8", exact(truth(ipaddress.IPv4Address("11.1.2.3") in ipaddress.IPv4Network("10.0.0.0/8")))
    # Pause writes its prompt as a line, waits for a key (the end of the input
    # here) and writes "\r\n" as a line: three line ends in all.
    yield "Pause", exact("Press a key ...\n\n")
    yield "PHPDateNow,Y", exact(str(datetime.datetime.now().year))
    yield "PHPDateNow", exact(REFUSAL.format("PHPDateNow", 0))
    yield "MTRandomStr,10,1", matching(r"[a-z]{10}")
    yield "MTRandomStr,1000,1", matching(r"[a-z]{256}")
    yield "RotlByte,129,1", exact(str(((129 << 1) | (129 >> 7)) & 0xFF))
    yield "RotrByte,1,1", exact(str(((1 >> 1) | (1 << 7)) & 0xFF))
    yield "RotlLong,-2147483648,1", exact(str(s32((0x80000000 << 1) | (0x80000000 >> 31))))
    yield "RotrLong,1,1", exact(str(s32((1 >> 1) | (1 << 31))))
    yield "SetConsoleAttributes,14,0", exact("")
    yield "ShlByte,255,1", exact(str((255 << 1) & 0xFF))
    yield "ShrByte,128,7", exact(str(128 >> 7))
    yield "ShlLong,1,31", exact(str(s32(1 << 31)))
    yield "ShrLong,-1,28", exact(str(0xFFFFFFFF >> 28))
    yield "StrToHex,ABC", exact("ABC".encode().hex().upper())
    yield "WildcardMatch,report.txt,*.TXT", exact("True")
    yield "WildcardMatch,report.doc,*.TXT", exact("False")
    yield "WriteLn,hello world", exact("hello world")
    yield "WriteLn", exact(REFUSAL.format("WriteLn", 0))
    yield "Nothing,1,2", exact(REFUSAL.format("Nothing", 2))
    yield long_name, exact(REFUSAL.format(long_name, 0)[:256])
    yield "WriteLn," + "x" * 2000, exact("x" * 256)
    yield '"",,', exact("")
    yield "", exact("No command given\n")


def run(args, text):
    if args.runner:
        # Always one argument: without any, quendle-run prints its usage.
        command = [args.runner, text]
    else:
        # Wine's drive Z: is the Unix root.
        dll = "Z:" + args.dll.replace("/", "\\")
        command = ["sh", args.wine, args.prefix, "rundll32", dll + ",Run"] + ([text] if text else [])
    # The output goes to a file, not a pipe: under Wine the runner may start the
    # desktop process, which inherits the runner's handles and outlives it, so
    # a pipe would reach its end only when that process exits many seconds later.
    with tempfile.TemporaryFile() as output:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.DEVNULL,
                              timeout=120)
        output.seek(0)
        return done.returncode, output.read().decode("latin-1").replace("\r\n", "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner")
    parser.add_argument("--wine")
    parser.add_argument("--prefix")
    parser.add_argument("--dll")
    args = parser.parse_args()
    passed = failed = skipped = 0
    for text, (kind, expected) in cases():
        if args.wine and '"' in text:
            # Wine hands a Unix argument to Windows programs with every double
            # quote escaped by a backslash, so the runner would see \" where a
            # Windows shell passes a bare quote; these run natively only.
            skipped += 1
            continue
        status, output = run(args, text)
        # The printed line is followed by the line end that WriteLn adds.
        printed = output[:-1] if output.endswith("\n") else output
        ok = status == 0 and (printed == expected if kind == "exact" else re.fullmatch(expected, printed))
        if ok:
            passed += 1
        else:
            failed += 1
            print(f"FAIL {text[:60]!r}: printed {output[:300]!r}, expected {kind} {expected[:300]!r} (exit {status})")
    print(f"{passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
