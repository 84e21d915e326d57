"""A small model of the expression evaluator, written from its description
rather than from the C++ code, to give the tests their expected values.

Texts are Python byte strings. Every function returns (value, error) the way
the library does: value 0.0 whenever error is not 0.
"""
import math
import re
from decimal import Decimal, ROUND_HALF_EVEN, localcontext

SYNTAX, DIVISION_BY_ZERO, MISPLACED_OPERATOR, BRACKET_PLACE = 1, 2, 3, 4
NUMBER_TOO_FAR, NO_MEMORY, OVERFLOW, HEX_TOO_LONG = 5, 7, 8, 9
POWER_RANGE, ROMAN_TOO_LONG, BINARY_TOO_LONG = 10, 11, 12

OFFSET_LIMIT = 256


class Failure(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


# ---- numbers ------------------------------------------------------------------

_LEADING_NUMBER = re.compile(rb"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?")


def atof(buffer):
    """The longest leading decimal number of the buffer, correctly rounded; 0.0 without one."""
    match = _LEADING_NUMBER.match(buffer)
    return float(match.group(0)) if match else 0.0


def is_zero(v):
    # The zero tests treat a value that is not a number as 0.
    return v == 0.0 or math.isnan(v)


def int_view(v):
    """Truncate toward zero to 64 bits, read the low 32 bits as signed."""
    if math.isinf(v) or math.isnan(v):
        return 0
    t = int(v)
    if t < -(2 ** 63) or t >= 2 ** 63:
        return 0
    t &= 0xFFFFFFFF
    return t - 2 ** 32 if t >= 2 ** 31 else t


def as_int32(n):
    n &= 0xFFFFFFFF
    return n - 2 ** 32 if n >= 2 ** 31 else n


def c_pow(a, x):
    """pow() of the C library, without Python's exceptions."""
    try:
        return math.pow(a, x)
    except OverflowError:
        odd = float(x).is_integer() and int(x) % 2 == 1
        return -math.inf if a < 0 and odd else math.inf
    except ValueError:
        return math.nan


def c_floor(v):
    return v if math.isinf(v) or math.isnan(v) else float(math.floor(v))


def ten_decimals(v):
    """The text a bracketed value is written back as: ten decimals, a sign
    when the value's sign bit is set, '#INF' for what is not a finite number."""
    sign = "-" if math.copysign(1.0, v) < 0 else ""
    if math.isinf(v) or math.isnan(v):
        return (sign + "1.#INF").encode()
    with localcontext() as ctx:
        ctx.prec = 1000
        text = format(abs(Decimal(v)).quantize(Decimal("1E-10"), rounding=ROUND_HALF_EVEN), "f")
    return (sign + text).encode()


# ---- the engine ---------------------------------------------------------------

def _apply(op, a, x):
    if op == "add":
        return a + x
    if op == "subtract":
        return a - x
    if op == "divide":
        if is_zero(x):
            raise Failure(DIVISION_BY_ZERO)
        try:
            return a / x
        except ZeroDivisionError:  # not reached: is_zero caught it
            raise Failure(DIVISION_BY_ZERO)
    if op == "multiply":
        product = a * x
        if not is_zero(a) and not is_zero(x) and product == 0.0:
            raise Failure(OVERFLOW)
        return product
    ia, ix = int_view(a), int_view(x)
    if op == "xor":
        return float(as_int32(ia ^ ix))
    if op == "or":
        return float(as_int32(ia | ix))
    if op == "and":
        return float(as_int32(ia & ix))
    comparisons = {"gt": ia > ix, "lt": ia < ix, "eq": ia == ix, "le": ia <= ix, "ge": ia >= ix, "ne": ia != ix}
    if op in comparisons:
        return -1.0 if comparisons[op] else 0.0
    if op == "pow":
        if is_zero(a) or is_zero(x):
            raise Failure(POWER_RANGE)
        if x > 264:
            raise Failure(OVERFLOW)
        r = c_pow(a, x)
        if is_zero(r):
            raise Failure(POWER_RANGE)
        return r
    if op == "round":
        n = ix & 0xFFFF
        n = n - 0x10000 if n >= 0x8000 else n
        scale = c_pow(10.0, float(n))
        return c_floor(a * scale + 0.5) / scale if not is_zero(scale) else math.nan
    if op == "shl":
        return float(as_int32(ia << (ix & 31)))
    if op == "shr":
        return float(ia >> (ix & 31))
    if op == "mod":
        if is_zero(x):
            raise Failure(DIVISION_BY_ZERO)
        return math.fmod(a, x)
    raise AssertionError(op)


# Operators after the first operand, in the order they are tried.
_AFTER_OPERAND = [
    (b" gt ", "gt"), (b" lt ", "lt"), (b"<=", "le"), (b" le ", "le"), (b">=", "ge"), (b" ge ", "ge"),
    (b"!=", "ne"), (b" ne ", "ne"), (b"==", "eq"), (b" eq ", "eq"), (b" pow ", "pow"), (b" xor ", "xor"),
    (b" or ", "or"), (b" and ", "and"), (b" not ", "not"), (b" round ", "round"), (b"<<", "shl"),
    (b" shl ", "shl"), (b">>", "shr"), (b" shr ", "shr"), (b" mod ", "mod"),
    (b"+", "add"), (b"-", "subtract"), (b"~", "not"), (b"/", "divide"), (b"*", "multiply"), (b"^", "xor"),
    (b"|", "or"), (b"&", "and"), (b">", "gt"), (b"<", "lt"), (b"=", "eq"), (b"%", "mod"),
]

_DIGITS = b"0123456789."


def _prescan(text):
    run = 0
    for c in text:
        if c in b"()":
            raise Failure(BRACKET_PLACE)
        run = run + 1 if c in b"+-" else 0
        if run == 3:
            raise Failure(MISPLACED_OPERATOR)


def _evaluate(text):
    if not text:
        return 0.0
    _prescan(text)
    acc, have_first, op, prefix = 0.0, False, None, None
    n = len(text)
    at = lambda i: text[i:i + 1]
    p = 0
    while p < n:
        if text[p:p + 4].lower() == b"#inf":
            raise Failure(OVERFLOW)
        pair = text[p:p + 2]
        if pair == b"++":
            p += 1
        elif pair == b"--":
            if have_first and op is None:
                op = "add"
            p += 2
        elif pair == b"+-":
            p += 1
        elif pair == b"-+":
            if op is None:
                op = "subtract"
            else:
                prefix = "negate"
            p += 2
        if p >= n:
            break

        def take(i):
            if i > OFFSET_LIMIT:
                raise Failure(NUMBER_TOO_FAR)

        buffer = b""
        if (op is not None or prefix is not None) and at(p) in (b"+", b"-"):
            buffer += at(p)
            p += 1
        while p < n and at(p) in [bytes([c]) for c in _DIGITS]:
            take(p)
            buffer += at(p)
            p += 1
        if at(p) in (b"E", b"e") and at(p + 1) in (b"+", b"-") and p + 2 < OFFSET_LIMIT:
            buffer += text[p:p + 2]
            p += 2
            while p < n and at(p) in [bytes([c]) for c in _DIGITS]:
                take(p)
                buffer += at(p)
                p += 1
        if buffer:
            x = atof(buffer)
            if prefix == "negate":
                x = -x
            elif prefix == "complement":
                x = float(as_int32(~int_view(x)))
            prefix = None
            if op is None and not have_first:
                acc, have_first = x, True
            elif op is not None:
                acc = _apply(op, acc, x)
                op = None
            continue
        if p >= n:
            break
        c = at(p)
        if not have_first:
            prefix = None
            if c == b"-":
                prefix = "negate"
            elif c == b"~":
                prefix = "complement"
            else:
                raise Failure(SYNTAX)
            p += 1
            continue
        for notation, name in _AFTER_OPERAND:
            if text[p:p + len(notation)].lower() == notation:
                if name == "not":
                    prefix = None if prefix is not None else "complement"
                else:
                    if op is not None:
                        raise Failure(MISPLACED_OPERATOR)
                    op = name
                # a word keeps its trailing space for the next step
                p += len(notation) - 1 if notation.endswith(b" ") else len(notation)
                break
        else:
            if c in (b" ", b"\t"):
                p += 1
            else:
                raise Failure(SYNTAX)
    if op is not None:
        raise Failure(SYNTAX)
    return acc


def expr(text):
    try:
        return _evaluate(text), 0
    except Failure as failure:
        return 0.0, failure.code


def _closing_bracket(text, opening):
    if opening >= len(text) - 1:
        return None
    depth = 1
    for i in range(opening + 1, len(text)):
        if text[i:i + 1] == b"(":
            depth += 1
        elif text[i:i + 1] == b")":
            depth -= 1
            if depth == 0:
                return i
    return None


def resolve_brackets(text):
    """(value, error, final text): the first group is evaluated, written back
    with ten decimals and the text read again, until no bracket is left. The
    inner text is evaluated the same way, recursively, as described. The
    final text is None when a group could not be resolved."""
    while True:
        if not text:
            return 0.0, 0, text
        opening = text.find(b"(")
        if opening < 0:
            value, error = expr(text)
            return value, error, text
        closing = _closing_bracket(text, opening)
        if closing is None:
            return 0.0, SYNTAX, None
        value, error, _ = resolve_brackets(text[opening + 1:closing])
        if error:
            return 0.0, error, None
        text = text[:opening] + ten_decimals(value) + text[closing + 1:]


# ---- the front end --------------------------------------------------------------

_ROMAN_VALUES = {"I": 1, "V": 5, "X": 10, "L": 50, "C": 100, "D": 500, "M": 1000}
_ROMAN_ORDER = "IVXLCDM"


def roman_to_decimal(numeral):
    """The lenient Roman reader: a letter before a higher one is subtracted."""
    if not numeral or len(numeral) > 256:
        return 0
    negative = numeral[:1] == b"-"
    if negative:
        numeral = numeral[1:]
    letters = numeral.decode("latin-1").upper().replace(" ", "").replace("\t", "")
    thousands = len(letters) - len(letters.lstrip("M"))
    rest = letters[thousands:]
    total, i = 0, 0
    while i < len(rest):
        c = rest[i]
        if c not in _ROMAN_ORDER:
            return 0
        following = rest[i + 1] if i + 1 < len(rest) else ""
        if following in _ROMAN_VALUES and _ROMAN_ORDER.index(following) > _ROMAN_ORDER.index(c):
            total += _ROMAN_VALUES[following] - _ROMAN_VALUES[c]
            i += 2
        else:
            total += _ROMAN_VALUES[c]
            i += 1
    value = 1000 * thousands + total
    return as_int16(-value if negative else value)


def as_int16(n):
    n &= 0xFFFF
    return n - 0x10000 if n >= 0x8000 else n


def _replace_all(text, old, new):
    # Python's replace works left to right without overlap, as the rewrites do.
    return text.replace(old, new)


def _replace_literals(text, prefix, read_literal):
    """Repeats while the text holds the prefix: the literal found there is
    replaced by its decimal text, padded with spaces to the literal's length
    when shorter, written whole when longer."""
    while True:
        at = text.find(prefix)
        if at < 0:
            return text
        length, value = read_literal(text, at + len(prefix))
        decimal = str(value).encode()
        literal_length = len(prefix) + length
        text = text[:at] + decimal.ljust(literal_length, b" ") + text[at + literal_length:]


def _run(text, start, allowed, most):
    end = start
    while end < len(text) and end - start < most and text[end] in allowed:
        end += 1
    return end - start


def _binary_literal(text, start):
    length = _run(text, start, b"01", 33)
    if length > 32:
        raise Failure(BINARY_TOO_LONG)
    if length == 0:
        raise Failure(SYNTAX)
    return length, as_int32(int(text[start:start + length], 2))


def _roman_literal(text, start):
    length = 1 if text[start:start + 1] == b"-" else 0
    length += _run(text, start + length, b"ivxlcdm", 18 - length)
    if length > 17:
        raise Failure(ROMAN_TOO_LONG)
    if length == 0:
        raise Failure(SYNTAX)
    return length, roman_to_decimal(text[start:start + length])


def _hex_literal(text, start):
    length = _run(text, start, b"0123456789abcdef", 9)
    if length > 8:
        raise Failure(HEX_TOO_LONG)
    if length == 0:
        raise Failure(SYNTAX)
    return length, as_int32(int(text[start:start + length], 16))


_WORDS = [
    (b"true", b"-1"), (b"false", b"0"), (b" and ", b" & "), (b" shl ", b" << "), (b" shr ", b" >> "),
    (b" xor ", b" ^ "), (b"not ", b" ~ "), (b" mod ", b" % "), (b" or ", b" | "), (b" eq ", b" == "),
    (b" ne ", b" != "), (b" lt ", b" < "), (b" gt ", b" > "), (b" ge ", b" >= "), (b" le ", b" <= "),
]


def _protect(text, word):
    """Every window of one character, the word and one character becomes
    '?word?', windows taken left to right without overlap."""
    out, i = bytearray(text), 0
    width = len(word) + 2
    while i + width <= len(out):
        if out[i + 1:i + 1 + len(word)] == word:
            out[i] = out[i + width - 1] = ord("?")
            i += width
        else:
            i += 1
    return bytes(out)


def rewrite(text):
    """The text Expression hands to the bracket resolver."""
    if not text:
        raise Failure(NO_MEMORY)
    opening, closing = text.find(b"(") + 1, text.find(b")") + 1
    if opening > closing:
        raise Failure(BRACKET_PLACE)
    text = bytes(c + 32 if 65 <= c <= 90 else c for c in text).replace(b"\t", b" ")
    text = _replace_literals(text, b"&b", _binary_literal)
    text = _replace_literals(text.replace(b"&r", b"0r"), b"0r", _roman_literal)
    text = _replace_literals(text.replace(b"&h", b"0x"), b"0x", _hex_literal)
    for old, new in _WORDS:
        text = _replace_all(text, old, new)
    text = _protect(_protect(text, b"round"), b"pow")
    text = text.replace(b" ", b"").replace(b"?", b" ")
    for old, new in ((b"++", b"+"), (b"--", b"+"), (b"+-", b"-"), (b"-+", b"-")):
        text = _replace_all(text, old, new)
    return text


def expression(text):
    """(value, error) of the front end; the text ends at its first zero byte."""
    text = text.split(b"\0", 1)[0]
    try:
        rewritten = rewrite(text)
    except Failure as failure:
        return 0.0, failure.code
    value, error, _ = resolve_brackets(rewritten)
    return (0.0, error) if error else (value, 0)
