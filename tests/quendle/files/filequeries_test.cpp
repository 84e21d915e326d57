/*
 * Tests for the path helpers, the existence checks, FileCount and MKTempName, run against a
 * scratch tree built fresh for each fixture test. The "list" directory holds six plain files, a
 * directory named sub.txt that has one file inside it, and an empty directory. Every count
 * expected below follows from that layout. Some answers depend on the host's separator or on Wine,
 * and the platform-dependent cases choose their expected value at run time. Tests that change the
 * working directory or the generator's seed restore them before asserting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "files/filequeries.h"
#include "platform/files.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::Take;

// The platform is decided from the separator that platform::PathSeparator reports. Cases whose
// answers differ, such as exact-spelling lookups or "/" inside NamePart, switch on this value.
const bool kWindows = platform::PathSeparator() == '\\';

// Wine answers searches with its own matcher, which treats "?" as exactly one
// character and ignores a pattern's trailing ".", unlike Windows.
bool RunningUnderWine() {
#ifdef _WIN32
  // The handle is only looked up, not loaded. A null handle or a missing Wine export both give
  // false.
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  // Builds that are not for Windows never report Wine, so the quirk test always runs there.
  return false;
#endif
}

// Writes a path with "\" between its components, as a Windows host would.
std::string WithBackslashes(std::string path) {
  // Only "/" is rewritten, so a path that already uses "\" is unchanged. On Linux this checks that
  // the library accepts "\" as a separator too.
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// ---- path helpers ----------------------------------------------------------------------

TEST(PathHelpers, AddSeparatorOnlyWhereOneIsMissing) {
  const std::string sep(1, platform::PathSeparator());
  struct Case {
    std::string path;
    std::string expected;
  };
  // An empty path and a bare drive "C:" get no separator, but "C:x" does. A 260-character path is
  // already at the limit and stays as it is. A 259-character path grows to exactly 260.
  const Case cases[] = {
      {"", ""},
      {"C:", "C:"},
      {"dir", "dir" + sep},
      {"dir" + sep, "dir" + sep},
      {"C:x", "C:x" + sep},
      {std::string(260, 'a'), std::string(260, 'a')},
      {std::string(259, 'a'), std::string(259, 'a') + sep},
  };
  for (const Case &c : cases) {
    files::PathBuffer buffer;
    files::CopyPath(&buffer, c.path.c_str());
    files::AddSeparator(&buffer);
    EXPECT_EQ(buffer.text, c.expected) << c.path;
  }
}

// A copy longer than 260 characters fails and leaves the buffer empty rather than truncated. A
// null source succeeds and yields an empty path.
TEST(PathHelpers, CopiesLongerThanTheLongestPathAreRefused) {
  files::PathBuffer buffer;
  EXPECT_TRUE(files::CopyPath(&buffer, std::string(260, 'x').c_str()));
  EXPECT_EQ(buffer.text, std::string(260, 'x'));
  EXPECT_FALSE(files::CopyPath(&buffer, std::string(261, 'x').c_str()));
  EXPECT_STREQ(buffer.text, "");
  EXPECT_TRUE(files::CopyPath(&buffer, nullptr));
  EXPECT_STREQ(buffer.text, "");
}

TEST(PathHelpers, NamePartAndDrive) {
  struct Case {
    const char *path;
    const char *name;
    char drive;
  };
  // The drive letter comes back in upper case. "1:" is not a drive, so DriveOf gives 0 while the
  // name is still "x". "z:" has no separator, so its name part is the whole text, yet it still
  // names drive Z.
  const Case cases[] = {
      {"C:\\dir\\x.txt", "x.txt", 'C'}, {"dir/x.txt", "x.txt", 0}, {"c:\\dir\\", "", 'C'},
      {"x.txt", "x.txt", 0},            {"", "", 0},              {"1:\\x", "x", 0},
      {"z:", "z:", 'Z'},                {"\\\\server\\share", "share", 0},
  };
  for (const Case &c : cases) {
    EXPECT_STREQ(files::NamePart(c.path), c.name) << c.path;
    EXPECT_EQ(files::DriveOf(c.path), c.drive) << c.path;
  }
  // After the last "\" even when a "/" follows, unless "/" separates here too.
  EXPECT_STREQ(files::NamePart("a\\b/c"), kWindows ? "b/c" : "c");
}

// ---- existence tests -----------------------------------------------------------------------

class FileQueriesTest : public testing_support::ScratchDirTest {
 protected:
  // The files are a.txt, b.TXT, c.doc, noext, ab.txt and x.tar.gz. For example, "*.txt" counts
  // a.txt, b.TXT and ab.txt, which gives 3.
  void SetUp() override {
    ScratchDirTest::SetUp();
    WriteFile("list/a.txt", "a");
    WriteFile("list/b.TXT", "bb");
    WriteFile("list/c.doc", "ccc");
    WriteFile("list/noext", "dddd");
    WriteFile("list/ab.txt", "ee");
    WriteFile("list/x.tar.gz", "f");
    MakeDir("list/sub.txt");
    WriteFile("list/sub.txt/inner.txt", "inner");
    MakeDir("list/empty");
  }
  std::string Dir() const { return Path("list"); }
  std::string Sep() const { return std::string(1, platform::PathSeparator()); }
};

TEST_F(FileQueriesTest, DirExistsAnswersForDirectoriesOnly) {
  struct Case {
    std::string path;
    int16_t expected;
  };
  // A trailing separator still names the directory. A pattern is judged by its first match:
  // "sub.*" finds the directory sub.txt and gives 1, while "c.*" finds the file c.doc and gives 0.
  const Case cases[] = {
      {Dir(), 1},
      {Dir() + Sep(), 1},
      {Path("list/empty"), 1},
      {Path("list/a.txt"), 0},
      {Path("list/missing"), 0},
      {Path("missing/deeper"), 0},
      {Path("list/sub.*"), 1},  // a pattern answers for its first match
      {Path("list/c.*"), 0},
      {"", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(DirExists(c.path.c_str()), c.expected) << c.path;
  EXPECT_EQ(DirExists(nullptr), 0);
}

TEST_F(FileQueriesTest, FileExistsFindsFilesDirectoriesAndPatterns) {
  struct Case {
    std::string path;
    int16_t expected;
  };
  // Unlike DirExists, a directory counts here. "A.TX?" matches a.txt, so matching ignores case on
  // both systems.
  const Case cases[] = {
      {Path("list/a.txt"), 1},  {Path("list/empty"), 1},  {Path("list/*.doc"), 1},
      {Path("list/*.zip"), 0},  {Path("list/missing"), 0}, {Path("list/A.TX?"), 1},
      {Dir() + Sep(), 0},  // a trailing separator names no entry
      {"", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(FileExists(c.path.c_str()), c.expected) << c.path;
  EXPECT_EQ(FileExists(nullptr), 0);
}

TEST_F(FileQueriesTest, BackslashesSeparateOnEverySystem) {
  EXPECT_EQ(FileExists(WithBackslashes(Path("list/a.txt")).c_str()), 1);
  EXPECT_EQ(DirExists(WithBackslashes(Dir() + "\\").c_str()), 1);
  // Three, as in the case table: a.txt, b.TXT and ab.txt.
  EXPECT_EQ(FileCount(WithBackslashes(Dir() + "\\*.txt").c_str()), 3);
  EXPECT_EQ(FileLength(WithBackslashes(Path("list/c.doc")).c_str()), 3);
}

TEST_F(FileQueriesTest, DriveExistsReadsTheLogicalDriveMask) {
  EXPECT_EQ(DriveExists(""), 0);
  EXPECT_EQ(DriveExists(nullptr), 0);
  if (!kWindows) {
    EXPECT_EQ(DriveExists("c"), 0) << "Linux has no drive letters";
    EXPECT_EQ(DriveExists("C:\\"), 0);
    return;
  }
  // The system drive letter is taken from the first character of SystemRoot, and 'C' is assumed
  // when that variable is unset.
  char system[] = "C";
  if (const char *root = std::getenv("SystemRoot")) system[0] = root[0];
  EXPECT_EQ(DriveExists(system), 1) << system;
  // XOR with 0x20 flips an ASCII letter's case, for example 'C' (0x43) becomes 'c' (0x63). Both
  // spellings must be found.
  system[0] = static_cast<char>(system[0] ^ 0x20);  // the other letter case
  EXPECT_EQ(DriveExists(system), 1) << system;
}

// ---- FileCount -----------------------------------------------------------------------------

TEST_F(FileQueriesTest, FileCountMatchesAsTheSystemSearchDoes) {
  struct Case {
    std::string pattern;
    int32_t expected;
  };
  // "?.txt" gives 2 (a.txt and b.TXT) and "a*" gives 2 (a.txt and ab.txt). "*.tar" misses x.tar.gz
  // because the extension is only what follows the last dot.
  const Case cases[] = {
      {Dir() + Sep(), 6},                  // the files directly inside, not the subdirectory's
      {Dir(), 0},                          // the directory entry itself is no file
      {Path("list/empty") + Sep(), 0},
      {Path("list/*"), 6},
      {Path("list/*.*"), 6},               // also names without a dot
      {Path("list/*.txt"), 3},             // letter case does not matter; the directory sub.txt is no file
      {Path("list/*.TXT"), 3},
      {Path("list/?.txt"), 2},
      {Path("list/a*"), 2},
      {Path("list/*.gz"), 1},
      {Path("list/*.tar"), 0},
      {Path("list/x.*"), 1},
      {Path("list/noext"), 1},
      {Path("list/NOEXT"), kWindows ? 1 : 0},  // a name without wildcards is looked up as it is spelt
      {Path("list/sub.txt"), 0},
      {Path("list/*.zip"), 0},
      {Path("missing/*.*"), 0},
      {Path("missing") + Sep(), 0},
      {Path("li*/a.txt"), 0},              // wildcards belong in the last component only
  };
  for (const Case &c : cases) EXPECT_EQ(FileCount(c.pattern.c_str()), c.expected) << c.pattern;
}

TEST_F(FileQueriesTest, FileCountKeepsTheDosWildcardQuirks) {
  // Under Wine these patterns give other counts, so the test is skipped there rather than failed.
  if (RunningUnderWine()) GTEST_SKIP() << "Wine's file search does not keep these Windows quirks";
  struct Case {
    std::string pattern;
    int32_t expected;
  };
  // "noe?" gives 0 because a trailing "?" may match nothing but only one character at most, so it
  // reaches four-letter names and noext has five.
  const Case cases[] = {
      {Path("list/*."), 1},       // only the name without a dot
      {Path("list/??.txt"), 3},   // "?" before a dot may match nothing: a.txt, ab.txt, b.TXT
      {Path("list/noext?"), 1},   // "?" at the end may match nothing
      {Path("list/noex?"), 1},
      {Path("list/noe?"), 0},
  };
  for (const Case &c : cases) EXPECT_EQ(FileCount(c.pattern.c_str()), c.expected) << c.pattern;
}

TEST_F(FileQueriesTest, FileCountOfNothingCountsTheCurrentDirectory) {
  // The working directory is shared by the whole process. It is restored before any check so that
  // a failure cannot leave later tests inside Dir().
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Dir());
  int32_t count = FileCount("");
  int32_t countNull = FileCount(nullptr);
  std::filesystem::current_path(before);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(countNull, 6);
}

TEST_F(FileQueriesTest, FileCountReportsWhyASearchFoundNothing) {
  // GetError reports why the last FileCount found nothing. 3 and 2 are the Windows path-not-found
  // and file-not-found codes, and they are expected on every system.
  EXPECT_EQ(FileCount(Path("missing/*.*").c_str()), 0);
  EXPECT_EQ(GetError(), 3u) << "the directory on the way is missing";
  EXPECT_EQ(FileCount(Path("list/*.zip").c_str()), 0);
  EXPECT_EQ(GetError(), 2u);
}

// ---- MKTempName -------------------------------------------------------------------------------

TEST_F(FileQueriesTest, MKTempNameNamesAFreshFileInTheDirectory) {
  std::string prefix = Dir() + Sep();
  // Charset 0 gives letters. The expected length is the directory, one separator, 8 random
  // characters and ".tmp".
  std::string name = Take(MKTempName(Dir().c_str(), "tmp", 8, 0));
  ASSERT_EQ(name.size(), prefix.size() + 8 + 4) << name;
  EXPECT_EQ(name.substr(0, prefix.size()), prefix);
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  for (char c : name.substr(prefix.size(), 8)) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << name;
  EXPECT_FALSE(Exists(name)) << "the file is not created";

  // A leading dot in the extension is not doubled, and a directory that already ends in a
  // separator gets no second one.
  std::string dotted = Take(MKTempName((Dir() + Sep()).c_str(), ".dat", 5, 0));
  EXPECT_EQ(dotted.size(), prefix.size() + 5 + 4) << dotted;
  EXPECT_EQ(dotted.substr(dotted.size() - 4), ".dat");

  // An empty or null extension adds neither a dot nor an extension.
  std::string bare = Take(MKTempName(Dir().c_str(), "", 3, 0));
  EXPECT_EQ(bare.size(), prefix.size() + 3) << bare;
  std::string nullExtension = Take(MKTempName(Dir().c_str(), nullptr, 3, 0));
  EXPECT_EQ(nullExtension.size(), prefix.size() + 3) << nullExtension;
}

TEST_F(FileQueriesTest, MKTempNameDrawsFromTheRequestedCharacterSet) {
  struct Case {
    int16_t charset;
    bool (*allowed)(char);
  };
  // Forty characters make a stray character from the wrong set likely to show up. Charset 5, 9 and
  // -1 all fall back to letters.
  const Case cases[] = {
      {0, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }},
      {1, [](char c) { return c >= 'a' && c <= 'z'; }},
      {2, [](char c) { return c >= 'A' && c <= 'Z'; }},
      {3, [](char c) { return c >= '0' && c <= '9'; }},
      {4, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }},
      {6, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }},
      {5, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }},   // binary: letters instead
      {9, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }},
      {-1, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }},
  };
  // The prefix is the directory plus one separator, because no extension is passed.
  size_t prefix = Dir().size() + 1;
  for (const Case &c : cases) {
    std::string name = Take(MKTempName(Dir().c_str(), nullptr, 40, c.charset));
    ASSERT_EQ(name.size(), prefix + 40) << c.charset;
    for (char ch : name.substr(prefix)) EXPECT_TRUE(c.allowed(ch)) << c.charset << ": " << name;
  }
}

TEST_F(FileQueriesTest, MKTempNameSkipsNamesThatExist) {
  // One digit gives ten names: with nine of them taken, only the tenth is left.
  MakeDir("digits");
  // Charset 3 with length 1 allows only the names 0 to 9. Five rounds all returning 9.tmp show
  // that the search goes on past taken names until it reaches the free one.
  for (char digit = '0'; digit <= '8'; ++digit) WriteFile(std::string("digits/") + digit + ".tmp", "taken");
  const std::string directory = Path("digits");
  for (int round = 0; round < 5; ++round)
    EXPECT_EQ(Take(MKTempName(directory.c_str(), "tmp", 1, 3)), directory + Sep() + "9.tmp");
  WriteFile("digits/9.tmp", "taken");
  // With all ten names taken the call returns null instead of searching forever, so there is
  // nothing for Take to free.
  EXPECT_EQ(MKTempName(directory.c_str(), "tmp", 1, 3), nullptr) << "every name is taken";
}

TEST_F(FileQueriesTest, MKTempNameCannotBeForetoldFromTheHostsGenerator) {
  // A host (or anyone who knows the seed) reproducing the generator's state
  // must not learn the next name, and the name must not disturb the host's
  // own sequence of numbers.
  MTRandomise(777);
  const std::string first = Take(MKTempName(Dir().c_str(), "tmp", 12, 0));
  const int32_t afterName = MTRnd(0, 1000000);
  MTRandomise(777);
  const std::string second = Take(MKTempName(Dir().c_str(), "tmp", 12, 0));
  MTRandomise(777);
  EXPECT_NE(first, second);
  // The first number after a reseed must equal the one drawn right after the name, so making a
  // name uses up none of the host's sequence.
  EXPECT_EQ(afterName, MTRnd(0, 1000000));
}

TEST_F(FileQueriesTest, MKTempNameFillsAtMostTheLongestPath) {
  // The 260-character limit cuts the random digits to fit after the prefix and drops ".tmp"
  // entirely. Because digits contain no dot, a dot found after the prefix could only come from the
  // extension.
  std::string name = Take(MKTempName(Dir().c_str(), "tmp", 260, 3));
  EXPECT_EQ(name.size(), 260u) << "the random part is cut and the extension left off";
  EXPECT_EQ(name.find('.', Dir().size() + 1), std::string::npos);
}

TEST_F(FileQueriesTest, MKTempNameRefusesBadArguments) {
  struct Case {
    const char *what;
    std::string directory;
    int16_t length;
  };
  // The length must lie in 1 to 260, the directory must exist and must not be a file, and "1:" is
  // refused as a drive.
  const Case cases[] = {
      {"length 0", Dir(), 0},
      {"length 261", Dir(), 261},
      {"negative length", Dir(), -4},
      {"missing directory", Path("missing"), 8},
      {"a file is no directory", Path("list/a.txt"), 8},
      {"a drive that is no letter", "1:" + Sep() + "x", 8},
  };
  for (const Case &c : cases) {
    ByteString result = MKTempName(c.directory.c_str(), "tmp", c.length, 0);
    EXPECT_EQ(result, nullptr) << c.what;
    platform::FreeString(result);
  }
}

TEST_F(FileQueriesTest, MKTempNameFallsBackOnTempThenTmp) {
  {
    // An empty directory argument falls back to TEMP, which wins here even though TMP is also set.
    ScopedEnv temp("TEMP", Dir());
    ScopedEnv tmp("TMP", Path("list/empty"));
    std::string name = Take(MKTempName("", "tmp", 8, 0));
    EXPECT_EQ(name.substr(0, Dir().size() + 1), Dir() + Sep());
  }
  {
    // When TEMP is empty, TMP is used instead.
    ScopedEnv temp("TEMP", "");
    ScopedEnv tmp("TMP", Path("list/empty"));
    std::string name = Take(MKTempName(nullptr, "tmp", 8, 0));
    EXPECT_EQ(name.substr(0, Path("list/empty").size() + 1), Path("list/empty") + Sep());
  }
  {
    // When TEMP names a missing directory, the call returns null.
    ScopedEnv temp("TEMP", Path("missing"));
    EXPECT_EQ(MKTempName(nullptr, "tmp", 8, 0), nullptr);
  }
}

}  // namespace
