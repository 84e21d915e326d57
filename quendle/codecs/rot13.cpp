// rot13.cpp -- the Rot13 letter rotation, done in the caller's own buffer.
#include "quendle.h"

QUENDLE_API ByteString QCALL Rot13(char *text) {
  if (!text) return nullptr;
  for (char *c = text; *c; ++c) {
    const char lower = static_cast<char>(*c | 0x20);
    if (lower >= 'a' && lower <= 'm')
      *c = static_cast<char>(*c + 13);
    else if (lower >= 'n' && lower <= 'z')
      *c = static_cast<char>(*c - 13);
  }
  return text;
}
