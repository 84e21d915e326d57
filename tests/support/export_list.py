"""The export list as the checks beside the tests read it."""


def portable_exports(path):
    """{name: argument bytes on the 32-bit stack} of every export that every
    build has (the names before "[linux]"), in the list's order."""
    names = {}
    for raw in open(path, encoding="ascii"):
        line = raw.strip()
        if line == "[linux]":
            break
        if line and not line.startswith("#"):
            name, size = line.split("@")
            names[name] = int(size)
    return names
