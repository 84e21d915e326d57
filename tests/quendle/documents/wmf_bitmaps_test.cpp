// Metafile bitmaps: the DIB of a META_STRETCHDIB or META_DIBBITBLT record is
// found where the record format puts it, behind a placeable header too, past
// records that draw no bitmap; a record walk that leaves the bytes, or never
// meets the end-of-file record, is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/bitmap.h"
#include "documents/dib_reader.h"
#include "documents/wmf_bitmaps.h"
#include "documents_support.h"
#include "reader_cases.h"

namespace {

using documents::ByteSpan;
using documents::ReadStatus;
using documents_test::BrokenCase;
using documents_test::ExactBytes;
using documents_test::Put16;
using documents_test::Put32;

// The metafile is copied into a block of exactly its size, so any read past its end is caught by
// the sanitizer instead of passing silently.
ReadStatus Bitmaps(const std::string &metafile, std::vector<ByteSpan> *bitmaps) {
  const ExactBytes bytes(metafile);
  return documents::MetafileBitmaps(bytes.data(), bytes.size(), bitmaps);
}

// The container bits of the DIB a metafile's first bitmap record holds.
std::string FirstBitmapBits(const std::string &metafile) {
  // "no bitmap" and "unread" are returned in place of bits, so the EXPECT_EQ messages show which
  // step failed.
  std::vector<ByteSpan> bitmaps;
  if (Bitmaps(metafile, &bitmaps) != ReadStatus::kRead || bitmaps.empty()) return "no bitmap";
  // Each span's offset and length index into the metafile's own bytes, and the DIB is copied out
  // to an exact-size block before it is read.
  const ExactBytes dib(metafile.substr(bitmaps[0].offset, bitmaps[0].length));
  documents::PictureReading reading;
  uint32_t recorded = 0;
  if (documents::ReadDib(dib.data(), dib.size(), &reading, &recorded) != ReadStatus::kRead) return "unread";
  return documents_test::Bits(reading);
}

// Each generated metafile case holds one bitmap record at its recorded DIB offset, and its DIB
// must read as the same bits as the first BMP case.
TEST(MetafileBitmaps, FindsTheDibOfEachBitmapRecord) {
  for (const auto &c : documents_test::kMetafileCases) {
    std::vector<ByteSpan> bitmaps;
    ASSERT_EQ(Bitmaps(c.file, &bitmaps), ReadStatus::kRead) << c.name;
    ASSERT_EQ(bitmaps.size(), 1u) << c.name;
    EXPECT_EQ(bitmaps[0].offset, c.dibOffset) << c.name;
    EXPECT_EQ(FirstBitmapBits(c.file), documents_test::kBmpCases[0].bits) << c.name;
  }
}

TEST(MetafileBitmaps, FindsThemBehindAPlaceableHeaderAndOtherRecords) {
  const auto &c = documents_test::kMetafileCases[0];
  // A placeable header is 22 bytes and opens with the key 0x9AC6CDD7. Its remaining fields are
  // left at zero.
  std::string placeable(22, '\0');
  Put32(placeable, 0, 0x9AC6CDD7);
  std::string background = std::string(6, '\0') + std::string("\xFF\xFF\xFF\x00", 4);  // META_SETBKCOLOR
  // The record size counts 16-bit words: 5 words is 10 bytes, made of a 4-byte size, a 2-byte
  // function number (0x0201) and a 4-byte colour.
  Put32(background, 0, 5);
  Put16(background, 4, 0x0201);
  // The extra record goes after the 18-byte standard header, ahead of the first record, so the
  // bitmap record moves by 22 + 10 bytes.
  const std::string metafile = placeable + c.file.substr(0, 18) + background + c.file.substr(18);
  std::vector<ByteSpan> bitmaps;
  ASSERT_EQ(Bitmaps(metafile, &bitmaps), ReadStatus::kRead);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].offset, c.dibOffset + 22 + 10);
  EXPECT_EQ(FirstBitmapBits(metafile), documents_test::kBmpCases[0].bits);
}

TEST(MetafileBitmaps, RefusesABrokenMetafile) {
  // Each case edits one field: the type at 0, the header size in words at 2 (which must be 9), the
  // version at 4, or the first record's word size at 18. A record of 2 words is smaller than the
  // 3-word size and function of any record.
  const BrokenCase cases[] = {
      {"no header", [](std::string &m) { m.resize(10); }, ReadStatus::kNotFormat},
      {"type 3", [](std::string &m) { Put16(m, 0, 3); }, ReadStatus::kNotFormat},
      {"a header of 8 words", [](std::string &m) { Put16(m, 2, 8); }, ReadStatus::kNotFormat},
      {"version 2", [](std::string &m) { Put16(m, 4, 0x0200); }, ReadStatus::kNotFormat},
      {"a record of two words", [](std::string &m) { Put32(m, 18, 2); }, ReadStatus::kDamaged},
      {"a record past the end", [](std::string &m) { Put32(m, 18, 0x10000); }, ReadStatus::kDamaged},
      {"no end-of-file record", [](std::string &m) { m.resize(m.size() - 6); }, ReadStatus::kDamaged},
      {"an end-of-file record cut short", [](std::string &m) { m.resize(m.size() - 2); }, ReadStatus::kDamaged},
  };
  for (const BrokenCase &c : cases) {
    // Each case edits a fresh copy of the first generated metafile.
    std::string metafile = documents_test::kMetafileCases[0].file;
    c.edit(metafile);
    std::vector<ByteSpan> bitmaps;
    EXPECT_EQ(Bitmaps(metafile, &bitmaps), c.expected) << c.name;
  }
}

TEST(MetafileBitmaps, PassesOverABitmapRecordTooShortForItsDib) {
  // META_STRETCHDIB of 28 bytes: its fields, and no DIB after them.
  std::string metafile = documents_test::kMetafileCases[0].file.substr(0, 18) + std::string(28, '\0');
  // A record of 14 words, that is, 28 bytes, filled with the fields and no DIB behind them, starts
  // right after the 18-byte header.
  Put32(metafile, 18, 14);
  Put16(metafile, 22, 0x0F43);
  // The end-of-file record is 3 words long with function 0.
  metafile += std::string("\x03\0\0\0\0\0", 6);
  std::vector<ByteSpan> bitmaps;
  EXPECT_EQ(Bitmaps(metafile, &bitmaps), ReadStatus::kRead);
  // The short record is passed over rather than counted as damage, so the walk still reads the
  // whole file and finds no bitmap.
  EXPECT_TRUE(bitmaps.empty());
}

}  // namespace
