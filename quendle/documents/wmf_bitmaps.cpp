// wmf_bitmaps.cpp -- the bitmap records of a Windows metafile.
#include "documents/wmf_bitmaps.h"

#include <cstdint>
#include <new>

#include "common/little_endian.h"

namespace documents {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;  // an optional 22-byte header in front
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;  // META_HEADER: 9 16-bit words
constexpr size_t kRecordHead = 6;   // size in words (32 bits), function (16 bits)
constexpr uint16_t kEndOfFile = 0x0000;

// Bitmap records, and where their DIB starts from the record's first byte.
struct BitmapRecord {
  uint16_t function;
  size_t dibOffset;
};
constexpr BitmapRecord kBitmapRecords[] = {
    {0x0F43, 28},  // META_STRETCHDIB: operation, colour use, source and destination rectangles
    {0x0B41, 26},  // META_DIBSTRETCHBLT: operation, source and destination rectangles
    {0x0940, 22},  // META_DIBBITBLT: operation, source position, size, destination position
};

size_t HeaderStart(const unsigned char *bytes, size_t length) {
  return length >= 4 && common::ReadLittleEndian32(bytes) == kPlaceableKey ? kPlaceableSize : 0;
}

}  // namespace

bool HasMetafileHeader(const unsigned char *bytes, size_t length) {
  const size_t at = HeaderStart(bytes, length);
  if (length < at + kHeaderSize) return false;
  const uint16_t type = common::ReadLittleEndian16(bytes + at);
  const uint16_t words = common::ReadLittleEndian16(bytes + at + 2);
  const uint16_t version = common::ReadLittleEndian16(bytes + at + 4);
  return (type == 1 || type == 2) && words == kHeaderSize / 2 && (version == 0x0100 || version == 0x0300);
}

ReadStatus MetafileBitmaps(const unsigned char *bytes, size_t length, std::vector<ByteSpan> *bitmaps) {
  bitmaps->clear();
  if (!HasMetafileHeader(bytes, length)) return ReadStatus::kNotFormat;
  size_t p = HeaderStart(bytes, length) + kHeaderSize;
  try {
    for (;;) {
      if (length - p < kRecordHead) return ReadStatus::kDamaged;  // no end-of-file record
      const uint64_t recordBytes = uint64_t{common::ReadLittleEndian32(bytes + p)} * 2;
      const uint16_t function = common::ReadLittleEndian16(bytes + p + 4);
      if (recordBytes < kRecordHead || recordBytes > length - p) return ReadStatus::kDamaged;
      if (function == kEndOfFile) return ReadStatus::kRead;
      for (const BitmapRecord &record : kBitmapRecords) {
        if (function == record.function && recordBytes > record.dibOffset) {
          bitmaps->push_back({p + record.dibOffset, static_cast<size_t>(recordBytes - record.dibOffset)});
        }
      }
      p += static_cast<size_t>(recordBytes);
    }
  } catch (const std::bad_alloc &) {
    return ReadStatus::kNoMemory;
  }
}

}  // namespace documents
