// png_reader.cpp -- PNG chunks, the zlib stream of rows, and the filters.
#include "documents/png_reader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "documents/inflate.h"

namespace documents {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type, CRC
constexpr uint32_t kMostChunkLength = 0x7FFFFFFF;
constexpr uint8_t kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgbAlpha = 6;

uint32_t ReadBig32(const unsigned char *at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

bool TypeIs(const unsigned char *type, const char *name) { return std::memcmp(type, name, 4) == 0; }

struct Header {
  uint32_t width;
  uint32_t height;
  uint8_t depth;
  uint8_t colourType;
  uint8_t interlace;
};

// Samples per pixel, or 0 for a colour type and depth PNG does not define.
unsigned SamplesPerPixel(uint8_t colourType, uint8_t depth) {
  const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  const bool wholeBytes = depth == 8 || depth == 16;
  switch (colourType) {
    case kGrey: return anyDepth ? 1 : 0;
    case kRgb: return wholeBytes ? 3 : 0;
    case kPalette: return anyDepth && depth <= 8 ? 1 : 0;
    case kGreyAlpha: return wholeBytes ? 2 : 0;
    case kRgbAlpha: return wholeBytes ? 4 : 0;
    default: return 0;
  }
}

ReadStatus ParseHeader(const unsigned char *data, uint32_t length, Header *header) {
  if (length != 13) return ReadStatus::kDamaged;
  header->width = ReadBig32(data);
  header->height = ReadBig32(data + 4);
  header->depth = data[8];
  header->colourType = data[9];
  header->interlace = data[12];
  if (header->width == 0 || header->height == 0 || header->width > kMostChunkLength ||
      header->height > kMostChunkLength) {
    return ReadStatus::kDamaged;
  }
  if (SamplesPerPixel(header->colourType, header->depth) == 0 || data[10] != 0 || data[11] != 0 ||
      header->interlace > 1) {
    return ReadStatus::kDamaged;
  }
  if (header->interlace == 1 || header->width > kMostPictureWidth) return ReadStatus::kUnsupported;
  return ReadStatus::kRead;
}

// The chunks the rows need, found and checked in one walk.
struct Chunks {
  Header header;
  std::vector<ColourKey> palette;
  std::vector<std::pair<size_t, uint32_t>> imageData;  // offset and length of each IDAT
  uint64_t imageDataBytes = 0;
};

ReadStatus WalkChunks(const unsigned char *bytes, size_t length, Chunks *chunks) {
  size_t p = sizeof kSignature;
  bool haveHeader = false, imageDataEnded = false;
  for (;;) {
    if (length - p < kChunkOverhead) return ReadStatus::kDamaged;
    const uint32_t chunkLength = ReadBig32(bytes + p);
    const unsigned char *type = bytes + p + 4;
    if (chunkLength > kMostChunkLength || chunkLength > length - p - kChunkOverhead) return ReadStatus::kDamaged;
    for (int k = 0; k < 4; ++k) {
      const unsigned char c = type[k];
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return ReadStatus::kDamaged;
    }
    const unsigned char *data = type + 4;
    if (Crc32(Crc32(0, type, 4), data, chunkLength) != ReadBig32(data + chunkLength)) return ReadStatus::kDamaged;
    const bool isHeader = TypeIs(type, "IHDR");
    if (isHeader != !haveHeader) return ReadStatus::kDamaged;  // first, and only first
    if (isHeader) {
      const ReadStatus status = ParseHeader(data, chunkLength, &chunks->header);
      if (status != ReadStatus::kRead) return status;
      haveHeader = true;
    } else if (TypeIs(type, "PLTE")) {
      if (chunkLength == 0 || chunkLength % 3 != 0 || chunkLength / 3 > 256 || !chunks->imageData.empty()) {
        return ReadStatus::kDamaged;
      }
      chunks->palette.clear();
      for (uint32_t k = 0; k < chunkLength; k += 3) chunks->palette.push_back(ColourKey8(data[k], data[k + 1], data[k + 2]));
    } else if (TypeIs(type, "IDAT")) {
      if (imageDataEnded) return ReadStatus::kDamaged;  // image data must come in one run of chunks
      chunks->imageData.emplace_back(static_cast<size_t>(data - bytes), chunkLength);
      chunks->imageDataBytes += chunkLength;
    } else if (TypeIs(type, "IEND")) {
      return chunks->imageData.empty() ? ReadStatus::kDamaged : ReadStatus::kRead;
    } else if (type[0] >= 'A' && type[0] <= 'Z') {
      return ReadStatus::kUnsupported;  // a critical chunk this reader does not know
    }
    if (!chunks->imageData.empty() && !TypeIs(type, "IDAT")) imageDataEnded = true;
    p += kChunkOverhead + chunkLength;
  }
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes a row's filter in place against the previous (unfiltered) row.
bool Unfilter(uint8_t filter, unsigned char *row, const unsigned char *previous, size_t rowBytes, size_t stride) {
  switch (filter) {
    case 0: return true;
    case 1:
      for (size_t k = stride; k < rowBytes; ++k) row[k] = static_cast<unsigned char>(row[k] + row[k - stride]);
      return true;
    case 2:
      for (size_t k = 0; k < rowBytes; ++k) row[k] = static_cast<unsigned char>(row[k] + previous[k]);
      return true;
    case 3:
      for (size_t k = 0; k < rowBytes; ++k) {
        const unsigned left = k >= stride ? row[k - stride] : 0;
        row[k] = static_cast<unsigned char>(row[k] + ((left + previous[k]) >> 1));
      }
      return true;
    case 4:
      for (size_t k = 0; k < rowBytes; ++k) {
        const int left = k >= stride ? row[k - stride] : 0;
        const int upLeft = k >= stride ? previous[k - stride] : 0;
        row[k] = static_cast<unsigned char>(row[k] + Paeth(left, previous[k], upLeft));
      }
      return true;
    default: return false;
  }
}

// Sample number k of a row of whole-byte samples (8 or 16 bits), scaled to 16 bits.
uint16_t Sample16(const unsigned char *row, uint64_t k, uint8_t depth) {
  if (depth == 16) return static_cast<uint16_t>(row[2 * k] << 8 | row[2 * k + 1]);
  return static_cast<uint16_t>(row[k] * 257);
}

// The colour of each value a pixel of one sample of up to 8 bits can hold:
// the palette's entries, or the grey levels scaled to 16 bits. A palette
// index without an entry has none (valid false).
struct SampleColours {
  ColourKey keys[256];
  unsigned count;  // values with a colour
};

SampleColours ColoursOfSamples(const Chunks &chunks) {
  SampleColours colours{};
  const Header &h = chunks.header;
  if ((h.colourType != kPalette && h.colourType != kGrey) || h.depth > 8) return colours;
  const unsigned values = 1u << h.depth;
  if (h.colourType == kPalette) {
    colours.count = static_cast<unsigned>(chunks.palette.size());
    for (unsigned k = 0; k < colours.count; ++k) colours.keys[k] = chunks.palette[k];
  } else {
    colours.count = values;
    for (unsigned k = 0; k < values; ++k) {
      const auto grey = static_cast<uint16_t>(k * 65535 / (values - 1));
      colours.keys[k] = MakeColourKey(grey, grey, grey, 0xFFFF);
    }
  }
  return colours;
}

bool RowKeys(const Chunks &chunks, const SampleColours &table, const unsigned char *row, ColourKey *keys) {
  const Header &h = chunks.header;
  if ((h.colourType == kPalette || h.colourType == kGrey) && h.depth <= 8) {
    // Samples packed into bytes, leftmost in the high bits.
    const unsigned depth = h.depth, mask = (1u << depth) - 1;
    for (uint32_t x = 0; x < h.width; ++x) {
      const uint64_t bit = uint64_t{x} * depth;
      const unsigned value = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
      if (value >= table.count) return false;
      keys[x] = table.keys[value];
    }
    return true;
  }
  for (uint32_t x = 0; x < h.width; ++x) {
    switch (h.colourType) {
      case kGrey: {
        const uint16_t g = Sample16(row, x, h.depth);
        keys[x] = MakeColourKey(g, g, g, 0xFFFF);
        break;
      }
      case kRgb:
        keys[x] = MakeColourKey(Sample16(row, 3 * uint64_t{x}, h.depth), Sample16(row, 3 * uint64_t{x} + 1, h.depth),
                                Sample16(row, 3 * uint64_t{x} + 2, h.depth), 0xFFFF);
        break;
      case kGreyAlpha: {
        const uint16_t g = Sample16(row, 2 * uint64_t{x}, h.depth);
        keys[x] = MakeColourKey(g, g, g, Sample16(row, 2 * uint64_t{x} + 1, h.depth));
        break;
      }
      default:
        keys[x] = MakeColourKey(Sample16(row, 4 * uint64_t{x}, h.depth), Sample16(row, 4 * uint64_t{x} + 1, h.depth),
                                Sample16(row, 4 * uint64_t{x} + 2, h.depth), Sample16(row, 4 * uint64_t{x} + 3, h.depth));
        break;
    }
  }
  return true;
}

// Inflates the image data row by row into the reading. The stream must end
// right after the last row, with no data after it.
ReadStatus ReadRows(const unsigned char *bytes, const Chunks &chunks, uint64_t rowBytes, PictureReading *reading) {
  const Header &h = chunks.header;
  const size_t bitsPerPixel = SamplesPerPixel(h.colourType, h.depth) * size_t{h.depth};
  const size_t stride = bitsPerPixel >= 8 ? bitsPerPixel / 8 : 1;
  const size_t filteredRow = static_cast<size_t>(rowBytes + 1);  // the filter byte, then the row
  InflaterHandle inflater = StartInflater(DeflateWrapping::kZlib);
  std::unique_ptr<unsigned char[]> rows(new (std::nothrow) unsigned char[2 * filteredRow]);
  std::unique_ptr<ColourKey[]> keys(new (std::nothrow) ColourKey[h.width]);
  if (!inflater || !rows || !keys) return ReadStatus::kNoMemory;
  const SampleColours table = ColoursOfSamples(chunks);
  unsigned char *row = rows.get();
  unsigned char *previous = rows.get() + filteredRow;
  std::memset(previous, 0, filteredRow);
  uint32_t y = 0;
  size_t filled = 0;
  size_t nextChunk = 0;
  const unsigned char *input = nullptr;
  size_t left = 0;
  for (;;) {
    if (left == 0 && nextChunk < chunks.imageData.size()) {
      input = bytes + chunks.imageData[nextChunk].first;
      left = chunks.imageData[nextChunk].second;
      ++nextChunk;
      continue;
    }
    // Past the last row the stream may only end: one byte of room shows
    // whether it would give more.
    unsigned char spare;
    unsigned char *out = y < h.height ? row + filled : &spare;
    const size_t room = y < h.height ? filteredRow - filled : 1;
    size_t used = 0, made = 0;
    const InflateStep step = Inflate(*inflater, input, left, &used, out, room, &made);
    if (step == InflateStep::kDamaged || (y == h.height && made != 0)) return ReadStatus::kDamaged;
    input += used;
    left -= used;
    filled += made;
    if (filled == filteredRow) {
      if (!Unfilter(row[0], row + 1, previous + 1, static_cast<size_t>(rowBytes), stride)) return ReadStatus::kDamaged;
      if (!RowKeys(chunks, table, row + 1, keys.get())) return ReadStatus::kDamaged;
      ReadingRow(*reading, h.height - 1 - y, keys.get());
      std::swap(row, previous);
      filled = 0;
      ++y;
    }
    if (step == InflateStep::kEnd) break;
    // No progress with input left cannot happen in a sound stream; without
    // input left, the data ran out before the stream ended.
    if (used == 0 && made == 0 && (left != 0 || nextChunk == chunks.imageData.size())) return ReadStatus::kDamaged;
  }
  uint64_t afterEnd = left;
  for (; nextChunk < chunks.imageData.size(); ++nextChunk) afterEnd += chunks.imageData[nextChunk].second;
  return y == h.height && afterEnd == 0 ? ReadStatus::kRead : ReadStatus::kDamaged;
}

}  // namespace

bool HasPngSignature(const unsigned char *bytes, size_t length) {
  return length >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

ReadStatus ReadPng(const unsigned char *bytes, size_t length, PictureReading *reading) {
  if (!HasPngSignature(bytes, length)) return ReadStatus::kNotFormat;
  Chunks chunks;
  ReadStatus status;
  try {
    status = WalkChunks(bytes, length, &chunks);
  } catch (const std::bad_alloc &) {
    return ReadStatus::kNoMemory;
  }
  if (status != ReadStatus::kRead) return status;
  const Header &h = chunks.header;
  if (h.colourType == kPalette && chunks.palette.empty()) return ReadStatus::kDamaged;
  const uint64_t bitsPerPixel = SamplesPerPixel(h.colourType, h.depth) * uint64_t{h.depth};
  const uint64_t rowBytes = (uint64_t{h.width} * bitsPerPixel + 7) / 8;
  // The rows the header claims must fit in what the data can expand to.
  if (uint64_t{h.height} * (rowBytes + 1) > MostInflated(chunks.imageDataBytes)) return ReadStatus::kDamaged;
  if (!ReadingStart(*reading, h.width, h.height)) return ReadStatus::kNoMemory;
  return ReadRows(bytes, chunks, rowBytes, reading);
}

}  // namespace documents
