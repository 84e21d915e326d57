#!/usr/bin/env python3
"""Writes the expected values of the expression tests from expr_model.py.

    python3 tests/quendle/expr/gen_expr_cases.py

Each table row is (group, text); the model gives value and error. Plain cases
are first checked against Python's own arithmetic, so the model is not only
checked against itself. The output, expr_cases.inc, is committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import expr_model as m  # noqa: E402

sys.setrecursionlimit(20000)

# ---- Expr ----------------------------------------------------------------------

EXPR = {
    "empty": [b"", b" ", b"5 ", b"5\t", b"5 3", b"5  "],
    "add and subtract": [b"2+3", b"2-3", b"2.5+0.25", b"-2-3", b"1+2+3+4", b"0.1+0.2", b"5-5"],
    "divide and multiply": [b"10/4", b"1/3", b"-9/2", b"2*3", b"2.5*4", b"7/7/7", b".5*4", b"5.*2"],
    "no precedence": [b"2+3*4", b"2*3+4", b"10-2*3", b"1+1/2", b"2*3-4/2", b"8/2/2", b"1-1-1"],
    "bitwise": [b"5&3", b"5 and 3", b"5 AND 3", b"5|3", b"5 or 3", b"5^3", b"5 xor 3", b"5 XoR 3",
                b"4294967295 and 1", b"-1 and 255", b"12.9 and 7.9", b"-12.9 and 255"],
    "comparisons": [b"5 gt 3", b"5>3", b"5 GT 3", b"3>5", b"5<3", b"3 lt 5", b"5==5", b"5=5", b"5 eq 5",
                    b"5!=5", b"5 ne 4", b"2.9>2", b"2.9 gt 2", b"-2.9<-2", b"3<=3", b"4 le 3", b"3>=3",
                    b"2 ge 3", b"4294967295<0", b"2147483648<0", b"1.5=1.9"],
    "power": [b"2 pow 10", b"2 POW 0.5", b"2 pow -1", b"-2 pow 3", b"9 pow 0.5", b"2 pow 264",
              b"2 pow 264.5", b"2 pow 265", b"2 pow 0", b"0 pow 2", b"-8 pow 0.5", b"2 pow -1075",
              b"10 pow 309", b"2 pow 3 pow 2"],
    "round": [b"2.567 round 2", b"1234 round -2", b"2.5 round 0", b"-2.5 round 0", b"1.005 round 2",
              b"7 round 65536", b"7 round 65535", b"0.5 round 400", b"12345.678 round -400",
              b"0.125 round 2", b"1234.5678 round -1", b"5 round -32768", b"0.1 round 22", b"0.7 round 23"],
    "shifts": [b"1 shl 31", b"1 shl 32", b"1 shl 33", b"3<<2", b"-16 shr 2", b"-16>>2", b"16 shr 36",
               b"-1 shr 31", b"1 shl -1", b"4294967295 shr 4"],
    "remainder": [b"7%2.5", b"7 mod 2.5", b"-7 mod 3", b"7 mod -3", b"7.5%2", b"1E+300 mod 7"],
    "division by zero": [b"10/0", b"7 mod 0", b"7%0", b"0/0", b"10/0.0", b"10/-0", b"5/0E+5"],
    "prefixes": [b"-5", b"~5", b"~~5", b"-~5", b"~-5", b"--3", b"-+5", b"~0", b"-", b"~", b"5 not 3",
                 b"5+~3", b"5+ not 3", b"5~3", b"-.5", b"~2147483648"],
    "sign runs": [b"5--3", b"2*--3", b"5-+3", b"5*-+3", b"5+-3", b"5*-3", b"5++3", b"5*++3", b"5*+3",
                  b"5---3", b"5+++3", b"5-+-3", b"+5", b"++5", b"5*-", b"5--", b"--", b"5 - -3", b"1-+5*2"],
    "operator placement": [b"5+", b"5+*3", b"5*/3", b"5 gt gt 3", b"5 gt * 3", b"5 and", b"5 shl",
                           b" 5", b"*5", b"5gt 3", b"5 gt3", b"5 ge3"],
    "unexpected characters": [b"5a", b"a", b"5 $ 3", b"5,3", b"1.#INF", b"#inf", b"5*#Inf",
                              b"5+\xff", b"\xe95", b"5 ? 3", b"5\n"],
    "brackets": [b"(5)", b"2*(3)", b"5)", b"(", b"5+3)", b"5---(3"],
    "numbers": [b"1.5E+3", b"1.5e-3", b"1.5e3", b"E+5", b"-E+5", b"1.2.3", b"1..2", b"..5",
                b"5.E+2", b"1E+", b"1E+999", b"-1E+999", b"1E-999", b"1E-310", b"1E+2.5",
                b"00012", b"9007199254740993", b"0.1E+1", b"123456789012345678901234567890"],
    "overflow": [b"1E-200*1E-200", b"1E+200*1E+200", b"-1E+200*1E+200", b"1E+308+1E+308",
                 b"1E+200*1E+200-1E+200*1E+200", b"1E+200*1E+200*0", b"1E-320*0.1", b"0*1E-200"],
}


def digits_at(offset):
    """A number whose last digit sits at the given offset."""
    return b"1+" + b" " * (offset - 2) + b"7"


EXPR["offset limit"] = [
    digits_at(256), digits_at(257), b"1" * 257, b"1" * 258, b"1+" + b" " * 300 + b"+",
    b" " * 255 + b"12", b"1" + b" " * 251 + b"+2E+5", b"1" + b" " * 252 + b"+2E+5",
    b"1" + b" " * 250 + b"*2E+5", b"1" + b" " * 255 + b"*-", b"1" + b" " * 254 + b"*-2",
    b"1" + b" " * 300 + b"#INF", b"0." + b"0" * 254 + b"1",
]


def chained(op, a, b):
    return f"({a}){op}({b})"


# Plain texts and what ordinary arithmetic says, evaluated left to right.
ARITHMETIC = [
    (b"2+3*4", (2 + 3) * 4), (b"2*3+4", 2 * 3 + 4), (b"10/4", 10 / 4), (b"1/3", 1 / 3),
    (b"10-2*3", (10 - 2) * 3), (b"2.5*4", 2.5 * 4), (b"7%2.5", math.fmod(7, 2.5)),
    (b"-7 mod 3", math.fmod(-7, 3)), (b"5&3", 5 & 3), (b"5|3", 5 | 3), (b"5^3", 5 ^ 3),
    (b"3<<2", 3 << 2), (b"-16>>2", -16 >> 2), (b"2 pow 10", 2 ** 10), (b"0.1+0.2", 0.1 + 0.2),
    (b"1.5E+3", 1500.0), (b"5--3", 5 - -3), (b"5*-3", 5 * -3), (b"~5", ~5),
    (b"8/2/2", 8 / 2 / 2), (b"1-1-1", 1 - 1 - 1), (b"1+1/2", (1 + 1) / 2),
]

# ---- ResolveBrackets ----------------------------------------------------------

BRACKETS = {
    "groups": [b"2*(3+4)", b"(1/3)*3", b"5-(0-3)", b"()", b"(5)", b"((5))", b"(1)+(2)", b"2(3)",
               b"(2)3", b"(1/3)", b"(-0.05)", b"(1234.5)", b"(0*-1)", b"2-(0*-1)", b"((1/3)*3)",
               b"(2/3)*3", b"(1/2048)", b"(3/2048)", b"(-1/2048)", b"(0.99999999999)",
               b"(0.00000000005)", b"(0.00000000015)", b"(1E-11)", b"(-1E-11)", b"(2 pow 70)",
               b"(1E+22)", b"(1E+23)", b"(4503599627370497)", b"(2 pow 200)", b"(-2 pow 201)"],
    "unbalanced": [b"((1)", b"(", b"(1", b"1+(", b")(", b"1)", b"(1))", b"(1)(", b")1(2)", b"(()",
                   b"(1/0)+(", b"(1)+((2)"],
    "errors inside": [b"(1/0)", b"(5+)", b"1+(2*(3/0))", b"(5 gt gt 3)", b"(5---3)", b"(#inf)",
                      b"(2 pow 0)", b"(1E-200*1E-200)", b"(1)+(1/0)+(", b"(" + b" " * 300 + b"1)"],
    "infinities": [b"(1E+200*1E+200)", b"(-1E+200*1E+200)", b"2*(1E+200*1E+200)",
                   b"(1E+200*1E+200*0)", b"(1E+200*1E+200)-5", b"5-(1E+200*1E+200)", b"(1E+200*1E+200 gt 0)"],
    "length limit": [b"(1)" * 21, b"(1)" * 22, b"1" + b"+(1)" * 20, b"1" + b"+(1)" * 21,
                     b"(2 pow 264)", b"(2 pow 264)*(2 pow 264)", b"(1E+245)", b"(1E+300)+1"],
}

# ---- Expression ---------------------------------------------------------------

EXPRESSION = {
    "examples": [b"2 + 3 * 4", b"2 + (3 * 4)", b"(1/3)*3", b"5 AND 3", b"not 0", b"5 and not 3",
                 b"true and false", b"true", b"false", b"TRUE", b"&hFF + 1", b"0xff+1", b"&b1010",
                 b"&rXIV * 2", b"&r-x", b"&rm", b"2.567 round 2", b"2 POW 8", b"5 - -3", b"5----3",
                 b"--5", b"   ", b"\t", b"5 mod 3", b"5 MOD 3", b"1 shl 4", b"256 SHR 4", b"5 xor 3",
                 b"5 or 3", b"5 or not 3", b"5 eq 5", b"5 ne 5", b"3 lt 5", b"3 gt 5", b"3 ge 3",
                 b"3 le 2", b"1.5E+3 + 1"],
    "brackets": [b")1(", b"(1", b"((1)", b"1)", b"(1))", b")", b"(", b"(1)(2)", b"2 * ( 3 + 4 )",
                 b"((((1+2)*3)-4)/5)", b"(1)+(1/0)+(", b"x)(", b"(5 gt 3) and (2 lt 4)", b"(&hff and not 1)"],
    "errors": [b"", b"0x123456789", b"0x12345678", b"&h", b"&b", b"&r", b"0x", b"&hg", b"&b2",
               b"&rz", b"10/0", b"5+*3", b"5---3", b"1.#inf", b"2 pow 265", b"2 pow 0", b"5a",
               b"&b" + b"1" * 32, b"&b" + b"1" * 33, b"&b" + b"0" * 32, b"&b1" + b"0" * 31,
               b"&b01111111111111111111111111111111", b"&r" + b"i" * 17, b"&r" + b"i" * 18,
               b"&r-" + b"i" * 16, b"&r-" + b"i" * 17, b"&r" + b"m" * 17, b"&h" + b"f" * 8,
               b"&h" + b"f" * 9, b"0x80000000", b"0x7fffffff", b"&HFFFFFFFF", b"0XFF",
               b"1" * 257, b"1" * 258, b"(1)" * 21, b"(1)" * 22, b"1 +" + b" " * 300 + b"2"],
    "literals": [b"&r-", b"&rmcmxciv", b"&RIM", b"&rmr", b"&rmrx", b"&r-m", b"0r5", b"&rx + &rv",
                 b"&b101 + &b11", b"&B101", b"&b101x", b"&h1f&h1", b"0x1e+5", b"&hc4653600",
                 b"&hc4653600x", b"&hc4653600&h5", b"10x5", b"&h10&b1", b"&rxlii round 0",
                 b"0xa and 0x3", b"&b1and 3", b"&b1 and 3", b"&r-x*-1"],
    "words": [b"5 AnD 3", b"5 and  not 3", b"5 and not not 3", b"not not 5", b"5 xor 3 or 1",
              b"5 shl 1 shr 1", b"untrue", b"5 eq eq 5", b"5 eqeq 5", b"5 roundabout 2", b"2 pow 3 pow 2",
              b"2 round round 2", b"2 pow pow 2", b"8 round pow 2", b"2.567round 2", b"round", b"2 pow", b"pow 2", b"5 ? 3", b"5?+3", b"5 le 3 or 1",
              b"10 ge 5 and 5 ne 4", b"true+true", b"falsehood",
              b"5 ornot 3", b"5 andnot 3", b"5 modnot 3", b"1 eq eq 1"],
    "signs": [b"5 + + 3", b"5 - + 3", b"5 + - 3", b"5 - - - 3", b"5------3", b"- 5", b"-+-5",
              b"2 * - 3", b"2 * -- 3", b"-(5)", b"-(-5)", b"5-(-3)", b"~(1)"],
    "hostile": [b"5+\xff", b"\xc9\xe9", b"5 \x80 3", b"1+1\x00+1", b"\x00", b"(\x00)", b"ZZ(1)"],
}

# Long texts, built by the test as head + unit * count + tail.
BUILT_EXPR = [
    ("many additions", b"", b"1+", 2000, b"1"),
    ("spaces past the limit", b"5", b" ", 65536, b""),
    ("operators past the limit", b"5", b" gt ", 10000, b""),
    ("hundreds of digits", b"", b"9", 256, b""),
    ("one digit past the limit", b"", b"9", 257, b""),
    ("hundreds of decimals", b"0.", b"3", 254, b""),
    ("long sign-free run", b"5", b"*~", 20000, b"2"),
    ("bytes above 127", b"", b"\xff", 65536, b""),
    ("prefixes before the first operand", b"", b"~", 65536, b"5"),
]

BUILT_BRACKETS = [
    ("nested", b"", b"(", 2000, b"1" + b")" * 2000),
    ("nested with operators", b"", b"(1+", 300, b"1" + b")" * 300),
    ("unclosed", b"", b"(", 5000, b"1"),
    ("unopened", b"1", b")", 5000, b""),
    ("side by side", b"", b"()", 5000, b""),
    ("side by side and added", b"0", b"+()", 20, b""),
]

BUILT_EXPRESSION = [
    ("nested", b"", b"(", 2000, b"1" + b")" * 2000),
    ("roman literals that grow", b"", b"&rm", 20000, b""),
    ("roman literals that grow, added", b"&rm", b"-&rm", 60, b""),
    ("hex literals that grow", b"", b"&hc4653600+", 5000, b"1"),
    ("words", b"1", b" and 1", 10000, b""),
    ("spaces", b"", b" ", 65536, b"7"),
    ("sign pairs", b"5", b"--", 20000, b"3"),
    ("binary literals", b"0", b"+&b1", 100, b""),
]

# ---- number text --------------------------------------------------------------

# Values written back with ten decimals: halves at the tenth decimal (n/2048
# with n odd are exact ties), carries, the sign of zero, the extremes.
TEN_DECIMALS = [7.0, 1 / 3, -0.05, 1234.5, 0.0, -0.0, 1 / 2048, 3 / 2048, 5 / 2048, -1 / 2048,
                0.99999999995, 0.99999999994999, 9.99999999996, 1e-11, -1e-11, 5e-11, 1.5e-10,
                2.5e-10, 4.9e-324, 2.0 ** 53 + 2, 1e22, 1e23, 2.0 ** 70, 1.7976931348623157e308,
                -1.7976931348623157e308, 123456789.123456789, 0.1, 1e-5, math.inf, -math.inf, math.nan]

# Operand texts as the engine cuts them out, read as atof reads them.
READ_DECIMAL = [b"0", b"5", b"-5", b"+5", b"5.", b".5", b"-.5", b".", b"-", b"+", b"1.2.3", b"1..2",
                b"E+5", b"-E+5", b"1.5E+3", b"1.5e-3", b"1E+", b"1E-", b"1.E+2", b"1E+2.5", b"1E+999",
                b"-1E+999", b"1E-999", b"-1E-999", b"1E-310", b"2.4703282292062328E-324",
                b"2.4703282292062327E-324", b"9007199254740993", b"0.1", b"00012.50",
                b"123456789012345678901234567890", b"1" * 257, b"0." + b"0" * 250 + b"1",
                b"1.7976931348623158E+308", b"1.7976931348623159E+308", b"0E+999"]

# ---- output -------------------------------------------------------------------


def c_string(data):
    out = []
    for c in data:
        if c == ord('"') or c == ord("\\"):
            out.append("\\" + chr(c))
        elif 32 <= c < 127 and c != ord("?"):
            out.append(chr(c))
        else:
            out.append("\\%03o" % c)  # octal: exactly three digits, never runs on
    return '"' + "".join(out) + '"'


def c_double(v):
    if math.isnan(v):
        return "kNaN"
    if math.isinf(v):
        return "kInfinity" if v > 0 else "-kInfinity"
    return v.hex()


def check_arithmetic():
    for text, expected in ARITHMETIC:
        value, error = m.expr(text)
        if error or value != float(expected):
            sys.exit(f"model disagrees with arithmetic on {text!r}: {value} ({error}) vs {expected}")
    # Bracketed plain texts: Python's result rounded to ten decimals per group.
    for text, expected in [(b"2*(3+4)", 14.0), (b"(10/4)+(1/4)", 2.75), (b"((2+3)*(4-1))", 15.0)]:
        value, error, _ = m.resolve_brackets(text)
        if error or value != expected:
            sys.exit(f"model disagrees with arithmetic on {text!r}")


def main():
    check_arithmetic()
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["// Generated by gen_expr_cases.py from the model in expr_model.py; do not edit.", ""]

    lines.append("#define QUENDLE_EXPR_CASES \\")
    for group, texts in EXPR.items():
        for text in texts:
            value, error = m.expr(text)
            lines.append(f'  {{"{group}", {c_string(text)}, {len(text)}, {c_double(value)}, {error}}}, \\')
    lines.append("")

    lines.append("#define QUENDLE_BRACKET_CASES \\")
    for group, texts in BRACKETS.items():
        for text in texts:
            value, error, final = m.resolve_brackets(text)
            lines.append(f'  {{"{group}", {c_string(text)}, {c_double(value)}, {error}, '
                         f'{c_string(final) if final is not None else "nullptr"}}}, \\')
    lines.append("")

    lines.append("#define QUENDLE_EXPRESSION_CASES \\")
    for group, texts in EXPRESSION.items():
        for text in texts:
            value, error = m.expression(text)
            lines.append(f'  {{"{group}", {c_string(text)}, {len(text)}, {c_double(value)}, {error}}}, \\')
    lines.append("")

    lines.append("#define QUENDLE_TEN_DECIMALS_CASES \\")
    for v in TEN_DECIMALS:
        lines.append(f'  {{{c_double(v)}, {c_string(m.ten_decimals(v))}}}, \\')
    lines.append("")

    lines.append("#define QUENDLE_READ_DECIMAL_CASES \\")
    for text in READ_DECIMAL:
        lines.append(f'  {{{c_string(text)}, {c_double(m.atof(text))}}}, \\')
    lines.append("")

    def built(name, rows, evaluate):
        lines.append(f"#define {name} \\")
        for what, head, unit, count, tail in rows:
            result = evaluate(head + unit * count + tail)
            lines.append(f'  {{"{what}", {c_string(head)}, {c_string(unit)}, {count}, {c_string(tail)}, '
                         f'{c_double(result[0])}, {result[1]}}}, \\')
        lines.append("")

    built("QUENDLE_BUILT_EXPR_CASES", BUILT_EXPR, m.expr)
    built("QUENDLE_BUILT_BRACKET_CASES", BUILT_BRACKETS, lambda t: m.resolve_brackets(t)[:2])
    built("QUENDLE_BUILT_EXPRESSION_CASES", BUILT_EXPRESSION, m.expression)

    with open(os.path.join(here, "expr_cases.inc"), "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
