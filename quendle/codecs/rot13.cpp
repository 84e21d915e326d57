// rot13.cpp -- the Rot13 letter rotation, done in the caller's own buffer.
#include "quendle.h"

namespace codecs {
namespace {

// Each byte's rotated form: letters move 13 places within their case,
// every other byte stays.
struct Rot13Table {
  char to[256];
  Rot13Table() {
    for (int c = 0; c < 256; ++c) {
      const int lower = c | 0x20;
      to[c] = static_cast<char>(lower >= 'a' && lower <= 'm' ? c + 13 : lower >= 'n' && lower <= 'z' ? c - 13 : c);
    }
  }
};
const Rot13Table kRot13;

}  // namespace
}  // namespace codecs

QUENDLE_API ByteString QCALL Rot13(char *text) {
  if (!text) return nullptr;
  for (char *c = text; *c; ++c) *c = codecs::kRot13.to[static_cast<unsigned char>(*c)];
  return text;
}
