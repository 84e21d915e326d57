// dib_reader.cpp -- BMP files and bare DIBs.
#include "documents/dib_reader.h"

#include <memory>
#include <new>

#include "common/little_endian.h"

namespace documents {
namespace {

// The "BM" file header that precedes the info header in a BMP file; its bytes 10..13 hold the
// offset of the pixel bits.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMostInfoHeaderSize = 124;  // BITMAPV5HEADER
constexpr uint32_t kUncompressed = 0;          // BI_RGB
constexpr uint32_t kBitFields = 3;             // BI_BITFIELDS

// A colour mask's channel scaled to 16 bits.
struct Channel {
  // Bits of a 16- or 32-bit pixel that hold this channel; shift is the index of the mask's lowest
  // set bit.
  uint32_t mask;
  unsigned shift;
  uint32_t most;  // mask >> shift
};

// Counts the mask's trailing zero bits: 0x03E0 gives shift 5 and most 31. A zero mask keeps most
// at 0, so Scaled returns 0 for that channel.
Channel ChannelOf(uint32_t mask) {
  Channel c{mask, 0, 0};
  if (mask == 0) return c;
  while (((mask >> c.shift) & 1) == 0) ++c.shift;
  c.most = mask >> c.shift;
  return c;
}

// Stretches the channel to 0..65535 through 64 bits, so a full 32-bit mask cannot overflow: a
// 5-bit value of 16 gives 16 * 65535 / 31 = 33824.
uint16_t Scaled(const Channel &c, uint32_t pixel) {
  if (c.most == 0) return 0;
  return static_cast<uint16_t>(uint64_t{(pixel & c.mask) >> c.shift} * 65535 / c.most);
}

// Filled by ReadLayout and then read by RowKeys and ReadPixels; table holds tableSize entries and
// is set only for 1-, 4- and 8-bit pictures.
struct Layout {
  uint32_t width;
  uint32_t height;
  bool topDown;
  uint16_t bitCount;
  uint64_t rowBytes;
  Channel red, green, blue;
  std::unique_ptr<ColourKey[]> table;
  uint32_t tableSize;
};

// Reads the info header at info (available bytes from there) and the colour
// table after it; *tableEnd receives where the table ends, from info.
ReadStatus ReadLayout(const unsigned char *info, size_t available, Layout *layout, size_t *tableEnd,
                      uint32_t *recordedLength) {
  // The header's first four bytes give its own size, which decides everything else.
  if (available < 4) return ReadStatus::kNotFormat;
  const uint32_t headerSize = common::ReadLittleEndian32(info);
  if (headerSize < kInfoHeaderSize || headerSize > kMostInfoHeaderSize) {
    // The 12-byte OS/2 header is told apart as unsupported; any other size outside 40..124 is not
    // an info header.
    return headerSize == 12 ? ReadStatus::kUnsupported : ReadStatus::kNotFormat;  // 12: the OS/2 header
  }
  // Every field read below lies in the first 40 bytes, so this check covers all of them.
  if (available < headerSize) return ReadStatus::kDamaged;
  const auto width = static_cast<int32_t>(common::ReadLittleEndian32(info + 4));
  const auto height = static_cast<int32_t>(common::ReadLittleEndian32(info + 8));
  const uint16_t planes = common::ReadLittleEndian16(info + 12);
  layout->bitCount = common::ReadLittleEndian16(info + 14);
  const uint32_t compression = common::ReadLittleEndian32(info + 16);
  const uint32_t imageSize = common::ReadLittleEndian32(info + 20);
  uint32_t coloursUsed = common::ReadLittleEndian32(info + 32);
  // A negative height means the rows are stored top down; zero sizes and INT32_MIN are refused.
  if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return ReadStatus::kDamaged;
  const uint16_t bits = layout->bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return ReadStatus::kDamaged;
  // Bit-field masks count only at 16 and 32 bits; every other compression, run-length included, is
  // unsupported.
  const bool masked = compression == kBitFields && (bits == 16 || bits == 32);
  if (compression != kUncompressed && !masked) return ReadStatus::kUnsupported;
  if (static_cast<uint32_t>(width) > kMostPictureWidth) return ReadStatus::kUnsupported;
  layout->width = static_cast<uint32_t>(width);
  layout->topDown = height < 0;
  layout->height = static_cast<uint32_t>(height < 0 ? -static_cast<int64_t>(height) : height);
  // Rows are padded to four bytes: 33 pixels at 1 bit take (33 + 31) / 32 * 4 = 8 bytes.
  layout->rowBytes = (uint64_t{layout->width} * bits + 31) / 32 * 4;

  size_t end = headerSize;
  if (masked) {
    // The masks follow a 40-byte header and lie inside the longer ones.
    const size_t masksAt = headerSize == kInfoHeaderSize ? headerSize : kInfoHeaderSize;
    // With the 40-byte header the three masks come after it, so the table starts 12 bytes later;
    // the longer headers hold the masks inside.
    if (headerSize == kInfoHeaderSize) end += 12;
    if (available < masksAt + 12) return ReadStatus::kDamaged;
    layout->red = ChannelOf(common::ReadLittleEndian32(info + masksAt));
    layout->green = ChannelOf(common::ReadLittleEndian32(info + masksAt + 4));
    layout->blue = ChannelOf(common::ReadLittleEndian32(info + masksAt + 8));
  } else if (bits == 16) {
    // Without masks, 16-bit pixels are read as 5 bits each of red, green and blue.
    layout->red = ChannelOf(0x7C00);
    layout->green = ChannelOf(0x03E0);
    layout->blue = ChannelOf(0x001F);
  } else {
    layout->red = ChannelOf(0xFF0000);
    layout->green = ChannelOf(0x00FF00);
    layout->blue = ChannelOf(0x0000FF);
  }
  layout->tableSize = 0;
  if (bits > 8) {
    // A table that direct colours do not use may still sit before the bits.
    if (available - end < uint64_t{coloursUsed} * 4) return ReadStatus::kDamaged;
    end += 4 * size_t{coloursUsed};
  } else {
    // A count of 0 means the full 2^bits entries; more than that is damage.
    const uint32_t most = 1u << bits;
    if (coloursUsed == 0) coloursUsed = most;
    if (coloursUsed > most) return ReadStatus::kDamaged;
    if (available - end < uint64_t{coloursUsed} * 4) return ReadStatus::kDamaged;
    layout->table.reset(new (std::nothrow) ColourKey[coloursUsed]);
    if (!layout->table) return ReadStatus::kNoMemory;
    for (uint32_t k = 0; k < coloursUsed; ++k) {
      const unsigned char *entry = info + end + 4 * k;  // blue, green, red, reserved
      // Entries are stored blue, green, red, reserved.
      layout->table[k] = ColourKey8(entry[2], entry[1], entry[0]);
    }
    layout->tableSize = coloursUsed;
    end += 4 * size_t{coloursUsed};
  }
  *tableEnd = end;
  *recordedLength = bits == 1 ? imageSize : 0;
  return ReadStatus::kRead;
}

// Indexed pixels are packed from the high bits down: at 4 bits pixel 3 is byte 1 shifted by 8 - 4
// * 2 = 0. An index past the table returns false, which the caller reports as damage.
bool RowKeys(const Layout &layout, const unsigned char *row, ColourKey *keys) {
  const uint16_t bits = layout.bitCount;
  for (uint32_t x = 0; x < layout.width; ++x) {
    if (bits <= 8) {
      const unsigned perByte = 8 / bits;
      const unsigned shift = 8 - bits * (1 + x % perByte);
      const unsigned index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
      if (index >= layout.tableSize) return false;
      keys[x] = layout.table[index];
      continue;
    }
    uint32_t pixel;
    if (bits == 16) {
      pixel = common::ReadLittleEndian16(row + 2 * size_t{x});
    } else if (bits == 24) {
      const unsigned char *p = row + 3 * size_t{x};
      pixel = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    } else {
      pixel = common::ReadLittleEndian32(row + 4 * size_t{x});
    }
    keys[x] = MakeColourKey(Scaled(layout.red, pixel), Scaled(layout.green, pixel), Scaled(layout.blue, pixel), 0xFFFF);
  }
  return true;
}

ReadStatus ReadPixels(const Layout &layout, const unsigned char *pixels, size_t available, PictureReading *reading) {
  // Every row must be present before anything is allocated or passed to the reading.
  if (uint64_t{layout.height} * layout.rowBytes > available) return ReadStatus::kDamaged;
  std::unique_ptr<ColourKey[]> keys(new (std::nothrow) ColourKey[layout.width]);
  if (!keys || !ReadingStart(*reading, layout.width, layout.height)) return ReadStatus::kNoMemory;
  for (uint32_t stored = 0; stored < layout.height; ++stored) {
    if (!RowKeys(layout, pixels + stored * layout.rowBytes, keys.get())) return ReadStatus::kDamaged;
    // Rows go to the reading numbered from the bottom, so top-down files are turned over.
    ReadingRow(*reading, layout.topDown ? layout.height - 1 - stored : stored, keys.get());
  }
  return ReadStatus::kRead;
}

}  // namespace

ReadStatus ReadBmpFile(const unsigned char *bytes, size_t length, PictureReading *reading, uint32_t *recordedLength) {
  *recordedLength = 0;
  if (length < 2 || bytes[0] != 'B' || bytes[1] != 'M') return ReadStatus::kNotFormat;
  if (length < kFileHeaderSize) return ReadStatus::kDamaged;
  Layout layout;
  size_t tableEnd = 0;
  const ReadStatus status =
      ReadLayout(bytes + kFileHeaderSize, length - kFileHeaderSize, &layout, &tableEnd, recordedLength);
  // The "BM" signature already named the format, so a header that is not an info header is damage.
  if (status != ReadStatus::kRead) return status == ReadStatus::kNotFormat ? ReadStatus::kDamaged : status;
  const uint32_t pixelsAt = common::ReadLittleEndian32(bytes + 10);
  // The pixels must start after the colour table and inside the file.
  if (pixelsAt < kFileHeaderSize + tableEnd || pixelsAt > length) return ReadStatus::kDamaged;
  return ReadPixels(layout, bytes + pixelsAt, length - pixelsAt, reading);
}

// A bare DIB starts at its info header, and its pixels follow the colour table directly;
// kNotFormat passes through unchanged.
ReadStatus ReadDib(const unsigned char *bytes, size_t length, PictureReading *reading, uint32_t *recordedLength) {
  *recordedLength = 0;
  Layout layout;
  size_t tableEnd = 0;
  const ReadStatus status = ReadLayout(bytes, length, &layout, &tableEnd, recordedLength);
  if (status != ReadStatus::kRead) return status;
  return ReadPixels(layout, bytes + tableEnd, length - tableEnd, reading);
}

}  // namespace documents
