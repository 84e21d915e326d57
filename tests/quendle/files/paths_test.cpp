/*
 * Checks the library's path text helpers: taking the file name, extension and type from a path,
 * adding a trailing separator, and resolving a path against the current directory. The expected
 * results depend on the platform, which the tests detect from the path separator: both "\" and "/"
 * separate on Linux, but only "\" does on Windows. Null answers are turned into the text "(null)"
 * so they can sit in the same tables as real answers. Paths longer than 260 characters are refused
 * with null rather than cut.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::Take;

// The platform is judged by its separator character, so one binary's expectations follow the
// system it actually runs on.
const bool kWindows = platform::PathSeparator() == '\\';
// The separator as a one-character string, used to build expected texts that hold on both
// platforms.
const std::string kSep(1, platform::PathSeparator());

// Expected texts from the path rules; null results are written "(null)".
std::string OrNull(ByteString result) { return result ? Take(result) : "(null)"; }

TEST(PathTexts, NameExtensionAndType) {
  struct Case {
    const char *path;
    const char *name;
    const char *extension;
    const char *type;
  };
  // The extension and type read differently. In "C:\dir.d\file" the last dot comes before the last
  // separator, so there is no extension, yet the type is still "d\file", the text after the last
  // dot. ".hidden" is all extension, while "trailing." has the extension "." and no type.
  const Case cases[] = {
      {"C:\\dir\\x.txt", "x.txt", ".txt", "txt"},
      {"dir/x.txt", "x.txt", ".txt", "txt"},
      {"C:\\dir\\", "(null)", "(null)", "(null)"},
      {"C:\\dir.d\\file", "file", "(null)", "d\\file"},
      {"a.tar.gz", "a.tar.gz", ".gz", "gz"},
      {"noext", "noext", "(null)", "(null)"},
      {".hidden", ".hidden", ".hidden", "hidden"},
      {"trailing.", "trailing.", ".", "(null)"},
      {"x", "x", "(null)", "(null)"},
      {"", "(null)", "(null)", "(null)"},
  };
  // Each path is checked against all three helpers, and the path is streamed into the message so a
  // failing row names itself.
  for (const Case &c : cases) {
    EXPECT_EQ(OrNull(GetFileName(c.path)), c.name) << c.path;
    EXPECT_EQ(OrNull(GetFileExt(c.path)), c.extension) << c.path;
    EXPECT_EQ(OrNull(FileType(c.path)), c.type) << c.path;
  }
  // A null argument gives a real null pointer, not the "(null)" text that OrNull makes for table
  // rows.
  EXPECT_EQ(GetFileName(nullptr), nullptr);
  EXPECT_EQ(GetFileExt(nullptr), nullptr);
  EXPECT_EQ(FileType(nullptr), nullptr);
}

// "/" separates on Linux as well; on Windows only "\" does.
TEST(PathTexts, ForwardSlashSeparatesOnLinuxOnly) {
  // In "a\b/c" the "/" counts as a separator only on Linux, so the name is "c" there and "b/c" on
  // Windows.
  EXPECT_EQ(OrNull(GetFileName("a\\b/c")), kWindows ? "b/c" : "c");
  EXPECT_EQ(OrNull(GetFileExt("dir.d/file")), kWindows ? ".d/file" : "(null)");
  // The type does not depend on the platform: it is always the text after the last dot, separators
  // included.
  EXPECT_EQ(OrNull(FileType("dir.d/file")), "d/file");
}

// The table fixes the length limits: 259 characters gain a separator to make 260, 260 characters
// come back as they are, and 261 give null. Some short inputs, such as "C:", "abc" and ":a", also
// come back unchanged.
TEST(PathTexts, AddTrailingSlashRules) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {"C:", "C:"},
      {"abc", "abc"},
      {"abcd", "abcd" + kSep},
      {"a", "a" + kSep},
      {"ab", "ab" + kSep},
      {":a", ":a"},
      {"C:x", "C:x" + kSep},
      {"C:\\", "C:\\"},
      {"ab\\", "ab\\"},
      {"abcd\\", "abcd\\"},
      {"\\", "\\"},
      {std::string(259, 'p'), std::string(259, 'p') + kSep},
      {std::string(260, 'p'), std::string(260, 'p')},
      {std::string(261, 'p'), "(null)"},  // refused, never cut
      {"", "(null)"},
  };
  for (const Case &c : cases) EXPECT_EQ(OrNull(AddTrailingSlash(c.path.c_str())), c.expected) << c.path;
  EXPECT_EQ(AddTrailingSlash(nullptr), nullptr);
  // On Windows a trailing "/" is not a separator, so "\" is still appended. On Linux "abc/"
  // already ends in one.
  EXPECT_EQ(OrNull(AddTrailingSlash("abc/")), kWindows ? "abc/\\" : "abc/");
}

// The name is 255 + 1 + 20 + 4 = 280 characters, past the 260 limit, so all three helpers give
// null instead of answering from a cut path.
TEST(PathTexts, LongPathsAreRefusedNotCut) {
  // Cut at 260, this path would end inside its second component ("nnnn").
  const std::string longName = std::string(255, 'd') + "\\" + std::string(20, 'n') + ".ext";
  EXPECT_EQ(GetFileName(longName.c_str()), nullptr);
  EXPECT_EQ(GetFileExt(longName.c_str()), nullptr);
  EXPECT_EQ(FileType(longName.c_str()), nullptr);
  // 258 characters plus ".e" make exactly 260, which still answers. Adding ".x" makes 262, which
  // is refused.
  const std::string dotted = std::string(258, 'd') + ".e";
  EXPECT_EQ(OrNull(GetFileExt(dotted.c_str())), ".e") << "260 characters fit";
  EXPECT_EQ(GetFileExt((dotted + ".x").c_str()), nullptr);
}

// ---- full paths -----------------------------------------------------------------

using CurrentDirTest = testing_support::CurrentDirectoryTest;

// The fixture supplies a scratch directory through MakeDir and Path, and "base" inside it becomes
// the current directory for these cases.
TEST_F(CurrentDirTest, NormalisedPathResolvesFromTheCurrentDirectory) {
  MakeDir("base");
  // SetCurrentDir reports success as -1.
  ASSERT_EQ(SetCurrentDir(Path("base").c_str()), -1);
  const std::string here = OrNull(GetCurrentDir());
  struct Case {
    std::string path;
    std::string expected;
  };
  // Backslashes separate even on Linux, since "a\..\b\.\c" resolves to here/b/c. A trailing
  // separator is kept, "." gives the directory itself with no separator, and "sub" never has to
  // exist for "base/sub/../y" to resolve.
  const Case cases[] = {
      {"x.txt", here + kSep + "x.txt"},
      {"a\\..\\b\\.\\c", here + kSep + "b" + kSep + "c"},
      {"a/b/", here + kSep + "a" + kSep + "b" + kSep},
      {".", here},
      {Path("base/sub/../y"), Path("base/y")},
      {"", "(null)"},
  };
  for (const Case &c : cases) EXPECT_EQ(OrNull(GetNormalisedPath(c.path.c_str())), c.expected) << c.path;
  EXPECT_EQ(GetNormalisedPath(nullptr), nullptr);
  // The answer fits the system's 260-byte path buffer with its terminator:
  // 259 characters are an answer, 260 are none.
  const size_t room = 259 - here.size() - 1;
  // room makes the answer here + 1 + room = 259 characters. For example, a 20-character directory
  // gives room 238 and 20 + 1 + 238 = 259.
  EXPECT_EQ(OrNull(GetNormalisedPath(std::string(room, 'n').c_str())), here + kSep + std::string(room, 'n'));
  // One more character makes a 260-character answer, which leaves no room for the terminator, so
  // the result is null.
  EXPECT_EQ(GetNormalisedPath(std::string(room + 1, 'n').c_str()), nullptr);
}

}  // namespace
