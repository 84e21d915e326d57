#!/usr/bin/env python3
"""Writes date_format_cases.inc: expected texts of the date-format language.

Where a letter means what PHP's date() means, its expected text comes from
php-cli (date() in the zone named, for the same instant). The letters that
follow a rule of their own are derived here from that rule:
  W  the ISO week number, unpadded (PHP pads to two digits): int(PHP's W)
  G  the hour with two digits (PHP gives no padding): PHP's H
  o  the same as y (PHP gives the ISO week-year): PHP's y
  B  always "0" (PHP gives Swatch beats)
  c  expands to "Y-m-d\\TH:i:sO" (no colon in the offset; PHP uses P)
  C  expands to "D M d H:i:s Y" (not a letter in PHP)
  O, P, Z, U  use the zone's standard offset only, never daylight time; Z is
     seconds WEST of UTC; U reads the wall-clock fields as local standard
     time. The standard offset comes from the C library (Python's
     time.timezone under TZ).
  e, T  the C library's standard-time name (time.tzname[0]): all of it (at
     most 30 characters) and its first three characters.
  I  daylight time in force at the moment of the call (the tests pin the
     clock), not at the date formatted: PHP's I at the pinned instant.
  t, g, h  follow PHP: February of a leap year has 29 days, the 12-hour clock
     reads 12 at midnight and noon.
Serial dates become fields by the library's rule: the fraction of a day times
86400, rounded up to a whole second once it is more than 10 microseconds past
one (a date stored for an exact second carries a little binary noise; that
noise is no part of a second). The format language itself (backslashes, the composite
letters, the 1024-character cap) is modelled below from its rules.

Run: python3 gen_date_format_cases.py > date_format_cases.inc
"""
import calendar
import datetime
import json
import math
import os
import random
import subprocess
import time

CAP = 1024
EPOCH_SERIAL = 25569
PHP_LETTERS = "dDjlNSwzFmMntLYyaAghHis"  # the letters that agree with PHP
FIELD_LETTERS = "dDjlNSwzWFmMntLYyoaABgGhHis"
ZONES = ["UTC", "Europe/London", "America/New_York", "Asia/Kolkata", "America/St_Johns"]


def php_dates(queries):
    """queries: list of (zone, timestamp, format) -> list of PHP date() texts."""
    script = r'''
$out = [];
foreach (json_decode(stream_get_contents(STDIN), true) as $q) {
  date_default_timezone_set($q[0]);
  $out[] = date($q[2], $q[1]);
}
echo json_encode($out);
'''
    run = subprocess.run(["php", "-r", script], input=json.dumps(queries).encode(), capture_output=True, check=True)
    return json.loads(run.stdout)


def serial_of(dt):
    base = datetime.datetime(1899, 12, 30)
    delta = dt - base
    return delta.days + delta.seconds / 86400.0


def serial_fields_timestamp(serial):
    """The library's rule: whole days plus the fraction times 86400 rounded up,
    as a wall-clock time; returned as the UTC timestamp of those fields."""
    fraction, whole = math.modf(serial)
    seconds = math.ceil(fraction * 86400.0 - 1e-5)
    return (int(whole) - EPOCH_SERIAL) * 86400 + seconds


def letter_values(php):
    """Maps each field letter to its text, from PHP's answers for PHP_LETTERS
    plus W and the rule letters."""
    values = dict(zip(PHP_LETTERS, php[:-1]))
    values["W"] = str(int(php[-1]))
    values["G"] = values["H"]
    values["o"] = values["y"]
    values["B"] = "0"
    return values


def php_field_query(zone, ts):
    return (zone, ts, "|".join(PHP_LETTERS) + "|W")


def expand_composite(fmt):
    for letter, expansion in (("r", "D, d M Y H:i:s O"), ("c", "Y-m-d\\TH:i:sO"), ("C", "D M d H:i:s Y")):
        at = fmt.find(letter)
        if at < 0:
            continue
        if len(fmt) - 1 + len(expansion) > CAP:
            return fmt
        return fmt[:at] + expansion + fmt[at + 1:]
    return fmt


def model_format(fmt, values):
    """The format language: composite letter first, then one scan with
    backslash escapes; the text stops growing at CAP characters (an
    expansion that would pass it is left unexpanded and the scan stops)."""
    if len(fmt) > CAP:
        return None
    work = expand_composite(fmt)
    out = ""
    at = 0
    while at < len(work) and len(out) + len(work) - at < CAP:
        while at + 1 < len(work) and work[at] == "\\":
            out += work[at + 1]
            at += 2
        if at == len(work):
            break
        c = work[at]
        if c in values:
            if len(out) + len(values[c]) + len(work) - at - 1 > CAP:
                break
            out += values[c]
        else:
            out += c
        at += 1
    out += work[at:]
    return out or None


def c_string(text):
    if text is None:
        return "nullptr"
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        else:
            out.append("\\x%02x\"\"" % ord(ch))
    return '"' + "".join(out) + '"'


def c_double(value):
    return repr(value)


def zone_standard(zone):
    os.environ["TZ"] = zone
    time.tzset()
    return time.timezone, time.tzname[0]


def offset_texts(west):
    def trunc_div(a, b):
        return int(a / b)

    def c_mod(a, b):
        return a - trunc_div(a, b) * b

    hours = -trunc_div(west, 3600)
    minutes = abs(trunc_div(c_mod(west, 3600), 60))
    sign = "-" if hours < 0 else "+"
    return "%s%02d%02d" % (sign, abs(hours), minutes), "%s%02d:%02d" % (sign, abs(hours), minutes)


def main():
    dt = datetime.datetime
    # Wall-clock instants for PHPDate: leap years and 29 February, year ends
    # and ISO week-years, the last Sundays of March and October around the
    # changes, midnight and noon, every ordinal suffix, the ends of the range.
    instants = [
        dt(2011, 1, 1, 12, 0, 0), dt(2011, 1, 1, 0, 0, 0), dt(2011, 1, 2, 0, 30, 0), dt(2011, 1, 3, 12, 30, 0),
        dt(2011, 1, 11, 11, 59, 59), dt(2011, 1, 12, 23, 59, 59), dt(2011, 1, 13, 1, 2, 3), dt(2011, 1, 21, 9, 0, 0),
        dt(2011, 1, 22, 13, 0, 0), dt(2011, 1, 23, 0, 0, 1), dt(2011, 1, 31, 22, 10, 0), dt(2011, 3, 2, 6, 7, 8),
        dt(2011, 3, 3, 18, 19, 20), dt(2012, 2, 28, 12, 0, 0), dt(2012, 2, 29, 0, 0, 0), dt(2012, 3, 1, 0, 0, 0),
        dt(2012, 12, 31, 23, 59, 59), dt(2013, 2, 15, 12, 0, 0), dt(2000, 2, 29, 13, 5, 9), dt(1999, 12, 31, 23, 59, 59),
        dt(2000, 1, 1, 0, 0, 0), dt(1970, 1, 1, 0, 0, 0), dt(1970, 1, 4, 12, 0, 0), dt(2036, 2, 5, 23, 59, 59),
        dt(2009, 12, 31, 8, 0, 0), dt(2010, 1, 3, 8, 0, 0), dt(2010, 1, 4, 8, 0, 0), dt(2015, 12, 31, 8, 0, 0),
        dt(2016, 1, 1, 8, 0, 0), dt(2016, 1, 3, 8, 0, 0), dt(2008, 12, 29, 8, 0, 0), dt(2004, 12, 31, 8, 0, 0),
        dt(2005, 1, 2, 8, 0, 0), dt(2021, 1, 3, 8, 0, 0), dt(2020, 12, 31, 8, 0, 0), dt(2026, 12, 31, 8, 0, 0),
        dt(2024, 3, 31, 0, 59, 0), dt(2024, 3, 31, 1, 0, 0), dt(2024, 3, 31, 2, 0, 0),
        dt(2024, 10, 27, 0, 59, 0), dt(2024, 10, 27, 1, 0, 0), dt(2024, 10, 27, 2, 0, 0),
        dt(1981, 7, 4, 11, 59, 59), dt(1981, 7, 4, 12, 0, 0), dt(1984, 9, 30, 21, 45, 0),
    ]
    serials = [serial_of(i) for i in instants]
    # Fractions that round up: to the next second, and to the next day.
    serials += [40544.99999, 40544.2, 49710.99999, 25569.0000001, 40544.499999]

    queries = [php_field_query("UTC", serial_fields_timestamp(s)) for s in serials]
    answers = php_dates(queries)
    rows = []
    field_format = "|".join(FIELD_LETTERS)
    for serial, php in zip(serials, answers):
        values = letter_values(php.split("|"))
        rows.append((serial, field_format, "|".join(values[c] for c in FIELD_LETTERS)))

    # The whole language on one date, with every field letter from the oracle.
    fixed_serial = serial_of(dt(2012, 2, 29, 13, 5, 9))
    fixed = letter_values(php_dates([php_field_query("UTC", serial_fields_timestamp(fixed_serial))])[0].split("|"))
    fixed["O"] = "+0000"  # the standard offset of UTC, where these cases run
    formats = [
        "\\Ym", "\\\\", "ab\\", "\\", "\\\\\\Y", "x\\y\\\\d", "Y r", "c c", "r c", "C", "C c r", "\\r", "\\c\\C",
        "LY", "NS", "jS", "dmY", "kqvx!?,.:;0123456789 ", "D, jS F Y H:i:s",
        "x" * 1024, "x" * 1025, "x" * 1023 + "d", "x" * 1022 + "d", "x" * 1023 + "l", "x" * 1020 + "l",
        "x" * 1008 + "r", "x" * 1009 + "r", "\\" * 1024, "\\" * 1023 + "d", "d" * 1024, "d" * 600, "l" * 200,
        "x" * 1015 + "\\\\\\\\\\\\\\\\\\d",
    ]
    rng = random.Random(7)
    pool = FIELD_LETTERS + "rcC\\\\\\ x-:"
    for _ in range(60):
        length = rng.choice([rng.randint(1, 40), rng.randint(300, 700), rng.randint(990, 1030)])
        formats.append("".join(rng.choice(pool) for _ in range(length)))
    language_rows = [(f, model_format(f, fixed)) for f in formats]

    # Zones: standard offset and name from the C library.
    zones = []
    for zone in ZONES:
        west, name = zone_standard(zone)
        zones.append((zone, west, name))

    # Zone letters for PHPDate, with the clock pinned to a summer instant.
    pinned = calendar.timegm((2024, 7, 1, 12, 0, 0))
    zone_serials = [serial_of(i) for i in (dt(2011, 1, 1, 12, 0, 0), dt(2024, 7, 1, 12, 0, 0), dt(2024, 3, 31, 1, 30, 0),
                                          dt(1970, 1, 1, 0, 0, 0), dt(2036, 2, 5, 23, 59, 59))]
    daylight_now = php_dates([(z, pinned, "I") for z, _, _ in zones])
    zone_rows = []
    for (zone, west, _), daylight in zip(zones, daylight_now):
        o, p = offset_texts(west)
        for serial in zone_serials:
            u = serial_fields_timestamp(serial) + west
            zone_rows.append((zone, serial, "O|P|Z|U|I", "|".join([o, p, str(west), str(u), daylight])))

    # PHPDateNow at pinned instants in each zone: around the changes of
    # 2024 in Europe and North America, a date past 2038, and a year end.
    now_instants = [
        calendar.timegm(t) for t in [
            (2024, 3, 31, 0, 59, 59), (2024, 3, 31, 1, 0, 0), (2024, 3, 31, 2, 0, 0),
            (2024, 10, 27, 0, 59, 59), (2024, 10, 27, 1, 0, 0), (2024, 10, 27, 2, 0, 0),
            (2024, 3, 10, 6, 59, 59), (2024, 3, 10, 7, 0, 0), (2024, 11, 3, 5, 59, 59), (2024, 11, 3, 6, 0, 0),
            (2011, 1, 1, 12, 0, 0), (1999, 12, 31, 23, 59, 59), (2040, 6, 1, 0, 0, 0), (2012, 2, 29, 4, 0, 0),
        ]
    ]
    now_queries = []
    for zone, _, _ in zones:
        for ts in now_instants:
            now_queries.append(php_field_query(zone, ts))
            now_queries.append((zone, ts, "I"))
    now_answers = php_dates(now_queries)
    now_rows = []
    for i, (zone, ts, _) in enumerate(now_queries[::2]):
        values = letter_values(now_answers[2 * i].split("|"))
        expected = "|".join(values[c] for c in FIELD_LETTERS) + "|" + now_answers[2 * i + 1]
        now_rows.append((zone, ts, field_format + "|I", expected))

    # ISO weeks around every year end of the range, from Python's isocalendar.
    iso_rows = []
    for year in range(1970, 2036):
        for day in [datetime.date(year, 12, d) for d in range(26, 32)] + [datetime.date(year + 1, 1, d) for d in range(1, 8)]:
            iso_rows.append((serial_of(dt(day.year, day.month, day.day, 12, 0, 0)), day.isocalendar()[1]))

    print("// Generated by gen_date_format_cases.py from php-cli's date() and the C")
    print("// library's zone settings; see the script for the letters derived from")
    print("// their own rules. Do not edit.")
    print("const SerialFormatCase kSerialLetterCases[] = {")
    for serial, fmt, expected in rows:
        print("    {%s, %s, %s}," % (c_double(serial), c_string(fmt), c_string(expected)))
    print("};")
    print("const double kLanguageSerial = %s;" % c_double(fixed_serial))
    print("const FormatCase kLanguageCases[] = {")
    for fmt, expected in language_rows:
        print("    {%s, %s}," % (c_string(fmt), c_string(expected)))
    print("};")
    print("const ZoneCase kZones[] = {")
    for zone, west, name in zones:
        print("    {%s, %d, %s}," % (c_string(zone), west, c_string(name)))
    print("};")
    print("const int64_t kPinnedSummerInstant = %d;" % pinned)
    print("const ZoneFormatCase kZoneLetterCases[] = {")
    for zone, serial, fmt, expected in zone_rows:
        print("    {%s, %s, %s, %s}," % (c_string(zone), c_double(serial), c_string(fmt), c_string(expected)))
    print("};")
    print("const IsoWeekCase kIsoWeekCases[] = {")
    for serial, week in iso_rows:
        print("    {%s, %d}," % (c_double(serial), week))
    print("};")
    print("const NowFormatCase kNowCases[] = {")
    for zone, ts, fmt, expected in now_rows:
        print("    {%s, %d, %s, %s}," % (c_string(zone), ts, c_string(fmt), c_string(expected)))
    print("};")


if __name__ == "__main__":
    main()
