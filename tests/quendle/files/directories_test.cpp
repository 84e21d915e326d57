/*
 * Tests MKDirs, which makes each missing level of a path and returns how many it made, and tests
 * SetCurrentDir and GetCurrentDir, all inside a scratch-directory fixture. The MKDirs cases run in
 * order on one tree and build on each other, so reordering them changes the expected counts.
 * SetCurrentDir returns -1 on success and 0 on failure, and a failure leaves the current directory
 * as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Take;

const bool kWindows = platform::PathSeparator() == '\\';

class DirectoriesTest : public testing_support::ScratchDirTest {};

// ---- MKDirs -------------------------------------------------------------------------

TEST_F(DirectoriesTest, MKDirsCountsTheDirectoriesItMakes) {
  struct Case {
    std::string path;
    int16_t created;
    const char *mustExist;
  };
  // The cases share one tree. The second repeats the first and so makes nothing, and the third
  // makes only d and e beneath the existing a/b.
  const Case cases[] = {
      {Path("a/b/c"), 3, "a/b/c"},
      {Path("a/b/c"), 0, "a/b/c"},                         // all there already
      {Path("a/b/d/e"), 2, "a/b/d/e"},                     // existing levels are passed
      {Root() + "\\x\\\\y//z\\", 3, "x/y/z"},               // either separator, runs count once
      {Path("file.txt/below/deeper"), 0, "file.txt"},     // a level that is a file stops the chain
      {"", 0, nullptr},
  };
  // Written before the loop so that the file.txt case finds a file where a directory level would
  // go.
  WriteFile("file.txt", "f");
  for (const Case &c : cases) {
    EXPECT_EQ(MKDirs(c.path.c_str()), c.created) << c.path;
    if (c.mustExist) {
      EXPECT_TRUE(Exists(Path(c.mustExist))) << c.mustExist;
    }
  }
  // Nothing is made beneath the file, and the file stays a regular file.
  EXPECT_FALSE(Exists(Path("file.txt/below")));
  EXPECT_TRUE(fs::is_regular_file(Path("file.txt")));
  EXPECT_EQ(MKDirs(nullptr), 0);
}

TEST_F(DirectoriesTest, MKDirsFollowsTheCurrentDirectoryForRelativePaths) {
  const fs::path saved = fs::current_path();
  // The scratch root becomes current so that the relative path lands there; the old directory is
  // restored right after the call.
  fs::current_path(Root());
  // Three levels are made, rel, one and two, with a backslash and a slash both taken as
  // separators.
  EXPECT_EQ(MKDirs("rel\\one/two"), 3);
  fs::current_path(saved);
  EXPECT_TRUE(fs::is_directory(Path("rel/one/two")));
}

// ---- the current directory ---------------------------------------------------------

using CurrentDirTest = testing_support::CurrentDirectoryTest;

TEST_F(CurrentDirTest, SetAndGetTheCurrentDirectory) {
  MakeDir("here");
  EXPECT_EQ(SetCurrentDir(Path("here").c_str()), -1);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(Path("here")));
  EXPECT_EQ(Take(GetCurrentDir()), std::filesystem::current_path().string());
  // Relative paths, with either separator where the system takes it.
  MakeDir("here/inner");
  EXPECT_EQ(SetCurrentDir("inner"), -1);
  EXPECT_EQ(SetCurrentDir(".."), -1);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(Path("here")));
  EXPECT_EQ(SetCurrentDir("inner\\"), -1);
  EXPECT_EQ(std::filesystem::current_path().filename(), "inner");

  // Every failing call below must leave this directory current, which is checked once at the end.
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_EQ(SetCurrentDir(Path("missing").c_str()), 0);
  EXPECT_EQ(SetCurrentDir(""), 0);
  EXPECT_EQ(SetCurrentDir(nullptr), 0);
  WriteFile("file", "x");
  // A path that names a file is refused with 0, just as a missing path is.
  EXPECT_EQ(SetCurrentDir(Path("file").c_str()), 0);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
