// PNG reader: pictures Python wrote in every colour type and bit depth, with
// every filter, give the same container bits; a file broken in each of its
// parts is refused with what is wrong, and never read outside its bytes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "codecs/bitmap.h"
#include "documents/png_reader.h"
#include "documents_support.h"
#include "reader_cases.h"

namespace {

using documents::PictureReading;
using documents::ReadStatus;
using documents_test::BrokenCase;
using documents_test::Bits;
using documents_test::ExactBytes;
using documents_test::PictureCase;

// Wraps the file in an exact-size heap block so the sanitizer catches any read past its bytes.
ReadStatus Read(const std::string &file, PictureReading *reading) {
  const ExactBytes bytes(file);
  return documents::ReadPng(bytes.data(), bytes.size(), reading);
}

class PngCases : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PngCases, GiveTheContainerBits) {
  const PictureCase &c = GetParam();
  PictureReading reading;
  ASSERT_EQ(Read(c.file, &reading), ReadStatus::kRead);
  EXPECT_EQ(reading.width, 32u);
  EXPECT_EQ(reading.height, 6u);
  // The colour count depends on each file's colour type and depth.
  EXPECT_EQ(reading.colourCount, c.colours);
  // Some cases give no bits to compare. For those, only the size and the colour count are checked.
  if (!c.bits.empty()) {
    EXPECT_EQ(Bits(reading), c.bits);
  }
}

std::string CaseName(const ::testing::TestParamInfo<PictureCase> &info) {
  return documents_test::TestName(info.param.name);
}

// Runs the test once for each file in kPngCases, named after the case.
INSTANTIATE_TEST_SUITE_P(EveryColourType, PngCases, ::testing::ValuesIn(documents_test::kPngCases), CaseName);

// Chunks of a PNG, to be broken one at a time.
uint32_t Big32(const std::string &png, size_t at) {
  // PNG stores lengths and CRCs most significant byte first.
  uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(png[at + k]);
  return value;
}

void PutBig32(std::string &png, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) png[at + k] = static_cast<char>(value >> (24 - 8 * k));
}

// Where the first chunk of the type starts (its length field), or npos.
size_t FindChunk(const std::string &png, const char *type) {
  // Chunks begin after the 8-byte signature. Each chunk is 12 bytes of length, type and CRC plus
  // its data, so a 13-byte IHDR at 8 puts the next chunk at 33. The loop stops when fewer than 12
  // bytes remain.
  for (size_t p = 8; p + 12 <= png.size(); p += 12 + Big32(png, p)) {
    // Only the first chunk of a type is found, so edits that look up IDAT touch the first one.
    if (png.compare(p + 4, 4, type) == 0) return p;
  }
  return std::string::npos;
}

void FixCrc(std::string &png, size_t chunk) {
  const uint32_t length = Big32(png, chunk);
  // The CRC covers the type and the data, starting 4 bytes into the chunk.
  const auto *body = reinterpret_cast<const Bytef *>(png.data() + chunk + 4);
  // It is stored right after the data, at 8 + length.
  PutBig32(png, chunk + 8 + length, static_cast<uint32_t>(crc32(0, body, 4 + length)));
}

std::string Chunk(const char *type, const std::string &data) {
  std::string chunk(4, '\0');
  PutBig32(chunk, 0, static_cast<uint32_t>(data.size()));
  // Adds four zero bytes for the CRC, which FixCrc then fills in.
  chunk += std::string(type, 4) + data + std::string(4, '\0');
  FixCrc(chunk, 0);
  return chunk;
}

// Sets a header byte (or, with width, a 32-bit field) and mends the CRC.
std::function<void(std::string &)> SetHeader(size_t offset, uint32_t value, bool word = false) {
  return [=](std::string &png) {
    // Offsets count from the start of IHDR's data, 8 bytes into the chunk. Width is at 0, height
    // at 4, bit depth at 8, colour type at 9, compression at 10 and interlace at 12.
    const size_t header = FindChunk(png, "IHDR");
    if (word) {
      PutBig32(png, header + 8 + offset, value);
    } else {
      png[header + 8 + offset] = static_cast<char>(value);
    }
    // Mends the CRC, so the reader refuses the file for the field itself and not for a CRC
    // mismatch.
    FixCrc(png, header);
  };
}

// Replaces the image data with these raw rows, compressed (and extra bytes
// after the stream when given).
std::function<void(std::string &)> SetRows(const std::string &rows, const std::string &after = "") {
  return [=](std::string &png) {
    // compressBound gives room for the worst case. The string is then cut to the length compress
    // reports.
    uLongf length = compressBound(rows.size());
    std::string packed(length, '\0');
    compress(reinterpret_cast<Bytef *>(&packed[0]), &length, reinterpret_cast<const Bytef *>(rows.data()), rows.size());
    packed.resize(length);
    const size_t data = FindChunk(png, "IDAT");
    // Replaces the whole first IDAT, length, type, data and CRC together. The extra bytes go
    // inside the new chunk, after the zlib stream ends.
    png.replace(data, 12 + Big32(png, data), Chunk("IDAT", packed + after));
  };
}

std::string SoundRows(char filter) {
  std::string rows;
  // Six rows of 32 one-bit pixels. Each row is a filter byte and four data bytes, 30 bytes in all,
  // so keeping 29 of them drops the last byte.
  for (int y = 0; y < 6; ++y) rows += std::string(1, filter) + "\x0F\xF0\x33\xCC";
  return rows;
}

// Each edit is made to the first case, a palette image of 1 bit. Edits that change a chunk mend
// its CRC, so that only the part named is wrong.
TEST(PngReader, RefusesABrokenFile) {
  const BrokenCase cases[] = {
      {"no signature", [](std::string &p) { p[1] = 'Q'; }, ReadStatus::kNotFormat},
      {"cut inside a chunk", [](std::string &p) { p.resize(p.size() - 20); }, ReadStatus::kDamaged},
      {"a chunk length past the end", [](std::string &p) { PutBig32(p, FindChunk(p, "IDAT"), 0x10000); },
       ReadStatus::kDamaged},
      {"a wrong CRC", [](std::string &p) { p[FindChunk(p, "IHDR") + 20] ^= 1; }, ReadStatus::kDamaged},
      {"a chunk type that is no letters",
       [](std::string &p) {
         // Changes the first letter of IEND's type to a digit. The CRC is mended so only the type
         // rule fails.
         const size_t at = FindChunk(p, "IEND");
         p[at + 4] = '1';
         FixCrc(p, at);
       },
       ReadStatus::kDamaged},
      {"a chunk before the header", [](std::string &p) { p.insert(8, Chunk("tEXt", std::string("a\0b", 3))); }, ReadStatus::kDamaged},
      {"a header of 14 bytes",
       [](std::string &p) {
         const size_t at = FindChunk(p, "IHDR");
         // Rebuilds the 25-byte IHDR chunk with its 13 data bytes plus one more, under a valid
         // CRC.
         p.replace(at, 25, Chunk("IHDR", p.substr(at + 8, 13) + '\0'));
       },
       ReadStatus::kDamaged},
      {"a second header", [](std::string &p) { p.insert(33, p.substr(8, 25)); }, ReadStatus::kDamaged},
      {"no width", SetHeader(0, 0, true), ReadStatus::kDamaged},
      {"a height past 2^31", SetHeader(4, 0x80000000u, true), ReadStatus::kDamaged},
      {"depth 3", SetHeader(8, 3), ReadStatus::kDamaged},
      {"RGB of 1 bit", SetHeader(9, 2), ReadStatus::kDamaged},
      {"colour type 5", SetHeader(9, 5), ReadStatus::kDamaged},
      {"compression method 1", SetHeader(10, 1), ReadStatus::kDamaged},
      {"interlace method 2", SetHeader(12, 2), ReadStatus::kDamaged},
      {"interlaced", SetHeader(12, 1), ReadStatus::kUnsupported},
      {"wider than any container read", SetHeader(0, (1u << 20) + 32, true), ReadStatus::kUnsupported},
      {"more rows than the data could ever hold", SetHeader(4, 100000000, true), ReadStatus::kDamaged},
      {"one row more than the data holds", SetHeader(4, 7, true), ReadStatus::kDamaged},
      {"a critical chunk unknown to the reader",
       [](std::string &p) { p.insert(FindChunk(p, "IDAT"), Chunk("ZZZZ", "")); }, ReadStatus::kUnsupported},
      {"no palette", [](std::string &p) { p.erase(FindChunk(p, "PLTE"), 12 + 6); }, ReadStatus::kDamaged},
      {"a palette of 7 bytes",
       [](std::string &p) { p.replace(FindChunk(p, "PLTE"), 18, Chunk("PLTE", std::string(7, 'x'))); },
       ReadStatus::kDamaged},
      {"a pixel past the palette",
       [](std::string &p) { p.replace(FindChunk(p, "PLTE"), 18, Chunk("PLTE", "abc")); }, ReadStatus::kDamaged},
      {"a palette after the image data",
       [](std::string &p) { p.insert(FindChunk(p, "IEND"), Chunk("PLTE", "abcdef")); }, ReadStatus::kDamaged},
      {"image data split by another chunk",
       [](std::string &p) {
         // Splits the image data into two IDAT chunks with a tEXt chunk between them, so the IDAT
         // chunks are no longer consecutive.
         const size_t data = FindChunk(p, "IDAT");
         const std::string whole = p.substr(data + 8, Big32(p, data));
         p.replace(data, 12 + whole.size(),
                   Chunk("IDAT", whole.substr(0, 10)) + Chunk("tEXt", std::string("k\0v", 3)) + Chunk("IDAT", whole.substr(10)));
       },
       ReadStatus::kDamaged},
      {"no end chunk", [](std::string &p) { p.resize(FindChunk(p, "IEND")); }, ReadStatus::kDamaged},
      {"no image data", [](std::string &p) { p.erase(FindChunk(p, "IDAT"), 12 + Big32(p, FindChunk(p, "IDAT"))); },
       ReadStatus::kDamaged},
      {"a damaged stream", [](std::string &p) { p[FindChunk(p, "IDAT") + 8] ^= 0x20; }, ReadStatus::kDamaged},
      {"filter type 5", SetRows(SoundRows('\x05')), ReadStatus::kDamaged},
      {"a row short", SetRows(SoundRows('\0').substr(0, 29)), ReadStatus::kDamaged},
      {"a row too many", SetRows(SoundRows('\0') + std::string("\0\1\2\3\4", 5)), ReadStatus::kDamaged},
      {"bytes after the stream", SetRows(SoundRows('\0'), "junk"), ReadStatus::kDamaged},
  };
  for (const BrokenCase &c : cases) {
    // A fresh copy for each case, so cases do not build on one another.
    std::string png = documents_test::kPngCases[0].file;  // palette, 1 bit
    c.edit(png);
    PictureReading reading;
    EXPECT_EQ(Read(png, &reading), c.expected) << c.name;
  }
}

TEST(PngReader, SkipsAncillaryChunksAndReadsSplitImageData) {
  std::string png = documents_test::kPngCases[0].file;
  // An ancillary chunk with keyword, separator and text, 20 bytes in all. The reader must skip it.
  png.insert(FindChunk(png, "IDAT"), Chunk("tEXt", std::string("Comment\0made by hand", 20)));
  // Looked up again, because the insert moved the image data.
  const size_t data = FindChunk(png, "IDAT");
  const std::string whole = png.substr(data + 8, Big32(png, data));
  std::string pieces;
  // The same zlib stream, cut into IDAT chunks of at most 3 bytes.
  for (size_t k = 0; k < whole.size(); k += 3) pieces += Chunk("IDAT", whole.substr(k, 3));
  // An empty IDAT ends the run, so the reader must also accept a chunk with no data.
  png.replace(data, 12 + whole.size(), pieces + Chunk("IDAT", ""));
  PictureReading reading;
  ASSERT_EQ(Read(png, &reading), ReadStatus::kRead);
  // The bits match the unsplit file, so the pieces were joined in order.
  EXPECT_EQ(Bits(reading), documents_test::kPngCases[0].bits);
}

TEST(PngReader, KeepsBitsOnlyForAContainersSize) {
  std::string png = documents_test::kPngCases[0].file;
  // Height 5, with rows cut to match: five rows of 5 bytes.
  SetHeader(4, 5, true)(png);  // 32 x 5 is a container's size too
  SetRows(SoundRows('\0').substr(0, 25))(png);
  PictureReading reading;
  ASSERT_EQ(Read(png, &reading), ReadStatus::kRead);
  // At 32 x 5 the reader keeps the bits.
  EXPECT_TRUE(reading.image);
  png = documents_test::kPngCases[0].file;
  // At 24 pixels wide, each row holds a filter byte and three data bytes.
  SetHeader(0, 24, true)(png);  // 24 pixels: no container is that narrow
  std::string rows;
  for (int y = 0; y < 6; ++y) rows += std::string("\0\x0F\xF0\x33", 4);
  SetRows(rows)(png);
  // The same reading is reused. This read must replace what the first read left in it.
  ASSERT_EQ(Read(png, &reading), ReadStatus::kRead);
  // The file still reads, but no bits are kept, while the colour count and the row count are still
  // filled in.
  EXPECT_FALSE(reading.image);
  EXPECT_EQ(reading.colourCount, 2u);
  EXPECT_EQ(reading.bottomRowCount, 6u);
}

}  // namespace
