// jpegheader.cpp -- whether a file is a JFIF or Exif picture, and its size in
// pixels from the frame header, without decoding the picture.
#include "files/jpegheader.h"

#include <cstring>

#include "platform/files.h"
#include "quendle.h"

namespace files {
namespace {

constexpr int kEnd = -1;
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStuffedZero = 0x00;
constexpr uint8_t kFirstFrameMarker = 0xC0;  // SOF0 to SOF3: the frame header
constexpr uint8_t kLastFrameMarker = 0xC3;
constexpr uint8_t kTemporary = 0x01;         // TEM, RST0..RST7 and SOI carry no length
constexpr uint8_t kFirstRestart = 0xD0;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
// The first segment's length field sits at offset 4 and counts itself.
constexpr uint32_t kFirstLengthOffset = 4;

// A buffered reader over a ReadChunk source: headers are read a byte at a
// time and segment bodies skipped without ever seeking.
struct Reader {
  ReadChunk read;
  void *source;
  uint8_t buffer[4096];
  uint32_t at;
  uint32_t end;
  bool ended;
};

bool Refill(Reader *reader) {
  if (reader->ended) return false;
  int64_t got = reader->read(reader->source, reader->buffer, sizeof reader->buffer);
  if (got <= 0 || got > static_cast<int64_t>(sizeof reader->buffer)) {
    reader->ended = true;
    return false;
  }
  reader->at = 0;
  reader->end = static_cast<uint32_t>(got);
  return true;
}

int NextByte(Reader *reader) {
  if (reader->at == reader->end && !Refill(reader)) return kEnd;
  return reader->buffer[reader->at++];
}

// Most significant byte first, as every JPEG field is stored; kEnd when the
// source ends inside it.
int32_t NextWord(Reader *reader) {
  int high = NextByte(reader);
  int low = NextByte(reader);
  if (high == kEnd || low == kEnd) return kEnd;
  return (high << 8) | low;
}

bool Skip(Reader *reader, uint32_t count) {
  while (count > 0) {
    if (reader->at == reader->end && !Refill(reader)) return false;
    uint32_t take = reader->end - reader->at < count ? reader->end - reader->at : count;
    reader->at += take;
    count -= take;
  }
  return true;
}

bool EqualsIgnoringCase(const uint8_t *bytes, const char *text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t c = bytes[i];
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
    if (c != static_cast<uint8_t>(text[i])) return false;
  }
  return true;
}

bool HasNoLength(int code) {
  return code == kTemporary || (code >= kFirstRestart && code <= kStartOfImage);
}

// What the walk met: whether a frame header marker was seen, and the
// dimensions read from it (0 for a field the source ended before).
struct Frame {
  bool found;
  uint16_t height;
  uint16_t width;
};

void ReadFrameFields(Reader *reader, Frame *frame) {
  frame->found = true;
  if (NextWord(reader) == kEnd) return;  // the segment length
  if (NextByte(reader) == kEnd) return;  // the sample precision
  int32_t height = NextWord(reader);
  if (height == kEnd) return;
  frame->height = static_cast<uint16_t>(height);
  int32_t width = NextWord(reader);
  if (width != kEnd) frame->width = static_cast<uint16_t>(width);
}

// Follows the segments by their lengths, so a frame header stored inside an
// Exif thumbnail is stepped over and the picture's own is found wherever it
// lies. Where the bytes do not continue with a marker (a length that lied),
// the walk searches on for the next one. Every step moves forward, so the
// walk ends at the end of the source at the latest; it also ends at the
// start of the scan data or the end of the image, before which the frame
// header must have come.
Frame WalkToFrame(Reader *reader) {
  Frame frame{false, 0, 0};
  int byte = NextByte(reader);
  while (byte != kEnd) {
    if (byte != kMarkerPrefix) {
      byte = NextByte(reader);
      continue;
    }
    int code = NextByte(reader);
    while (code == kMarkerPrefix) code = NextByte(reader);  // fill bytes before a marker
    if (code == kEnd || code == kEndOfImage || code == kStartOfScan) break;
    if (code >= kFirstFrameMarker && code <= kLastFrameMarker) {
      ReadFrameFields(reader, &frame);
      break;
    }
    if (code != kStuffedZero && !HasNoLength(code)) {
      int32_t length = NextWord(reader);
      if (length == kEnd) break;
      // A length below 2 cannot count its own field: search on from here.
      if (length >= 2 && !Skip(reader, static_cast<uint32_t>(length) - 2)) break;
    }
    byte = NextByte(reader);
  }
  return frame;
}

}  // namespace

bool HasJpegSignature(const uint8_t head[kJpegHeadLength]) {
  if (head[0] != 0xFF || head[1] != kStartOfImage || head[2] != kMarkerPrefix || head[3] == 0) return false;
  return EqualsIgnoringCase(head + 6, "JFIF", 4) || EqualsIgnoringCase(head + 6, "EX", 2);
}

int16_t ReadJpegHeader(ReadChunk read, void *source, uint16_t *width, uint16_t *height) {
  *width = 0;
  *height = 0;
  Reader reader{read, source, {}, 0, 0, false};
  uint8_t head[kJpegHeadLength];
  for (uint8_t &b : head) {
    int next = NextByte(&reader);
    if (next == kEnd) return 0;
    b = static_cast<uint8_t>(next);
  }
  if (!HasJpegSignature(head)) return 0;

  // The first segment ends where its length says; one that claims to end
  // inside the identifier just read is searched past instead.
  uint32_t firstLength = (uint32_t{head[kFirstLengthOffset]} << 8) | head[kFirstLengthOffset + 1];
  uint32_t firstEnd = kFirstLengthOffset + firstLength;
  if (firstEnd > kJpegHeadLength && !Skip(&reader, firstEnd - kJpegHeadLength)) return -1;

  Frame frame = WalkToFrame(&reader);
  *width = frame.width;
  *height = frame.height;
  return frame.found && (frame.width == 0 || frame.height == 0) ? 0 : -1;
}

}  // namespace files

namespace {

// A size the host's 32-bit signed length can hold.
constexpr uint64_t kLargestSize = 0x7FFFFFFF;

int64_t ReadFromFile(void *source, uint8_t *buf, uint32_t len) {
  return platform::ReadBytes(static_cast<platform::OpenedFile *>(source), buf, len);
}

// The low 32 bits of the file's size, as the platform's plain size query
// reports it; 0 when it cannot be opened or measured.
uint32_t MeasureFile(const char *name) {
  platform::OpenedFile *file = platform::OpenForReading(name);
  if (!file) return 0;
  uint64_t size = 0;
  bool measured = platform::FileSize(file, &size);
  platform::CloseFile(file);
  return measured ? static_cast<uint32_t>(size) : 0;
}

}  // namespace

QUENDLE_API int16_t QCALL JPEGHeader(const char *name, int16_t *width, int16_t *height, int32_t *size) {
  if (width) *width = 0;
  if (height) *height = 0;
  if (size) *size = 0;
  if (!name || !*name) return 0;
  uint32_t firstSize = MeasureFile(name);
  if (firstSize == 0) return 0;

  platform::OpenedFile *file = platform::OpenForReading(name);
  if (!file) return 0;
  int16_t result = 0;
  uint64_t length = 0;
  if (platform::FileSize(file, &length) && length > 0) {
    // A file that changed between the two measurements, or too long for a
    // 32-bit size, is reported as -1.
    bool steady = length <= kLargestSize && length == firstSize;
    if (size) *size = steady ? static_cast<int32_t>(length) : -1;
    if (steady) {
      uint16_t frameWidth = 0, frameHeight = 0;
      result = files::ReadJpegHeader(ReadFromFile, file, &frameWidth, &frameHeight);
      if (width) *width = static_cast<int16_t>(frameWidth);
      if (height) *height = static_cast<int16_t>(frameHeight);
    }
  }
  platform::CloseFile(file);
  return result;
}

QUENDLE_API int32_t QCALL JPEGCheck(const char *name) {
  int16_t width = 0, height = 0;
  int32_t size = 0;
  return JPEGHeader(name, &width, &height, &size) == -1 ? -1 : 0;
}
