// files_test.cpp -- the file seam's scratch files: created only where nothing
// is, never through a link, readable by the owner alone, and gone once closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Path, EntryCount, WriteFile and MakeDir come from the scratch-directory base; EntryCount counts
// what the directory holds.
class ScratchFileTest : public testing_support::ScratchDirTest {};

TEST_F(ScratchFileTest, WritesReadsBackAndLeavesNoFile) {
  const std::string path = Path("spill.tmp");
  // The flag starts true so the test can see that a successful call clears it.
  bool nameTaken = true;
  platform::OpenedFile *file = platform::CreateScratchFile(path.c_str(), &nameTaken);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(nameTaken);
  ASSERT_TRUE(platform::WriteBytes(file, "abc\0def", 7));
  ASSERT_TRUE(platform::RewindFile(file));
  char back[8] = {};
  // Asking for 8 bytes when only 7 exist must return the count actually read. The embedded zero
  // must survive both the write and the read.
  EXPECT_EQ(platform::ReadBytes(file, back, 8), 7);
  EXPECT_EQ(std::string(back, 7), std::string("abc\0def", 7));
  platform::CloseFile(file);
  EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(ScratchFileTest, HasNoNameWhileOpenWhereTheSystemAllowsIt) {
  // A backslash separator is taken to mean Windows.
  if (platform::PathSeparator() == '\\') GTEST_SKIP() << "Windows keeps an open file's name until it closes";
  platform::OpenedFile *file = nullptr;
  bool nameTaken = false;
  file = platform::CreateScratchFile(Path("spill.tmp").c_str(), &nameTaken);
  ASSERT_NE(file, nullptr);
  // Outside Windows the file is nameless from the moment it is made, so the directory is empty
  // while the file is still open.
  EXPECT_EQ(EntryCount(), 0u) << "a killed process would leave the file behind";
  platform::CloseFile(file);
}

TEST_F(ScratchFileTest, RefusesAnExistingName) {
  WriteFile("spill.tmp", "someone else's");
  bool nameTaken = false;
  EXPECT_EQ(platform::CreateScratchFile(Path("spill.tmp").c_str(), &nameTaken), nullptr);
  EXPECT_TRUE(nameTaken);
  std::ifstream kept(Path("spill.tmp"), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "someone else's");

  // A directory under the name also counts as taken.
  MakeDir("folder");
  nameTaken = false;
  EXPECT_EQ(platform::CreateScratchFile(Path("folder").c_str(), &nameTaken), nullptr);
  EXPECT_TRUE(nameTaken);

  // Starting the flag at true shows that a missing parent directory clears it rather than leaving
  // it untouched.
  nameTaken = true;
  EXPECT_EQ(platform::CreateScratchFile(Path("missing/spill.tmp").c_str(), &nameTaken), nullptr);
  EXPECT_FALSE(nameTaken) << "another name would not help";
}

TEST_F(ScratchFileTest, NeverWritesThroughALink) {
  if (platform::PathSeparator() == '\\') GTEST_SKIP() << "links need privileges on Windows";
  const struct {
    const char *what;
    bool targetExists;
  } cases[] = {{"dangling link", false}, {"link to a file", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all removes a link itself and not its target, so each case starts from an empty
    // directory whatever the previous case left.
    fs::remove_all(Path("victim"));
    fs::remove_all(Path("spill.tmp"));
    if (c.targetExists) WriteFile("victim", "precious");
    fs::create_symlink(Path("victim"), Path("spill.tmp"));
    bool nameTaken = false;
    EXPECT_EQ(platform::CreateScratchFile(Path("spill.tmp").c_str(), &nameTaken), nullptr);
    EXPECT_TRUE(nameTaken);
    // A dangling link must not create its target, and an existing target must keep its 8 bytes of
    // "precious".
    EXPECT_EQ(fs::exists(Path("victim")), c.targetExists);
    if (c.targetExists) {
      EXPECT_EQ(fs::file_size(Path("victim")), 8u);
    }
  }
}

TEST_F(ScratchFileTest, OnlyTheOwnerMayReadIt) {
  if (platform::PathSeparator() == '\\') GTEST_SKIP() << "Windows files carry no mode bits";
  // The file is unnamed once made; its descriptor, the newest one open,
  // still shows its mode.
  bool nameTaken = false;
  platform::OpenedFile *file = platform::CreateScratchFile(Path("spill.tmp").c_str(), &nameTaken);
  ASSERT_NE(file, nullptr);
  fs::perms mode = fs::perms::unknown;
  // Linux lists each open descriptor in /proc/self/fd as a link to its file. For a file that has
  // lost its name the link text carries a suffix, so the prefix match still finds it.
  for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
    // The error code keeps read_symlink from throwing on entries that cannot be read. Those
    // entries are simply skipped.
    std::error_code ignored;
    const fs::path target = fs::read_symlink(entry.path(), ignored);
    if (target.string().find(Path("spill.tmp")) == 0) mode = fs::status(entry.path()).permissions();
  }
  platform::CloseFile(file);
  // The mode starts as unknown, so finding no descriptor fails here. The mode must be exactly
  // owner read and write, nothing more.
  EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
