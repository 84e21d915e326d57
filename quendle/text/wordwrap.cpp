// wordwrap.cpp -- WordWrap: breaks a text into lines of a given width at
// spaces, hyphens and tabs, or inside a word that has no such place.
#include <cstdint>
#include <cstring>

#include "frame/bytestring.h"

namespace {

bool IsBreakOpportunity(char c) { return c == ' ' || c == '-' || c == '\t'; }

// Walks the text line by line and hands each line's span to emit(start,
// length, last). A line ends after its last break opportunity once it grows
// past width; a line without one is cut before the character that overflows.
// Characters after that break opportunity carry over to the next line, where
// they cannot overflow again, so every character is looked at most twice.
template <typename Emit>
void ForEachLine(const char *text, size_t length, size_t width, Emit emit) {
  size_t start = 0;
  size_t lastBreak = 0;  // index of the line's last break opportunity, 0 for none
  size_t i = 0;
  while (i < length) {
    if (IsBreakOpportunity(text[i])) lastBreak = i;
    if (i - start + 1 <= width) {
      ++i;
      continue;
    }
    if (lastBreak > 0) {
      emit(start, lastBreak + 1 - start, false);
      start = lastBreak + 1;
      i = start;
      lastBreak = 0;
    } else {
      emit(start, i - start, false);
      start = i;
    }
  }
  emit(start, length - start, true);
}

}  // namespace

QUENDLE_API ByteString QCALL WordWrap(const char *text, int32_t width, int32_t *lines) {
  size_t length = text ? std::strlen(text) : 0;
  if (length == 0 || width < 1) {
    if (lines) *lines = 0;
    return nullptr;
  }
  if (length <= static_cast<size_t>(width)) {
    if (lines) *lines = 1;
    return frame::NewBinaryString(text, static_cast<uint32_t>(length));
  }

  // One walk to measure, one to write, so the result is allocated once.
  uint64_t total = 0;
  uint32_t count = 0;
  ForEachLine(text, length, static_cast<size_t>(width), [&](size_t, size_t span, bool last) {
    total += span + (last ? 0 : 2);
    ++count;
  });
  ByteString result = total <= UINT32_MAX ? frame::NewBinaryString(nullptr, static_cast<uint32_t>(total)) : nullptr;
  if (!result) {
    if (lines) *lines = 0;
    return nullptr;
  }
  char *out = result;
  ForEachLine(text, length, static_cast<size_t>(width), [&](size_t start, size_t span, bool last) {
    std::memcpy(out, text + start, span);
    out += span;
    if (!last) {
      *out++ = '\r';
      *out++ = '\n';
    }
  });
  if (lines) *lines = static_cast<int32_t>(count);
  return result;
}
