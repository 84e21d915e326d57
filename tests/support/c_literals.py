"""C++ literal spelling shared by the case generators beside the tests."""


def escape_bytes(data):
    """The bytes as the inside of a C string literal: printable ASCII as it is
    (quote and backslash escaped), every other byte as a three-digit octal
    escape, which never runs into a following digit the way \\x would."""
    out = ""
    for b in data:
        if b in (ord('"'), ord("\\")):
            out += "\\" + chr(b)
        elif 32 <= b < 127:
            out += chr(b)
        else:
            out += "\\%03o" % b
    return out
