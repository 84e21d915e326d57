/*
 * Tests the file exports WipeFile, Chmod, ShowFileProperties and Unlink, and checks that over-long
 * paths are refused by these and by several other exports, each in a fresh scratch directory.
 * Helpers read a file back whole, make seeded random content, count agreeing bytes and test the
 * owner write bit. WipeFile is watched through a hard link so the bytes it left can be read. Links
 * are checked never to be followed. ShowFileProperties is pointed at a fake sheet through a test
 * hook, which each test puts back to null when done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// True where the platform's path separator is a backslash. It picks the Windows path limit and
// skips the directory cases there.
const bool kWindows = platform::PathSeparator() == '\\';

// Reads in binary mode, so no newline translation changes the bytes being compared.
std::string ReadAll(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The caller's seed gives the same bytes on every run. Each byte is the low eight bits of one
// mt19937 draw.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(n, '\0');
  for (char &c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// How many bytes of two equally long texts agree (random data agrees at
// about one byte in 256).
size_t SameBytes(const std::string &a, const std::string &b, size_t from, size_t to) {
  size_t same = 0;
  for (size_t i = from; i < to; ++i) same += a[i] == b[i];
  return same;
}

bool IsReadOnly(const std::string &path) {
  // Looks only at the owner write bit, the one that separates read-only from writable in these
  // tests.
  return (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
}

class FileActionsTest : public testing_support::ScratchDirTest {};

// ---- WipeFile ----------------------------------------------------------------------

// A second name for the file lets the test read what the wipe left in the very
// same file after its first name is gone.
TEST_F(FileActionsTest, WipeOverwritesInPlaceThenDeletes) {
  struct Case {
    size_t size;
    int16_t fullWipe;
    size_t overwritten;
  };
  // Without fullWipe, at most the first 102,400 bytes are overwritten, so a 150,000-byte file
  // keeps its tail; 1 and -1 both overwrite the whole file. Sizes 1023 to 1025 sit around 1024,
  // and 102400 sits exactly at the partial limit.
  const Case cases[] = {
      {1, 0, 1},           {1023, 0, 1023},       {1024, 0, 1024},        {1025, 0, 1025},
      {102400, 0, 102400}, {150000, 0, 102400},  {150000, 1, 150000},   {150000, -1, 150000},
  };
  int n = 0;
  for (const Case &c : cases) {
    const std::string name = "wipe" + std::to_string(n++);
    // The size doubles as the seed, so the three 150,000-byte cases write the same content.
    const std::string original = RandomBytes(c.size, static_cast<unsigned>(c.size));
    WriteFile(name, original);
    // The hard link keeps the file's data reachable after WipeFile deletes its first name.
    fs::create_hard_link(Path(name), Path(name + ".link"));
    EXPECT_EQ(WipeFile(Path(name).c_str(), c.fullWipe), 0) << c.size;
    EXPECT_FALSE(Exists(Path(name)));
    const std::string left = ReadAll(Path(name + ".link"));
    // The size must be unchanged, because the wipe writes over the bytes instead of truncating the
    // file.
    ASSERT_EQ(left.size(), c.size) << "the file is overwritten, not cut short";
    // Random overwriting matches about one byte in 256 by chance; the bound overwritten / 32 + 2
    // leaves room, e.g. 102,400 overwritten bytes may keep at most 3,202 matches.
    EXPECT_LE(SameBytes(left, original, 0, c.overwritten), c.overwritten / 32 + 2) << c.size;
    // Everything past the overwritten part must equal the original; for a full wipe both
    // substrings are empty.
    EXPECT_EQ(left.substr(c.overwritten), original.substr(c.overwritten)) << c.size;
  }
}

TEST_F(FileActionsTest, WipeStatusForWhatCannotBeWiped) {
  WriteFile("empty", "");
  // An empty file has nothing to overwrite, yet it is still deleted with status 0.
  EXPECT_EQ(WipeFile(Path("empty").c_str(), 0), 0);
  EXPECT_FALSE(Exists(Path("empty")));

  // Status 1 is for an empty or null name, 2 for what is not found (a wildcard pattern included,
  // which is not expanded), 3 for a read-only file and 4 for a directory. Each failure leaves its
  // target in place.
  EXPECT_EQ(WipeFile("", 0), 1);
  EXPECT_EQ(WipeFile(nullptr, 1), 1);
  EXPECT_EQ(WipeFile(Path("missing").c_str(), 0), 2);
  EXPECT_EQ(WipeFile(Path("missing/deeper").c_str(), 0), 2);
  WriteFile("a.txt", "abc");
  EXPECT_EQ(WipeFile(Path("*.txt").c_str(), 0), 2);
  EXPECT_EQ(ReadAll(Path("a.txt")), "abc");

  WriteFile("locked", "keep me");
  // All three write bits are removed, so not even the owner can write the file.
  fs::permissions(Path("locked"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(WipeFile(Path("locked").c_str(), 1), 3);
  EXPECT_EQ(ReadAll(Path("locked")), "keep me");

  MakeDir("folder");
  EXPECT_EQ(WipeFile(Path("folder").c_str(), 0), 4);
  EXPECT_TRUE(fs::is_directory(Path("folder")));
}

// ---- Chmod ---------------------------------------------------------------------------

// ---- links -------------------------------------------------------------------------

// A link is what the caller named, never what it leads to: a wipe removes the
// link alone, Chmod changes neither, and the overwrite refuses a link that
// takes a file's place after the wipe looked.
TEST_F(FileActionsTest, LinksAreNeverFollowed) {
  WriteFile("victim", "precious");
  WriteFile("folder/inside", "kept");
  struct Case {
    const char *link;
    const char *leadsTo;
    bool directory;
  };
  // A link to a file, a link to a directory and a link to nothing; the test is skipped wherever
  // the system made no real symbolic link.
  const Case cases[] = {{"junk", "victim", false}, {"folderlink", "folder", true}, {"dangling", "nowhere", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.link);
    std::error_code error;
    if (c.directory)
      fs::create_directory_symlink(c.leadsTo, Path(c.link), error);
    else
      fs::create_symlink(c.leadsTo, Path(c.link), error);
    if (error || !fs::is_symlink(fs::symlink_status(Path(c.link))))
      GTEST_SKIP() << "this system made no symbolic link (Wine makes none)";
    // OpenForOverwrite must give null for a link rather than open its target.
    EXPECT_EQ(platform::OpenForOverwrite(Path(c.link).c_str()), nullptr);
    // Chmod returns 0, its failure value, on a link, so it changes neither the link nor its
    // target.
    EXPECT_EQ(Chmod(Path(c.link).c_str(), 0), 0);
    // symlink_status is used below because exists() would follow the link and report false for a
    // dangling one either way.
    EXPECT_EQ(WipeFile(Path(c.link).c_str(), 1), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path(c.link)))) << "the link itself is removed";
  }
  // The targets keep their content and their write bit after all three links have been handled.
  EXPECT_EQ(ReadAll(Path("victim")), "precious");
  EXPECT_FALSE(IsReadOnly(Path("victim")));
  EXPECT_EQ(ReadAll(Path("folder/inside")), "kept");
}

TEST_F(FileActionsTest, ChmodSetsAndClearsReadOnly) {
  WriteFile("f.txt", "x");
  struct Case {
    int16_t mode;
    bool readOnly;
  };
  // Bit 0x80 decides: 0x80 and 0x1FF have it and leave the file writable, while 0, 0x7F and 0x124
  // lack it and make it read-only. -1 as an int16_t has every bit set.
  const Case cases[] = {{0, true}, {0x80, false}, {0x7F, true}, {0x1FF, false}, {0x124, true}, {-1, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(Chmod(Path("f.txt").c_str(), c.mode), -1) << c.mode;
    EXPECT_EQ(IsReadOnly(Path("f.txt")), c.readOnly) << c.mode;
    // Unlink succeeds only on a writable file, so read-only status shows through the export too. A
    // deleted file is written again for the next case.
    EXPECT_EQ(Unlink(Path("f.txt").c_str()) == 0, !c.readOnly) << c.mode;
    if (!c.readOnly) WriteFile("f.txt", "x");
  }
  // Chmod returns 0 for a missing, empty or null path, against -1 on success.
  EXPECT_EQ(Chmod(Path("missing").c_str(), 0), 0);
  EXPECT_EQ(Chmod("", 0), 0);
  EXPECT_EQ(Chmod(nullptr, 0x80), 0);
  // A read-only directory still takes new files.
  MakeDir("dir");
  // The read-only bit is applied to a directory, which still takes a new file, and then cleared
  // again.
  EXPECT_EQ(Chmod(Path("dir").c_str(), 0), -1);
  WriteFile("dir/inside", "y");
  EXPECT_EQ(Chmod(Path("dir").c_str(), 0x80), -1);
}

// ---- ShowFileProperties ----------------------------------------------------------------

std::string gShownPath;
// These globals record what the fake sheet was given, and they outlive any one test.
intptr_t gShownOwner = 0;
bool gShellAccepts = true;

// Stands in for the shell sheet: it records the path and owner it was given and returns whatever
// gShellAccepts holds.
bool FakeSheet(const char *path, intptr_t owner) {
  gShownPath = path;
  gShownOwner = owner;
  return gShellAccepts;
}

TEST_F(FileActionsTest, PropertiesSheetOnlyForWhatExists) {
  gShellAccepts = true;
  WriteFile("shown.txt", "x");
  EXPECT_EQ(ShowFileProperties("", 0), 0);
  EXPECT_EQ(ShowFileProperties(nullptr, 0), 0);
  if (!kWindows) {
    EXPECT_EQ(ShowFileProperties(Path("shown.txt").c_str(), 0), 0) << "Linux has no shell sheet";
  }

  platform::SetPropertiesSheetForTesting(FakeSheet);
  gShownPath.clear();
  // A missing path never reaches the sheet, so gShownPath stays empty.
  EXPECT_EQ(ShowFileProperties(Path("missing").c_str(), 5), 0);
  EXPECT_TRUE(gShownPath.empty());
  // An existing file reaches the sheet with its path and owner passed unchanged, and -1 reports it
  // as shown.
  EXPECT_EQ(ShowFileProperties(Path("shown.txt").c_str(), 0x1234), -1);
  EXPECT_EQ(gShownPath, Path("shown.txt"));
  EXPECT_EQ(gShownOwner, 0x1234);
  gShellAccepts = false;
  // A directory is passed to the sheet as well. When the sheet declines, the call returns 0 even
  // though it reached the sheet.
  EXPECT_EQ(ShowFileProperties(Root().c_str(), 0), 0);
  EXPECT_EQ(gShownPath, Root());
  // Setting the hook back to null restores the real sheet for later tests.
  platform::SetPropertiesSheetForTesting(nullptr);
}

// ---- Unlink ------------------------------------------------------------------------------------

TEST_F(FileActionsTest, UnlinkDeletesFilesAndReportsSystemErrors) {
  WriteFile("list/a.txt", "a");
  WriteFile("list/b.TXT", "bb");
  MakeDir("list/empty");
  EXPECT_EQ(Unlink(Path("list/a.txt").c_str()), 0);
  EXPECT_FALSE(Exists(Path("list/a.txt")));

  WriteFile("locked.txt", "x");
  std::filesystem::permissions(Path("locked.txt"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  struct Case {
    const char *what;
    std::string path;
    int32_t expected;
  };
  // The expected values are the numbers Unlink returns for each case, with 123 for an empty name.
  // Each failing case leaves its target in place, as checked after the loop.
  const Case cases[] = {
      {"an empty path", "", 123},
      {"a missing file", Path("list/a.txt"), 2},
      {"a missing directory on the way", Path("missing/a.txt"), 3},
      {"a directory", Path("list/empty"), 5},
      {"a read-only file", Path("locked.txt"), 5},
  };
  for (const Case &c : cases) EXPECT_EQ(Unlink(c.path.c_str()), c.expected) << c.what;
  EXPECT_EQ(Unlink(nullptr), 123);
  EXPECT_TRUE(Exists(Path("locked.txt")));
  EXPECT_TRUE(Exists(Path("list/empty")));

  EXPECT_EQ(Unlink(Path("list/b.TXT").c_str()), 0);
  EXPECT_EQ(Unlink(Path("list/b.TXT").c_str()), 2);
  // After the second delete fails with 2, GetError reports the same code.
  EXPECT_EQ(GetError(), 2u);
}

// ---- paths longer than 260 characters ------------------------------------------------

// A path longer than the longest path would once have been cut to 260
// characters and the cut path acted on. Here the cut names an existing file,
// F (on Windows 259 characters: the cut leaves "F." there, which the system
// reads as F), an existing directory of 260 characters, or one MKDirs would
// make (Linux only: Windows makes no directory that long). Every export must
// refuse the longer path and leave everything as it was.
TEST_F(FileActionsTest, LongPathsAreRefusedNeverCut) {
  // longest is the length of the existing file path F, while dir is always 260 characters long.
  const size_t longest = kWindows ? 259 : 260;
  const std::string prefix = Root() + platform::PathSeparator();
  // At least eight characters of name must fit after the scratch prefix, or the test cannot build
  // its paths.
  if (prefix.size() + 8 > longest) GTEST_SKIP() << "the scratch directory's path is too long: " << prefix;
  // Padded with 'f' to exactly longest characters, so appending ".bak" makes a path whose cut
  // lands on F.
  const std::string file = prefix + std::string(longest - prefix.size(), 'f');
  const std::string dir = prefix + std::string(260 - prefix.size(), 'd');
  WriteFile(file.substr(prefix.size()), "precious");
  // The 260-character directory is made only off Windows; the directory cases are skipped on
  // Windows below.
  if (!kWindows) MakeDir(dir.substr(prefix.size()));
  const std::string pastFile = file + ".bak";
  const std::string pastDir = dir + "EXTRA";
  // newDir does not exist, and MKDirs must not make it from the longer path.
  const std::string newDir = prefix + std::string(260 - prefix.size(), 'm');
  const std::string cwd = std::filesystem::current_path().string();

  // The fake sheet accepts everything, so ShowFileProperties can return 0 only by refusing the
  // path.
  platform::SetPropertiesSheetForTesting([](const char *, intptr_t) { return true; });
  struct Case {
    const char *title;
    bool refused;
    bool directoryCase;
  };
  const std::string tempName = testing_support::Take(MKTempName(pastDir.c_str(), "tmp", 8, 0));
  // Each entry calls its export once, right here, and keeps only whether the result was that
  // export's refusal value.
  const Case cases[] = {
      {"WipeFile", WipeFile(pastFile.c_str(), 1) == 1, false},
      {"Chmod", Chmod(pastFile.c_str(), 0) == 0, false},
      {"ShowFileProperties", ShowFileProperties(pastFile.c_str(), 0) == 0, false},
      {"FileExists", FileExists(pastFile.c_str()) == 0, false},
      {"FileCount", FileCount(pastFile.c_str()) == 0, false},
      {"MKDirs", MKDirs((newDir + "EXTRA" + platform::PathSeparator() + "sub").c_str()) == 0, true},
      {"DirExists", DirExists(pastDir.c_str()) == 0, true},
      {"SetCurrentDir", SetCurrentDir(pastDir.c_str()) == 0, true},
      {"MKTempName", tempName.empty(), true},
  };
  platform::SetPropertiesSheetForTesting(nullptr);
  for (const Case &c : cases) {
    // Directory cases are not judged on Windows, where the 260-character directory was never made.
    if (c.directoryCase && kWindows) continue;
    EXPECT_TRUE(c.refused) << c.title;
  }
  // F keeps its content and its write bit, so neither WipeFile nor Chmod touched the cut path.
  EXPECT_EQ(ReadAll(file), "precious");
  EXPECT_FALSE(IsReadOnly(file));
  // SetCurrentDir left the current directory alone; it is set back afterwards anyway.
  EXPECT_EQ(std::filesystem::current_path().string(), cwd);
  if (!kWindows) {
    // The long directory stayed empty, and newDir was never made.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_FALSE(Exists(newDir));
  }
  std::filesystem::current_path(cwd);
}

}  // namespace
