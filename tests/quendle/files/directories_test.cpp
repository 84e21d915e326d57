#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"
#include "quendle.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const bool kWindows = platform::PathSeparator() == '\\';

std::string ReadAll(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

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
  return (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
}

class DirectoriesTest : public testing_support::ScratchDirTest {};

// ---- MKDirs -------------------------------------------------------------------------

TEST_F(DirectoriesTest, MKDirsCountsTheDirectoriesItMakes) {
  struct Case {
    std::string path;
    int16_t created;
    const char *mustExist;
  };
  const Case cases[] = {
      {Path("a/b/c"), 3, "a/b/c"},
      {Path("a/b/c"), 0, "a/b/c"},                         // all there already
      {Path("a/b/d/e"), 2, "a/b/d/e"},                     // existing levels are passed
      {Root() + "\\x\\\\y//z\\", 3, "x/y/z"},               // either separator, runs count once
      {Path("file.txt/below/deeper"), 0, "file.txt"},     // a level that is a file stops the chain
      {"", 0, nullptr},
  };
  WriteFile("file.txt", "f");
  for (const Case &c : cases) {
    EXPECT_EQ(MKDirs(c.path.c_str()), c.created) << c.path;
    if (c.mustExist) {
      EXPECT_TRUE(Exists(Path(c.mustExist))) << c.mustExist;
    }
  }
  EXPECT_FALSE(Exists(Path("file.txt/below")));
  EXPECT_TRUE(fs::is_regular_file(Path("file.txt")));
  EXPECT_EQ(MKDirs(nullptr), 0);
}

TEST_F(DirectoriesTest, MKDirsFollowsTheCurrentDirectoryForRelativePaths) {
  const fs::path saved = fs::current_path();
  fs::current_path(Root());
  EXPECT_EQ(MKDirs("rel\\one/two"), 3);
  fs::current_path(saved);
  EXPECT_TRUE(fs::is_directory(Path("rel/one/two")));
}

// The path is cut to its first 260 characters before the walk: the level cut
// in the middle is made under its shortened name and nothing deeper. The
// levels are laid out from the scratch directory's length so that the cut
// falls inside a name whatever that length is: "long", a filler level ending
// at 200 characters, one of 40 ending at 241, and a last one of 60 that the cut
// shortens to 18.
TEST_F(DirectoriesTest, MKDirsCutsLongPathsAt260) {
  const std::string base = Path("long");
  if (base.size() + 2 > 200) GTEST_SKIP() << "the scratch directory's path is too long: " << base;
  const std::string filler = base + platform::PathSeparator() + std::string(200 - base.size() - 1, 'f');
  const std::string fortyLong = filler + platform::PathSeparator() + std::string(40, 'q');
  const std::string path = fortyLong + platform::PathSeparator() + std::string(60, 'z');
  const std::string cut = path.substr(0, 260);
  ASSERT_EQ(fortyLong.size(), 241u);

  const int16_t created = MKDirs(path.c_str());
  std::error_code error;
  EXPECT_TRUE(fs::is_directory(fortyLong, error));
  // Windows itself may refuse a directory whose path leaves no room for an 8.3
  // name (over 248 characters); Linux has no such limit.
  const bool cutLevelMade = fs::is_directory(cut, error);
  if (!kWindows) {
    EXPECT_TRUE(cutLevelMade);
  }
  EXPECT_EQ(created, 3 + (cutLevelMade ? 1 : 0));
  EXPECT_FALSE(fs::exists(path.substr(0, 261), error));
  // Deepest first: a tree this deep is beyond the directory walk that clears
  // the scratch directory on Windows.
  for (const std::string &level : {cut, fortyLong, filler}) fs::remove(level, error);
}

// ---- WipeFile ----------------------------------------------------------------------

// A second name for the file lets the test read what the wipe left in the very
// same file after its first name is gone.
TEST_F(DirectoriesTest, WipeOverwritesInPlaceThenDeletes) {
  struct Case {
    size_t size;
    int16_t fullWipe;
    size_t overwritten;
  };
  const Case cases[] = {
      {1, 0, 1},           {1023, 0, 1023},       {1024, 0, 1024},        {1025, 0, 1025},
      {102400, 0, 102400}, {150000, 0, 102400},  {150000, 1, 150000},   {150000, -1, 150000},
  };
  int n = 0;
  for (const Case &c : cases) {
    const std::string name = "wipe" + std::to_string(n++);
    const std::string original = RandomBytes(c.size, static_cast<unsigned>(c.size));
    WriteFile(name, original);
    fs::create_hard_link(Path(name), Path(name + ".link"));
    EXPECT_EQ(WipeFile(Path(name).c_str(), c.fullWipe), 0) << c.size;
    EXPECT_FALSE(Exists(Path(name)));
    const std::string left = ReadAll(Path(name + ".link"));
    ASSERT_EQ(left.size(), c.size) << "the file is overwritten, not cut short";
    EXPECT_LE(SameBytes(left, original, 0, c.overwritten), c.overwritten / 32 + 2) << c.size;
    EXPECT_EQ(left.substr(c.overwritten), original.substr(c.overwritten)) << c.size;
  }
}

TEST_F(DirectoriesTest, WipeStatusForWhatCannotBeWiped) {
  WriteFile("empty", "");
  EXPECT_EQ(WipeFile(Path("empty").c_str(), 0), 0);
  EXPECT_FALSE(Exists(Path("empty")));

  EXPECT_EQ(WipeFile("", 0), 1);
  EXPECT_EQ(WipeFile(nullptr, 1), 1);
  EXPECT_EQ(WipeFile(Path("missing").c_str(), 0), 2);
  EXPECT_EQ(WipeFile(Path("missing/deeper").c_str(), 0), 2);
  WriteFile("a.txt", "abc");
  EXPECT_EQ(WipeFile(Path("*.txt").c_str(), 0), 2);
  EXPECT_EQ(ReadAll(Path("a.txt")), "abc");

  WriteFile("locked", "keep me");
  fs::permissions(Path("locked"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(WipeFile(Path("locked").c_str(), 1), 3);
  EXPECT_EQ(ReadAll(Path("locked")), "keep me");

  MakeDir("folder");
  EXPECT_EQ(WipeFile(Path("folder").c_str(), 0), 4);
  EXPECT_TRUE(fs::is_directory(Path("folder")));
}

// ---- Chmod ---------------------------------------------------------------------------

TEST_F(DirectoriesTest, ChmodSetsAndClearsReadOnly) {
  WriteFile("f.txt", "x");
  struct Case {
    int16_t mode;
    bool readOnly;
  };
  const Case cases[] = {{0, true}, {0x80, false}, {0x7F, true}, {0x1FF, false}, {0x124, true}, {-1, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(Chmod(Path("f.txt").c_str(), c.mode), -1) << c.mode;
    EXPECT_EQ(IsReadOnly(Path("f.txt")), c.readOnly) << c.mode;
    EXPECT_EQ(Unlink(Path("f.txt").c_str()) == 0, !c.readOnly) << c.mode;
    if (!c.readOnly) WriteFile("f.txt", "x");
  }
  EXPECT_EQ(Chmod(Path("missing").c_str(), 0), 0);
  EXPECT_EQ(Chmod("", 0), 0);
  EXPECT_EQ(Chmod(nullptr, 0x80), 0);
  // A read-only directory still takes new files.
  MakeDir("dir");
  EXPECT_EQ(Chmod(Path("dir").c_str(), 0), -1);
  WriteFile("dir/inside", "y");
  EXPECT_EQ(Chmod(Path("dir").c_str(), 0x80), -1);
}

// ---- ShowFileProperties ----------------------------------------------------------------

std::string gShownPath;
intptr_t gShownOwner = 0;
bool gShellAccepts = true;

bool FakeSheet(const char *path, intptr_t owner) {
  gShownPath = path;
  gShownOwner = owner;
  return gShellAccepts;
}

TEST_F(DirectoriesTest, PropertiesSheetOnlyForWhatExists) {
  gShellAccepts = true;
  WriteFile("shown.txt", "x");
  EXPECT_EQ(ShowFileProperties("", 0), 0);
  EXPECT_EQ(ShowFileProperties(nullptr, 0), 0);
  if (!kWindows) {
    EXPECT_EQ(ShowFileProperties(Path("shown.txt").c_str(), 0), 0) << "Linux has no shell sheet";
  }

  platform::SetPropertiesSheetForTesting(FakeSheet);
  gShownPath.clear();
  EXPECT_EQ(ShowFileProperties(Path("missing").c_str(), 5), 0);
  EXPECT_TRUE(gShownPath.empty());
  EXPECT_EQ(ShowFileProperties(Path("shown.txt").c_str(), 0x1234), -1);
  EXPECT_EQ(gShownPath, Path("shown.txt"));
  EXPECT_EQ(gShownOwner, 0x1234);
  gShellAccepts = false;
  EXPECT_EQ(ShowFileProperties(Root().c_str(), 0), 0);
  EXPECT_EQ(gShownPath, Root());
  platform::SetPropertiesSheetForTesting(nullptr);
}

}  // namespace
