// container_picture.cpp -- a picture's bits back into the container's bitmap.
#include "documents/container_picture.h"

#include <algorithm>
#include <cstring>

#include "codecs/bitmap.h"
#include "common/little_endian.h"
#include "quendle.h"

namespace documents {
namespace {

// Header fields the length check reads, from the start of the data.
constexpr uint32_t kCompressionOffset = 18;
constexpr uint32_t kNameLengthOffset = 20;
constexpr uint32_t kNameOffset = 25;
constexpr uint8_t kRunLengthCompression = 1;
constexpr unsigned char kStreamMagic[4] = {0x52, 0x5A, 0x01, 0x00};
constexpr uint32_t kStreamHeaderBytes = 8;
// Each further zero byte at the data's end is 256 times less likely to be
// data than padding; past this many the tries stop.
constexpr uint32_t kMostLengthTries = 16;
// Scales tried when the header is not where it would be one to one.
constexpr uint32_t kMostScale = 8;

bool MarkerBit(uint32_t bit) {
  return (static_cast<unsigned char>(kContainerMarker[bit / 8]) >> (7 - bit % 8)) & 1;
}

// Whether the bottom rows show the marker when read as a picture of
// originalWidth pixels a row, stretched by width / originalWidth across and
// by rowScale (numerator / denominator) up: either way round.
bool ShowsMarker(const PictureReading &reading, const ColourKey *mainColours, uint32_t originalWidth,
                 uint64_t rowScaleNumerator, uint64_t rowScaleDenominator) {
  bool straight = true, inverted = true;
  for (uint32_t bit = 0; bit < kMarkerBits && (straight || inverted); ++bit) {
    const uint64_t column = (2 * uint64_t{bit % originalWidth} + 1) * reading.width / (2 * uint64_t{originalWidth});
    const uint64_t row = (2 * uint64_t{bit / originalWidth} + 1) * rowScaleNumerator / (2 * rowScaleDenominator);
    if (column >= reading.width || row >= reading.bottomRowCount) return false;
    const bool shown = BottomBit(reading, mainColours, static_cast<uint32_t>(row), static_cast<uint32_t>(column));
    straight = straight && shown == MarkerBit(bit);
    inverted = inverted && shown != MarkerBit(bit);
  }
  return straight || inverted;
}

bool MarkerOneToOne(const PictureReading &reading, const ColourKey *mainColours) {
  return ShowsMarker(reading, mainColours, reading.width, 1, 1);
}

// Whether the bottom rows hold the marker of a container a whole number of
// 32 pixels wide, stretched across (and as much or not at all upwards), or
// stretched upwards alone by a whole number.
bool MarkerScaled(const PictureReading &reading, const ColourKey *mainColours) {
  const uint64_t widest = 2 * uint64_t{reading.width};
  for (uint64_t original = 32; original <= widest; original += 32) {
    if (original == reading.width) continue;
    const auto width = static_cast<uint32_t>(original);
    if (ShowsMarker(reading, mainColours, width, reading.width, width) || ShowsMarker(reading, mainColours, width, 1, 1)) {
      return true;
    }
  }
  for (uint32_t scale = 2; scale <= kMostScale; ++scale) {
    if (ShowsMarker(reading, mainColours, reading.width, scale, 1)) return true;
  }
  return false;
}

// Whether the bottom rows hold the marker of a container up to 64 pixels
// wider whose right-hand columns were cut away (in a narrow container the
// marker runs over several rows): every bit still there matches, and enough
// of them are there that no other picture would.
bool MarkerCutAtRight(const PictureReading &reading, const ColourKey *mainColours) {
  constexpr uint32_t kMostCut = 64, kLeastBitsSeen = 64;
  const uint64_t narrowest = (uint64_t{reading.width} / 32 + 1) * 32;
  for (uint64_t original = narrowest; original <= uint64_t{reading.width} + kMostCut; original += 32) {
    bool straight = true, inverted = true;
    uint32_t seen = 0;
    for (uint32_t bit = 0; bit < kMarkerBits && (straight || inverted); ++bit) {
      const uint64_t column = bit % original, row = bit / original;
      if (column >= reading.width) continue;
      if (row >= reading.bottomRowCount) {
        straight = inverted = false;
        break;
      }
      const bool shown = BottomBit(reading, mainColours, static_cast<uint32_t>(row), static_cast<uint32_t>(column));
      straight = straight && shown == MarkerBit(bit);
      inverted = inverted && shown != MarkerBit(bit);
      ++seen;
    }
    if ((straight || inverted) && seen >= kLeastBitsSeen) return true;
  }
  return false;
}

// Whether the two bottom rows are the same pixels: rows of a container's data
// never are, so the picture was stretched upwards.
bool BottomRowsRepeat(const PictureReading &reading) {
  if (reading.bottomRowCount < 2) return false;
  const auto first = reading.bottomRows.begin();
  return std::equal(first, first + reading.width, first + reading.width);
}

// The data length the run-length stream settles, trying the lengths from
// the shortest; 0 when none deciphers to a stream of its own length.
uint32_t LengthOfStream(const unsigned char *data, uint32_t shortest, uint32_t longest, const LengthKey &key) {
  if (!key.password || !*key.password || longest < kNameOffset + kStreamHeaderBytes + 1) return 0;
  if (data[kCompressionOffset] != kRunLengthCompression) return 0;
  const uint32_t payloadStart = kNameOffset + data[kNameLengthOffset];
  const uint32_t last = std::min(longest, shortest + kMostLengthTries - 1);
  for (uint32_t length = shortest; length <= last; ++length) {
    if (length < payloadStart + kStreamHeaderBytes + 1) continue;
    const uint32_t payloadLength = length - payloadStart;
    char head[kStreamHeaderBytes];
    std::memcpy(head, data + payloadStart, sizeof head);
    QuendleCipher *cipher = CipherStart(key.password, key.tableKey, -1, static_cast<int32_t>(payloadLength));
    if (!cipher) return 0;
    CipherFeed(cipher, head, sizeof head);
    CipherEnd(cipher);
    if (std::memcmp(head, kStreamMagic, sizeof kStreamMagic) == 0 &&
        common::ReadLittleEndian32(head + 4) == payloadLength - kStreamHeaderBytes) {
      return length;
    }
  }
  return 0;
}

// Which colour is bit 1: the data starts with the marker, so when the bits
// read as its complement, the word processor stored the colours the other
// way round and every bit flips.
bool SetPolarity(PictureReading &reading, unsigned char *data, size_t dataBytes) {
  bool straight = true, inverted = true;
  for (uint32_t k = 0; k < kMarkerBytes; ++k) {
    const auto marker = static_cast<unsigned char>(kContainerMarker[k]);
    straight = straight && data[k] == marker;
    inverted = inverted && data[k] == static_cast<unsigned char>(~marker);
  }
  if (!straight && !inverted) return false;
  if (inverted) {
    for (size_t k = 0; k < dataBytes; ++k) data[k] = static_cast<unsigned char>(~data[k]);
    std::swap(reading.colours[0], reading.colours[1]);
  }
  return true;
}

}  // namespace

bool ContainerDataRange(uint32_t width, uint32_t height, uint32_t *least, uint32_t *most) {
  if (width < 32 || width % 32 != 0 || height < 1) return false;
  // From 32 pixels on the width is the square root of the bit count, so the
  // height is at least the width less one; narrower pictures hold no data.
  if (width > 32 && uint64_t{width} > uint64_t{height} + 1) return false;
  const uint64_t imageBytes = uint64_t{height} * width / 8;
  if (imageBytes + codecs::kBMPPixelOffset > static_cast<uint64_t>(INT32_MAX)) return false;
  const uint64_t first = std::max<uint64_t>(1, uint64_t{height - 1} * width / 8);
  bool found = false;
  for (uint64_t n = first; n <= imageBytes; ++n) {
    const codecs::BMPGeometry g = codecs::BMPGeometryFor(static_cast<uint32_t>(n));
    if (g.width != width || g.height != height) continue;
    if (!found) *least = static_cast<uint32_t>(n);
    *most = static_cast<uint32_t>(n);
    found = true;
  }
  return found;
}

Outcome ContainerFromReading(PictureReading &reading, uint32_t recordedLength, const LengthKey &key,
                             RecoveredBitmap *out) {
  if (reading.colourCount < 2) return Outcome::kNoPicture;
  ColourKey mainColours[2];
  FarthestColours(reading, &mainColours[0], &mainColours[1]);
  if (!MarkerOneToOne(reading, mainColours)) {
    if (MarkerScaled(reading, mainColours)) return Outcome::kScaled;
    return MarkerCutAtRight(reading, mainColours) ? Outcome::kCropped : Outcome::kNoPicture;
  }
  if (BottomRowsRepeat(reading)) return Outcome::kScaled;
  if (reading.colourCount > 2) return Outcome::kRecoloured;
  uint32_t least = 0, most = 0;
  if (!reading.image || !ContainerDataRange(reading.width, reading.height, &least, &most)) return Outcome::kCropped;

  auto *data = reinterpret_cast<unsigned char *>(reading.image.get()) + codecs::kBMPPixelOffset;
  const size_t dataBytes = static_cast<size_t>(uint64_t{reading.height} * reading.width / 8);
  if (!SetPolarity(reading, data, dataBytes)) return Outcome::kNoPicture;

  uint32_t length = 0;
  bool sure = true;
  // A length that fills the rows is what any writer records; only a shorter
  // one is the container's own.
  if (recordedLength >= least && recordedLength <= most && recordedLength < dataBytes) {
    length = recordedLength;
  } else {
    // Rows are padded with zero bytes, so the data ends at its last non-zero
    // byte or a little later; a non-zero byte where only padding can be means
    // rows are missing at the top.
    size_t end = dataBytes;
    while (end > 0 && data[end - 1] == 0) --end;
    if (end > most) return Outcome::kCropped;
    const uint32_t shortest = std::max<uint32_t>(least, static_cast<uint32_t>(end));
    const uint32_t settled = LengthOfStream(data, shortest, most, key);
    length = settled ? settled : shortest;
    sure = settled != 0 || shortest == most;
  }
  codecs::BMPWriteHeaders(length, PaletteColour(reading.colours[1]), PaletteColour(reading.colours[0]),
                          reading.image.get());
  out->image = std::move(reading.image);
  out->lengthSure = sure;
  return Outcome::kRecovered;
}

bool IsContainerBitmap(const unsigned char *bytes, size_t length, uint32_t *imageLength) {
  if (length < codecs::kBMPPixelOffset + kMarkerBytes) return false;
  const auto *at = reinterpret_cast<const char *>(bytes);
  const uint32_t dataLength = common::ReadLittleEndian32(at + 34);
  if (bytes[0] != 'B' || bytes[1] != 'M' || dataLength < 1 || dataLength > static_cast<uint32_t>(INT32_MAX)) {
    return false;
  }
  const codecs::BMPGeometry g = codecs::BMPGeometryFor(dataLength);
  if (g.fileBytes > length) return false;
  char expected[codecs::kBMPPixelOffset];
  codecs::BMPWriteHeaders(dataLength, 0, 0, expected);
  // Everything but the palette (54 bytes of headers) as the encrypting side writes it.
  if (std::memcmp(at, expected, codecs::kBMPHeadersSize) != 0) return false;
  if (std::memcmp(at + codecs::kBMPPixelOffset, kContainerMarker, kMarkerBytes) != 0) return false;
  *imageLength = static_cast<uint32_t>(g.fileBytes);
  return true;
}

}  // namespace documents
