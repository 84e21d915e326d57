// BMP and DIB reader: bitmaps Python wrote at every bit count, bottom-up and
// top-down, give the same container bits; a bitmap broken in each of its
// fields is refused with what is wrong, and never read outside its bytes.
#include <gtest/gtest.h>

#include <string>

#include "codecs/bitmap.h"
#include "documents/dib_reader.h"
#include "documents_support.h"
#include "reader_cases.h"

namespace {

using documents::PictureReading;
using documents::ReadStatus;
using documents_test::BrokenCase;
using documents_test::Bits;
using documents_test::ExactBytes;
using documents_test::PictureCase;
using documents_test::Put16;
using documents_test::Put32;

// Copies the file into a heap block of exactly its size, so that reading past the end is caught.
// recorded receives the data length taken from the header.
ReadStatus ReadFile(const std::string &file, PictureReading *reading, uint32_t *recorded) {
  const ExactBytes bytes(file);
  return documents::ReadBmpFile(bytes.data(), bytes.size(), reading, recorded);
}

class BmpCases : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BmpCases, GiveTheContainerBits) {
  const PictureCase &c = GetParam();
  PictureReading reading;
  // Starts at a value the reader must overwrite. Files that are not one bit a pixel then show that
  // the reader set it to zero rather than leaving it as it was.
  uint32_t recorded = 99;
  ASSERT_EQ(ReadFile(c.file, &reading, &recorded), ReadStatus::kRead);
  // Each file holds the same picture: 32 x 6 pixels in two colours.
  EXPECT_EQ(reading.width, 32u);
  EXPECT_EQ(reading.height, 6u);
  EXPECT_EQ(reading.colourCount, 2u);
  EXPECT_EQ(Bits(reading), c.bits);
  // Only a bitmap of one bit a pixel records a container's data length.
  const bool oneBit = c.file[28] == 1;
  // Offset 28 is the info header's bit count. Offset 34 is its image size field, which is where a
  // container bitmap keeps its data length.
  EXPECT_EQ(recorded, oneBit ? documents_test::Get32(c.file, 34) : 0u);
}

TEST_P(BmpCases, ReadAsABareDibGiveTheSameBits) {
  const PictureCase &c = GetParam();
  // A bare DIB's bits follow its colour table; the files have none between.
  const std::string dib = c.file.substr(14);
  PictureReading reading;
  uint32_t recorded = 0;
  const ExactBytes bytes(dib);
  // ReadDib starts at the info header and finds the bits right after the colour table.
  ASSERT_EQ(documents::ReadDib(bytes.data(), bytes.size(), &reading, &recorded), ReadStatus::kRead);
  EXPECT_EQ(Bits(reading), c.bits);
}

// Turns a case name into a valid gtest name; anything other than letters and digits becomes '_'.
std::string CaseName(const ::testing::TestParamInfo<PictureCase> &info) {
  return documents_test::TestName(info.param.name);
}

// Runs both tests above once for each file in kBmpCases.
INSTANTIATE_TEST_SUITE_P(EveryBitCount, BmpCases, ::testing::ValuesIn(documents_test::kBmpCases), CaseName);

TEST(DibReader, RefusesABrokenBitmap) {
  // Offsets in the file: the info header starts at 14, the colour table at 54.
  const BrokenCase cases[] = {
      {"no signature", [](std::string &b) { b[0] = 'X'; }, ReadStatus::kNotFormat},
      {"the signature alone", [](std::string &b) { b.resize(2); }, ReadStatus::kDamaged},
      {"cut inside the info header", [](std::string &b) { b.resize(30); }, ReadStatus::kDamaged},
      {"the 12-byte header of OS/2", [](std::string &b) { Put32(b, 14, 12); }, ReadStatus::kUnsupported},
      {"a header of 200 bytes", [](std::string &b) { Put32(b, 14, 200); }, ReadStatus::kDamaged},
      {"no width", [](std::string &b) { Put32(b, 18, 0); }, ReadStatus::kDamaged},
      {"a negative width", [](std::string &b) { Put32(b, 18, 0xFFFFFFE0); }, ReadStatus::kDamaged},
      {"no height", [](std::string &b) { Put32(b, 22, 0); }, ReadStatus::kDamaged},
      {"the most negative height", [](std::string &b) { Put32(b, 22, 0x80000000); }, ReadStatus::kDamaged},
      {"two planes", [](std::string &b) { Put16(b, 26, 2); }, ReadStatus::kDamaged},
      {"3 bits a pixel", [](std::string &b) { Put16(b, 28, 3); }, ReadStatus::kDamaged},
      {"run-length compression", [](std::string &b) { Put32(b, 30, 2); }, ReadStatus::kUnsupported},
      {"masks at one bit a pixel", [](std::string &b) { Put32(b, 30, 3); }, ReadStatus::kUnsupported},
      {"wider than any container read", [](std::string &b) { Put32(b, 18, (1u << 20) + 32); },
       ReadStatus::kUnsupported},
      {"three colours at one bit", [](std::string &b) { Put32(b, 46, 3); }, ReadStatus::kDamaged},
      {"a colour table past the end", [](std::string &b) { b.resize(58); }, ReadStatus::kDamaged},
      {"the bits inside the colour table", [](std::string &b) { Put32(b, 10, 58); }, ReadStatus::kDamaged},
      {"the bits past the end", [](std::string &b) { Put32(b, 10, 1000); }, ReadStatus::kDamaged},
      {"a row short", [](std::string &b) { b.resize(b.size() - 1); }, ReadStatus::kDamaged},
      {"more rows than there are", [](std::string &b) { Put32(b, 22, 7); }, ReadStatus::kDamaged},
      {"a pixel past a one-colour table",
       [](std::string &b) {
         // Declares a table of one colour.
         Put32(b, 46, 1);
         // Moves the bits so they start right after that one entry.
         Put32(b, 10, 58);
         // Removes the second entry, so the file stays consistent. A pixel whose bit is 1 then
         // points past the table.
         b.erase(58, 4);
       },
       ReadStatus::kDamaged},
  };
  // Each case edits a fresh copy, so only one field is broken at a time.
  for (const BrokenCase &c : cases) {
    std::string bitmap = documents_test::kBmpCases[0].file;  // 1 bit, bottom-up
    c.edit(bitmap);
    PictureReading reading;
    uint32_t recorded = 0;
    // Status alone is checked. ExactBytes lets the sanitizer catch any read outside the edited
    // file.
    EXPECT_EQ(ReadFile(bitmap, &reading, &recorded), c.expected) << c.name;
  }
}

TEST(DibReader, RefusesABareDibWithoutItsHeader) {
  PictureReading reading;
  uint32_t recorded = 0;
  const std::string dib = documents_test::kBmpCases[0].file.substr(14);
  // Three short inputs: 3 bytes, too few for the header size field; 40 zero bytes, whose header
  // size is zero; and a header cut off at 30 bytes.
  for (const std::string &broken : {dib.substr(0, 3), std::string(40, '\0'), dib.substr(0, 30)}) {
    const ExactBytes bytes(broken);
    // The check accepts any refusal, since a bare DIB has no signature that would decide which
    // status is right.
    EXPECT_NE(documents::ReadDib(bytes.data(), bytes.size(), &reading, &recorded), ReadStatus::kRead);
  }
}

TEST(DibReader, SkipsAColourTableInFrontOfDirectColours) {
  // A 24-bit DIB may carry a table it does not use; the bits follow it.
  const std::string file = documents_test::kBmpCases[5].file;  // 24-bit
  // Keeps the 40-byte info header, inserts eight bytes (two table entries) that the 24-bit pixels
  // do not use, then puts the original bits after them.
  std::string dib = file.substr(14, 40) + std::string(8, '\x7F') + file.substr(54);
  // Offset 32 of the DIB is the info header's colour count. Setting it to 2 tells the reader the
  // table is there, so the bits start 8 bytes further on.
  Put32(dib, 32, 2);
  PictureReading reading;
  uint32_t recorded = 0;
  const ExactBytes bytes(dib);
  ASSERT_EQ(documents::ReadDib(bytes.data(), bytes.size(), &reading, &recorded), ReadStatus::kRead);
  // The bits come out the same, so the table was skipped and not read as pixels.
  EXPECT_EQ(Bits(reading), documents_test::kBmpCases[5].bits);
}

}  // namespace
