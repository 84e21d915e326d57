/*
 * Tests the ByteString join and insert exports. AddString and AddBinaryString append to a
 * destination passed by address; they hand the joined string back and clear the caller's variable.
 * AddHugeBinaryString does the same join through a temporary file and clears both the destination
 * and the source variables. InsertString builds a new string from a text, an insertion and a
 * position. Strings under test are held in OwnedString, and a cleared handle has to be reassigned
 * from the result before the test reads it. The huge-join fixture points TEMP at a scratch
 * directory so leftover temporary files can be counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#ifdef __linux__
#include <sys/mount.h>
#endif

#include "platform/files.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::Bytes;
using testing_support::OwnedString;
using testing_support::Take;

// ---- AddString and AddBinaryString ---------------------------------------------------

TEST(AddString, JoinsTextAndHandsOverTheDestination) {
  OwnedString dest("ab");
  ByteString result = AddString(&dest.handle, "cd");
  EXPECT_EQ(dest.handle, nullptr) << "the caller's variable is cleared until it assigns the result";
  // Until the result is stored back, dest holds null and the joined string is reachable only
  // through result.
  dest.handle = result;
  EXPECT_EQ(dest.Bytes(), "abcd");
}

TEST(AddString, StopsBothPartsAtTheirFirstZeroByte) {
  struct Case {
    std::string dest;
    const char *text;
    std::string expected;
  };
  // Example: the first destination is 'a', zero, 'b' and is read only as 'a', so appending 'c'
  // gives 'ac' and the 'b' is dropped. An empty but existing destination still takes text, unlike
  // the null destination refused in the next test.
  const Case cases[] = {
      {Bytes({0x61, 0x00, 0x62}), "c", Bytes({0x61, 0x63})},
      {"ab", "c\0d", "abc"},
      {Bytes({0x00, 0x62}), "c", "c"},
      {"ab", "", "ab"},
      {"", "xy", "xy"},
  };
  for (const Case &c : cases) {
    OwnedString dest(c.dest);
    // Storing the result straight back into the handle is the pattern callers follow.
    dest.handle = AddString(&dest.handle, c.text);
    EXPECT_EQ(dest.Bytes(), c.expected) << c.text;
  }
}

TEST(AddString, NullArgumentsFollowTheirOwnRules) {
  EXPECT_EQ(AddString(nullptr, "x"), nullptr);

  OwnedString empty;
  // A null handle is refused even when there is text to append.
  EXPECT_EQ(AddString(&empty.handle, "x"), nullptr) << "nothing is appended to a null destination";
  EXPECT_EQ(AddString(&empty.handle, nullptr), nullptr);

  // A null text copies the destination's whole ByteString, zero bytes included,
  // and leaves the caller's string in place.
  OwnedString dest(Bytes({0x61, 0x00, 0x62}));
  ByteString before = dest.handle;
  EXPECT_EQ(Take(AddString(&dest.handle, nullptr)), Bytes({0x61, 0x00, 0x62}));
  // The pointer compare shows that the null-text path leaves the handle in place, whereas the
  // append path clears it.
  EXPECT_EQ(dest.handle, before);
}

TEST(AddString, MayAppendTheDestinationToItself) {
  OwnedString dest("xyz");
  // The text and the destination are the same string here; the expected 'xyzxyz' shows the text is
  // still readable during the join.
  dest.handle = AddString(&dest.handle, dest.handle);
  EXPECT_EQ(dest.Bytes(), "xyzxyz");
}

TEST(AddBinaryString, JoinsEveryByte) {
  struct Case {
    std::string dest;
    std::string source;
    int32_t count;
    std::string expected;
  };
  // A count of 0 takes the whole source, and a positive count takes that many leading bytes, so 1
  // of 'cdef' appends just 'c'. Zero bytes are kept on both sides: the first case yields five
  // bytes, where AddString would stop at the destination's first zero.
  const Case cases[] = {
      {Bytes({0x61, 0x00, 0x62}), Bytes({0x00, 0x63}), 2, Bytes({0x61, 0x00, 0x62, 0x00, 0x63})},
      {Bytes({0x61, 0x00, 0x62}), Bytes({0x00, 0x63}), 0, Bytes({0x61, 0x00, 0x62, 0x00, 0x63})},
      {"ab", "cdef", 1, "abc"},
      {"", Bytes({0x00}), 0, Bytes({0x00})},
  };
  for (const Case &c : cases) {
    OwnedString dest(c.dest);
    OwnedString source(c.source);
    ByteString result = AddBinaryString(&dest.handle, source.handle, c.count);
    // As with AddString, the destination variable is cleared and the result carries the joined
    // bytes.
    EXPECT_EQ(dest.handle, nullptr);
    dest.handle = result;
    EXPECT_EQ(dest.Bytes(), c.expected);
    EXPECT_EQ(source.Bytes(), c.source) << "the source is only read";
  }
}

TEST(AddBinaryString, RefusesWithoutTouchingTheDestination) {
  OwnedString source("cd");
  EXPECT_EQ(AddBinaryString(nullptr, source.handle, 0), nullptr);
  OwnedString empty;
  EXPECT_EQ(AddBinaryString(&empty.handle, source.handle, 0), nullptr);

  OwnedString dest(Bytes({0x61, 0x00}));
  ByteString before = dest.handle;
  // A negative count is refused without clearing the handle, unlike a successful join.
  EXPECT_EQ(AddBinaryString(&dest.handle, source.handle, -1), nullptr);
  EXPECT_EQ(dest.handle, before);
  // A null source returns a copy of the destination, zero byte included, and still leaves the
  // handle as it was.
  EXPECT_EQ(Take(AddBinaryString(&dest.handle, nullptr, 5)), Bytes({0x61, 0x00}));
  EXPECT_EQ(dest.handle, before);
}

TEST(AddBinaryString, BuildsTheSameBytesAsAStringAppendOverRandomPieces) {
  std::mt19937 rng(137);
  // The string starts empty but not null, because a null destination is refused.
  OwnedString built(std::string{});
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    std::string piece(rng() % 40 + 1, '\0');
    for (char &c : piece) c = static_cast<char>(rng());
    OwnedString source(piece);
    // Taking rng() % size and adding 1 keeps the count in 1..size and never 0, which would mean
    // the whole piece. A 40-byte piece gives counts 1 to 40.
    int32_t count = static_cast<int32_t>(rng() % piece.size()) + 1;
    built.handle = AddBinaryString(&built.handle, source.handle, count);
    expected += piece.substr(0, static_cast<size_t>(count));
    // ASSERT stops the loop at the first mismatch, so the reported piece is the one that diverged.
    ASSERT_EQ(built.Bytes(), expected);
  }
}

// ---- AddHugeBinaryString ----------------------------------------------------------------

class AddHugeBinaryStringTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // The base SetUp has to run first, because Root() names the scratch directory it creates.
    temp_ = std::make_unique<testing_support::ScopedEnv>("TEMP", Root());
  }
  void TearDown() override {
    // TEMP is restored before the base TearDown removes the directory it pointed at.
    temp_.reset();
    ScratchDirTest::TearDown();
  }

 private:
  // It is held by pointer so that it can be built in SetUp, after Root() exists, and released in
  // TearDown.
  std::unique_ptr<testing_support::ScopedEnv> temp_;
};

TEST_F(AddHugeBinaryStringTest, JoinsThroughAFileAndReleasesBothInputs) {
  std::string first = Bytes({0x61, 0x00, 0x62});
  std::string second = Bytes({0x00, 0x63, 0xFF});
  OwnedString dest(first);
  OwnedString source(second);
  int16_t error = -7;
  // A count of 0 joins the whole source. The error starts at -7 so that any write to it on success
  // would show.
  ByteString result = AddHugeBinaryString(&dest.handle, &source.handle, 0, &error);
  EXPECT_EQ(dest.handle, nullptr);
  EXPECT_EQ(source.handle, nullptr);
  EXPECT_EQ(Take(result), first + second);
  EXPECT_EQ(error, -7) << "the error is not reset on success";
  EXPECT_EQ(EntryCount(), 0u) << "the temporary file is deleted";
}

TEST_F(AddHugeBinaryStringTest, TakesCountBytesOfTheSource) {
  OwnedString dest("head");
  OwnedString source("tail");
  dest.handle = AddHugeBinaryString(&dest.handle, &source.handle, 2, nullptr);
  EXPECT_EQ(dest.Bytes(), "headta");
  EXPECT_EQ(source.handle, nullptr);
}

TEST_F(AddHugeBinaryStringTest, JoinsAStringWithItself) {
  OwnedString dest("abc");
  ByteString same = dest.handle;
  // A second variable holding the same pointer lets dest and source name one string without
  // passing one address twice.
  ByteString alias = same;
  ByteString result = AddHugeBinaryString(&dest.handle, &alias, 0, nullptr);
  EXPECT_EQ(Take(result), "abcabc");
  EXPECT_EQ(dest.handle, nullptr);
  EXPECT_EQ(alias, nullptr);
}

TEST_F(AddHugeBinaryStringTest, RefusesAndLeavesBothStrings) {
  OwnedString dest("ab");
  OwnedString source("cd");
  OwnedString empty;
  ByteString destBefore = dest.handle, sourceBefore = source.handle;
  EXPECT_EQ(AddHugeBinaryString(nullptr, &source.handle, 0, nullptr), nullptr);
  EXPECT_EQ(AddHugeBinaryString(&dest.handle, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(AddHugeBinaryString(&empty.handle, &source.handle, 0, nullptr), nullptr);
  // The source 'cd' has two bytes, so a count of 3 is refused.
  EXPECT_EQ(AddHugeBinaryString(&dest.handle, &source.handle, 3, nullptr), nullptr)
      << "a count past the source's end is not read";
  EXPECT_EQ(AddHugeBinaryString(&dest.handle, &source.handle, -1, nullptr), nullptr);
  EXPECT_EQ(dest.handle, destBefore);
  EXPECT_EQ(source.handle, sourceBefore);
  EXPECT_EQ(dest.Bytes(), "ab");
  EXPECT_EQ(source.Bytes(), "cd");
  // No refused call leaves a temporary file behind.
  EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(AddHugeBinaryStringTest, RefusesWithoutATemporaryDirectory) {
  // Both variables are overridden so that neither offers a usable directory.
  testing_support::ScopedEnv temp("TEMP", Path("missing"));
  testing_support::ScopedEnv tmp("TMP", "");
  OwnedString dest("ab");
  OwnedString source("cd");
  EXPECT_EQ(AddHugeBinaryString(&dest.handle, &source.handle, 0, nullptr), nullptr);
  EXPECT_EQ(dest.Bytes(), "ab");
  EXPECT_EQ(source.Bytes(), "cd");
}

uint64_t gPretendFreeBytes = 0;
// Reports the same free-space figure for any path and always succeeds.
bool PretendFreeSpace(const char *, uint64_t *bytes) {
  *bytes = gPretendFreeBytes;
  return true;
}

TEST_F(AddHugeBinaryStringTest, ReportsADriveWithoutRoomForTheJoinedStringPlusTenMegabytes) {
  // The free-space check is only reachable where temporary paths carry a drive.
  if (platform::PathSeparator() != '\\') GTEST_SKIP() << "temporary names carry no drive letter on Linux";
  ASSERT_NE(Root().find(':'), std::string::npos) << "a Windows temporary directory starts with its drive";
  platform::SetFreeSpaceForTesting(PretendFreeSpace);
  OwnedString dest("ab");
  OwnedString source("cde");
  int16_t error = 0;

  // The joined string is 2 + 3 = 5 bytes, so one byte less than 10485760 + 5 is refused with error
  // 5 and leaves both strings intact.
  gPretendFreeBytes = 10485760 + 5 - 1;
  EXPECT_EQ(AddHugeBinaryString(&dest.handle, &source.handle, 0, &error), nullptr);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(dest.Bytes(), "ab");
  EXPECT_EQ(source.Bytes(), "cde");

  gPretendFreeBytes = 10485760 + 5;
  error = 0;
  dest.handle = AddHugeBinaryString(&dest.handle, &source.handle, 0, &error);
  // The hook is cleared right after the last join so that later tests see the real free space.
  platform::SetFreeSpaceForTesting(nullptr);
  EXPECT_EQ(dest.Bytes(), "abcde");
  EXPECT_EQ(error, 0);
}

TEST_F(AddHugeBinaryStringTest, NeverWritesThroughANamePlantedInTheTemporaryDirectory) {
  if (platform::PathSeparator() == '\\') GTEST_SKIP() << "links need privileges on Windows";
  // Someone who can reproduce the generator's state learns the name the
  // join would have used and plants a link there; the join must neither
  // write through it nor fail because of it.
  MTRandomise(4242);
  // Drawn with the same seed the join will use, this name is the one the join tries first.
  const std::string foretold = Take(MKTempName(nullptr, ".tmp", 8, 0));
  std::filesystem::create_symlink(Path("victim"), foretold);
  // Reseeding to the same value replays the sequence, so the join's own draw lands on the link
  // just made.
  MTRandomise(4242);
  OwnedString dest("ab");
  OwnedString source("cd");
  dest.handle = AddHugeBinaryString(&dest.handle, &source.handle, 0, nullptr);
  EXPECT_EQ(dest.Bytes(), "abcd");
  // Writing through the link would have created victim.
  EXPECT_FALSE(Exists(Path("victim")));
  EXPECT_EQ(EntryCount(), 1u) << "only the planted link is left";
}

#ifdef __linux__
TEST_F(AddHugeBinaryStringTest, FullTemporaryDiskIsReportedAsNoRoom) {
  // A 64 KiB file system stands in for a full disk; making one needs the
  // right to mount.
  MakeDir("small");
  if (mount("tmpfs", Path("small").c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  {
    testing_support::ScopedEnv temp("TEMP", Path("small"));
    // Two 48 KiB strings join to 96 KiB, more than the 64 KiB file system holds.
    OwnedString dest(std::string(48 * 1024, 'a'));
    OwnedString source(std::string(48 * 1024, 'b'));
    int16_t error = 0;
    EXPECT_EQ(AddHugeBinaryString(&dest.handle, &source.handle, 0, &error), nullptr);
    EXPECT_EQ(error, 5);
    EXPECT_EQ(dest.Bytes(), std::string(48 * 1024, 'a')) << "both strings are kept";
    EXPECT_EQ(source.Bytes(), std::string(48 * 1024, 'b'));
    // The partly written temporary file is removed after the failure.
    EXPECT_TRUE(std::filesystem::is_empty(Path("small")));
  }
  // Unmounting happens after the block ends, so TEMP no longer points into the file system being
  // removed.
  umount(Path("small").c_str());
}
#endif

// ---- InsertString ---------------------------------------------------------------------

TEST(InsertString, PlacesTheInsertionByPosition) {
  struct Case {
    const char *text;
    const char *insertion;
    int32_t position;
    const char *expected;  // null: no result
  };
  // Positions are 1-based: 1 inserts before the first byte, while length + 1 or anything larger
  // appends, even 0x7FFFFFFF. 0 acts like 1, and a negative position is refused. Zero bytes end
  // both parts, so 'ab' with 'XY' at 2 gives 'aXYb'. An empty or null insertion copies the text,
  // but an empty text with no insertion, or a null text, gives nothing.
  const Case cases[] = {
      {"abc", "X", 1, "Xabc"},  {"abc", "X", 2, "aXbc"}, {"abc", "X", 3, "abXc"},
      {"abc", "X", 4, "abcX"},  {"abc", "X", 99, "abcX"}, {"abc", "X", 0, "Xabc"},
      {"abc", "X", -1, nullptr}, {"", "X", 3, "X"},       {"abc", "", 2, "abc"},
      {"abc", nullptr, 2, "abc"}, {"", "", 1, nullptr},   {"", nullptr, 1, nullptr},
      {nullptr, "X", 1, nullptr}, {"ab\0c", "XY\0Z", 2, "aXYb"},
      {"abc", "XYZ", 0x7FFFFFFF, "abcXYZ"},
  };
  for (const Case &c : cases) {
    ByteString result = InsertString(c.text, c.insertion, c.position);
    if (!c.expected) {
      EXPECT_EQ(result, nullptr) << (c.text ? c.text : "(null)") << " @" << c.position;
      // The result is released in case one came back anyway.
      platform::FreeString(result);
    } else {
      EXPECT_EQ(Take(result), c.expected) << c.text << " @" << c.position;
    }
  }
}

}  // namespace
