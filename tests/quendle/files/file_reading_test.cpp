/*
 * Tests ReadFileToString and FileLength in a scratch directory. ReadFileToString returns a
 * ByteString, which Take turns into a std::string, and it reports through an optional error
 * pointer: 0 for success or an empty file, 1 for an empty or null name, 2 for a missing file, 3
 * for what is not a regular file and 4 when the whole file does not fit. FileLength gives, as an
 * int32_t, the size of the first file a wildcard search finds, and 0 when nothing matches. The
 * sparse-file tests skip where the file system cannot hold such files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::Take;

// ---- ReadFileToString ------------------------------------------------------------------

using ReadFileToStringTest = testing_support::ScratchDirTest;

TEST_F(ReadFileToStringTest, ReadsTheWholeFileOrItsFirstPart) {
  // Ten bytes with a zero at index 4, so a reader that stops at a zero byte would return only
  // "0123".
  const std::string content("0123\0" "56789", 10);
  WriteFile("ten.bin", content);
  struct Case {
    int32_t maximum;
    std::string expected;
  };
  // A maximum of 0 or below reads the whole file, one of 10 or more reads all ten bytes, and a
  // smaller one reads that many bytes.
  const Case cases[] = {{0, content}, {-5, content}, {4, content.substr(0, 4)}, {20, content},
                        {10, content}, {9, content.substr(0, 9)}, {1, "0"}};
  for (const Case &c : cases) {
    int16_t error = -1;
    EXPECT_EQ(Take(ReadFileToString(Path("ten.bin").c_str(), c.maximum, &error)), c.expected) << c.maximum;
    EXPECT_EQ(error, 0) << c.maximum;
  }
  // A null error pointer is allowed.
  EXPECT_EQ(Take(ReadFileToString(Path("ten.bin").c_str(), 0, nullptr)), content);
}

TEST_F(ReadFileToStringTest, ReadsAFileLargerThanOneReadBuffer) {
  std::string content(3 * 1024 * 1024 + 17, '\0');
  // i * 131 alone would repeat every 256 bytes; adding i >> 9 changes the pattern from one
  // 512-byte block to the next, so a misplaced block shows.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 + (i >> 9));
  WriteFile("big.bin", content);
  EXPECT_EQ(Take(ReadFileToString(Path("big.bin").c_str(), 0, nullptr)), content);
}

TEST_F(ReadFileToStringTest, ReportsWhyNothingWasRead) {
  WriteFile("empty.txt", "");
  MakeDir("folder");
  struct Case {
    const char *what;
    std::string name;
    int16_t error;
  };
  const Case cases[] = {
      {"an empty file is no error", Path("empty.txt"), 0},
      {"a missing file", Path("missing.txt"), 2},
      {"a file in a missing directory", Path("nowhere/missing.txt"), 2},
      {"an empty name", "", 1},
      {"a directory cannot be opened as a file", Path("folder"), 3},
  };
  for (const Case &c : cases) {
    int16_t error = -1;
    // Every failing case returns null, and so does the empty file, which reports error 0.
    ByteString result = ReadFileToString(c.name.c_str(), 0, &error);
    EXPECT_EQ(result, nullptr) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  int16_t error = -1;
  // A null name gives error 1, the same as an empty name.
  EXPECT_EQ(ReadFileToString(nullptr, 0, &error), nullptr);
  EXPECT_EQ(error, 1);
  // Without an error pointer, a missing file still gives null.
  EXPECT_EQ(ReadFileToString(Path("missing.txt").c_str(), 0, nullptr), nullptr);
}

#ifndef _WIN32
TEST_F(ReadFileToStringTest, RefusesWhatIsNoRegularFileWithoutWaiting) {
  // A FIFO nobody writes to would block an open for reading for ever.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  // /dev/null is a character device: opening it would not block, yet it is still refused with 3.
  for (const std::string &name : {Path("fifo"), std::string("/dev/null")}) {
    int16_t error = -1;
    EXPECT_EQ(ReadFileToString(name.c_str(), 0, &error), nullptr) << name;
    EXPECT_EQ(error, 3) << name;
  }
}
#endif

TEST_F(ReadFileToStringTest, LeavesTheSystemErrorOfAMissingFile) {
  EXPECT_EQ(ReadFileToString(Path("missing.txt").c_str(), 0, nullptr), nullptr);
  // GetError still reports 2 afterwards, so nothing after the failed open overwrote the system
  // error.
  EXPECT_EQ(GetError(), 2u);
}

// ---- FileLength --------------------------------------------------------------------------

using FileLengthTest = testing_support::ScratchDirTest;

TEST_F(FileLengthTest, GivesTheSizeOfWhatTheSearchFindsFirst) {
  WriteFile("seven.txt", "1234567");
  WriteFile("three.doc", "abc");
  WriteFile("empty.bin", "");
  MakeDir("folder");
  MakeDir("folder.txt.d");
  struct Case {
    std::string path;
    int32_t expected;
  };
  // Wildcards are matched without regard to case, so *.DOC finds three.doc; a directory, a missing
  // name or a pattern with no match gives 0.
  const Case cases[] = {
      {Path("seven.txt"), 7}, {Path("three.doc"), 3},   {Path("empty.bin"), 0},
      {Path("*.txt"), 7},     {Path("*.DOC"), 3},       {Path("t?ree.*"), 3},
      {Path("folder"), 0},    {Path("missing"), 0},     {Path("*.zip"), 0},
      {"", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(FileLength(c.path.c_str()), c.expected) << c.path;
  EXPECT_EQ(FileLength(nullptr), 0);
}

// Files of 2 GB and more, made sparse so they take no disk space.
using LargeFileTest = testing_support::ScratchDirTest;

TEST_F(LargeFileTest, SizesBeyondASignedLongReadNegative) {
  WriteFile("three.gig", "");
  WriteFile("five.gig", "");
  std::error_code failed;
  // 3 << 30 is 3 GiB, which is 0xC0000000 and reads as -1073741824 when taken as an int32_t.
  std::filesystem::resize_file(Path("three.gig"), 3ull << 30, failed);
  if (!failed) std::filesystem::resize_file(Path("five.gig"), (5ull << 30) + 10, failed);
  if (failed) GTEST_SKIP() << "this file system cannot hold sparse files of several GB: " << failed.message();

  EXPECT_EQ(FileLength(Path("three.gig").c_str()), static_cast<int32_t>(0xC0000000u));
  // 5 GiB + 10 bytes does not fit in 32 bits, so -1 comes back instead of 10, the low half.
  EXPECT_EQ(FileLength(Path("five.gig").c_str()), -1) << "not the 10 bytes of its low half";
}

TEST_F(LargeFileTest, ReadsTheFirstPartOfAFileTooLargeForAString) {
  WriteFile("five.gig", "head");
  std::error_code failed;
  std::filesystem::resize_file(Path("five.gig"), (5ull << 30) + 10, failed);
  if (failed) GTEST_SKIP() << "this file system cannot hold sparse files of several GB: " << failed.message();

  int16_t error = -1;
  // A maximum of 6 reads "head" followed by two zero bytes from the sparse region.
  EXPECT_EQ(Take(ReadFileToString(Path("five.gig").c_str(), 6, &error)), std::string("head\0\0", 6));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ReadFileToString(Path("five.gig").c_str(), 0, &error), nullptr)
      << "the whole file does not fit a ByteString; its low 32 bits must not be taken for its size";
  // Error 4 reports the file as too large for a ByteString.
  EXPECT_EQ(error, 4);
}

}  // namespace
