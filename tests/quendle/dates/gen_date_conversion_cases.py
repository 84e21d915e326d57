#!/usr/bin/env python3
"""Writes date_conversion_cases.inc: expected results of the serial-date,
Unix-time, hexadecimal and date-text conversions.

The oracles are Python's datetime, calendar, struct and float formatting,
adapted to the library's own rules where they differ:
  - a serial date becomes a wall-clock time by the rule of the date-format
    language: the fraction of a day times 86400, rounded up once it is more
    than 10 microseconds past a whole second; whole parts outside
    25569..49710 are refused (-1.0);
  - VBDateToCTime reads the wall-clock time as local standard time: the Unix
    time of the same fields in UTC (datetime) plus the zone's standard offset
    west of UTC (the C library's, through Python's time.timezone);
  - CTimeToVBDate is unixTime * 1.1574074074074073e-05 + 25569.0 (the same
    two IEEE operations in Python give the same double);
  - DSTAdjust adds the zone's daylight bias (time.altzone - time.timezone) in
    minutes times 0.0006944444444444445 of a day, or nothing in a zone
    without daylight time;
  - VBDateStr is Python's "%.12f" (correctly rounded, halves to even) cut to
    22 characters;
  - VBDateMsecs follows its four steps with math.modf and math.ceil, the
    16-bit truncation and C's remainder written out;
  - DateToHex / HexToDate are struct's little-endian bytes;
  - the UK/ISO date texts follow the parsing rules, written out below;
  - NumOrd is the English ordinal suffix (11, 12, 13, 111, 112... take "th");
    IsLeapYear is calendar.isleap.

Run: python3 gen_date_conversion_cases.py > date_conversion_cases.inc
"""
import calendar
import datetime
import math
import os
import struct
import time

from gen_date_format_cases import ZONES, c_string, serial_fields_timestamp

BASE = datetime.datetime(1899, 12, 30)
UNIX_EPOCH = datetime.datetime(1970, 1, 1)


def serial_to_wall_clock(serial):
    if math.isnan(serial) or not (25569 <= math.modf(serial)[1] <= 49710):
        return None
    return UNIX_EPOCH + datetime.timedelta(seconds=serial_fields_timestamp(serial))


def zone_settings(zone):
    os.environ["TZ"] = zone
    time.tzset()
    bias = (time.altzone - time.timezone) // 60 if time.daylight else None
    return time.timezone, bias


def c_double(value):
    if math.isnan(value):
        return "std::numeric_limits<double>::quiet_NaN()"
    if math.isinf(value):
        return ("-" if value < 0 else "") + "std::numeric_limits<double>::infinity()"
    text = repr(value)
    return text if ("." in text or "e" in text) else text + ".0"


def fixed12(value):
    return ("%.12f" % value)[:22]


def msecs(serial):
    if math.isnan(serial):
        return 0
    a = math.modf(serial)[0] * 100000.0
    b = math.modf(a)[0] * 10000.0 * 1000.0
    c = math.ceil(b)
    c = ((c + 32768) % 65536) - 32768
    return int(math.fmod(c, 1000))


def leading_number(piece):
    i = 0
    while i < len(piece) and piece[i] in " \t\n\v\f\r":
        i += 1
    sign = 1
    if i < len(piece) and piece[i] in "+-":
        sign = -1 if piece[i] == "-" else 1
        i += 1
    value = 0
    while i < len(piece) and piece[i].isdigit() and piece[i] in "0123456789":
        value = value * 10 + int(piece[i])
        i += 1
    return sign * value


def read_uk(text, low, high):
    if not (low <= len(text) <= high):
        return None
    pieces = [p for p in text.replace("-", "/").replace("\\", "/").split("/") if p]
    numbers = []
    for piece in pieces:
        if len(numbers) == 4:
            break
        value = leading_number(piece)
        if value > 0:
            numbers.append(value)
    if len(numbers) != 3:
        return None
    day, month, year = numbers
    if not (1 <= day <= 31 and 1 <= month <= 12):
        return None
    return day, month, year


def uk_short(text):
    date = read_uk(text, 5, 8)
    if not date:
        return None
    day, month, year = date
    digits = str(year)
    digits = "0" + digits if len(digits) == 1 else digits[:2]
    return ("20" if year < 51 else "19") + digits + "%02d%02d" % (month, day)


def uk_long(text):
    date = read_uk(text, 5, 10)
    if not date or not (1000 <= date[2] <= 9999):
        return None
    day, month, year = date
    return "%04d%02d%02d" % (year, month, day)


def iso_to_uk(text):
    if len(text) != 8 or not all(c in "0123456789" for c in text):
        return None
    return text[6:8] + "/" + text[4:6] + "/" + text[0:4]


def ordinal(n):
    if n < 1:
        return "xx"
    if n % 100 in (11, 12, 13):
        return "th"
    return {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")


def main():
    day = 1.0 / 86400
    serials = [25569.0, 25569.5, 40544.5, 40544.99999, 40544.999999, 40544.9999999, 40545.0 - day / 2,
               40545.0 - 1.5 * day, 45382.0625, 45474.5, 49710.0, 49710.99999, 49710.999999999, 25568.99,
               25568.0, 49711.0, -1.0, -25569.5, 0.0, 1e300, float("inf"), float("-inf"), float("nan"),
               40544.0 + 0.5 / 24, 36585.75, 50000.0]
    zones = [(z,) + zone_settings(z) for z in ZONES]

    ctime_rows = []
    for zone, west, _ in zones:
        for serial in serials:
            wall = serial_to_wall_clock(serial)
            expected = -1.0 if wall is None else float((wall - UNIX_EPOCH) // datetime.timedelta(seconds=1) + west)
            ctime_rows.append((zone, serial, expected))

    unix_times = [0.0, 86400.0, -86400.0, 1.5, 1293883200.0, 2147483647.0, 2147483648.0, 4102444800.0,
                  -2208988800.0, -2209161600.0, 253402300799.0, 1e18, -1e18]
    vb_rows = [(t, t * 1.1574074074074073e-05 + 25569.0) for t in unix_times]
    # Datetime agrees on every whole day of those.
    for t, serial in vb_rows:
        if abs(t) < 1e12 and t % 86400 == 0:
            assert serial == (UNIX_EPOCH + datetime.timedelta(seconds=t) - BASE).days

    dst_rows = [(zone, bias) for zone, _, bias in zones]

    str_values = [40544.5, 0.0, -0.0, 1.0, -1.0, 25569.0000001, 40544.123456789012, 0.5e-12, 1.5e-12, 2.5e-12,
                  40544.0 + 2.0 ** -13, 123456789.123456789, 1234567890.5, -123456789.987654, 1e21, -1e300,
                  2.0 ** 70, 1e-300, float("inf"), float("-inf"), float("nan"), 0.9999999999995, 9.9999999999995]
    str_rows = [(v, fixed12(v)) for v in str_values]

    msec_values = [40544.5, 40544.123456789, 40544.00000123, 40544.00001, 40544.999999999, -40544.123456789,
                   0.0, 0.00000001, 0.000000015, 1.000000999, 12345.6789012345, 1e10 + 0.5, float("inf"),
                   float("nan"), 0.0000049999, -0.0000049999, 0.000009]
    msec_rows = [(v, msecs(v)) for v in msec_values]

    hex_values = [0.0, -0.0, 1.0, 40544.5, -2.5, 1e-310, float("inf"), float("-inf"), 5e-324,
                  1.7976931348623157e308, 25569.0]
    hex_rows = [(v, struct.pack("<d", v).hex().upper()) for v in hex_values]

    uk_texts = ["05/04/11", "1-2-99", "1/2/50", "1/2/51", "5/4/x", "0/4/11", "32/1/11", "1/13/11", "31/2/11",
                "1/1/2011", "5\\4\\11", "5//4//11", "/5/4/11/", "5/4/11/9", "5/4/0/11", "1/1/1", "1/1/9",
                "-5/4/11", "+5/4/11", " 5/ 4/11", "5a/4b/11c", "1/2/3/", "12345678", "1/2/", "1/2", "1/2/345",
                "1/2/3456", "31/12/99", "1/1/100", "01/01/01", "", "1/2/3", "1/2/3/4/5", "1/2/-3/4", "//////",
                "5/4/2011", "5/4/11", "05/04/2011", "31/12/1999", "1/1/999", "1/1/1000", "1/1/9999", "1/1/10000",
                "29/2/2012", "31/2/2011", "1/1/20111", "5-4-2011", "5\\4\\2011", "10/10/2010/", "1/1/123456",
                "1 / 1 / 2011", "1/1/2011x", "1/1/2011/5", "\t1/1/2011", "99/1/2011", "1/1/01000"]
    uk_rows = [(t, uk_short(t), uk_long(t)) for t in uk_texts]

    iso_texts = ["20110405", "2011045", "2011-4-5", "201104051", "00000000", "99999999", "2011040a", " 2011040",
                 "+2011040", "", "20111345", "2011\x0045", "12345678"]
    iso_rows = [(t, iso_to_uk(t.split("\x00")[0]) if "\x00" in t else iso_to_uk(t)) for t in iso_texts]

    leap_years = [1900, 2000, 2012, 2011, 2100, 2400, 0, 4, -4, -100, -400, 1, -1, 32767, -32768, 1996, 1800]
    leap_rows = [(y, -1 if calendar.isleap(y) else 0) for y in leap_years]

    ord_numbers = list(range(-3, 40)) + [100, 101, 102, 103, 104, 110, 111, 112, 113, 114, 121, 211, 212, 213,
                                         1011, 1012, 1013, 1021, 32767, 32761, 32711, -5, -32768]
    ord_rows = [(n, ordinal(n)) for n in ord_numbers]

    tables = [
        ("ZoneSerialCase", "kCTimeCases", [(c_string(z), c_double(v), c_double(e)) for z, v, e in ctime_rows]),
        ("DoublePair", "kVBDateCases", [(c_double(t), c_double(v)) for t, v in vb_rows]),
        ("ZoneBias", "kDaylightBiases",
         [(c_string(z), "true" if b is not None else "false", str(b or 0)) for z, b in dst_rows]),
        ("DoubleText", "kSerialTextCases", [(c_double(v), c_string(t)) for v, t in str_rows]),
        ("DoubleShort", "kMsecCases", [(c_double(v), str(m)) for v, m in msec_rows]),
        ("DoubleText", "kHexCases", [(c_double(v), c_string(t)) for v, t in hex_rows]),
        ("UkCase", "kUkCases", [(c_string(t), c_string(a), c_string(b)) for t, a, b in uk_rows]),
        ("TextPair", "kIsoCases", [(c_string(t), c_string(u)) for t, u in iso_rows]),
        ("ShortLong", "kLeapCases", [(str(y), str(l)) for y, l in leap_rows]),
        ("ShortText", "kOrdinalCases", [(str(n), c_string(x)) for n, x in ord_rows]),
    ]
    print("// Generated by gen_date_conversion_cases.py from Python's datetime, calendar,")
    print("// struct and float formatting, adapted to the library's rules (see the")
    print("// script). Do not edit.")
    for record, name, rows in tables:
        print("const %s %s[] = {" % (record, name))
        for row in rows:
            print("    {%s}," % ", ".join(row))
        print("};")


if __name__ == "__main__":
    main()
