/*
 * Checks the exported directory lookups against the platform. On Windows the Windows and system
 * directories must equal the Win32 answers with a final backslash, and the profile folder must
 * come back without one. Elsewhere the Windows-only directories give null. There the profile, user
 * and documents folders are derived from HOME and XDG_DOCUMENTS_DIR, which ScopedEnv sets for one
 * loop pass at a time. Folder codes are 16-bit values, and a code that names no folder gives null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/files.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::Take;

constexpr int16_t kDocuments = 5;  // CSIDL_PERSONAL
constexpr int16_t kProfile = 40;   // CSIDL_PROFILE

#ifdef _WIN32

TEST(Directories, WindowsAndSystemDirectoriesEndInABackslash) {
  char windows[MAX_PATH + 1], system[MAX_PATH + 1];
  // The Win32 call returns the number of characters it wrote, so the string takes exactly that
  // prefix of the buffer and not the whole array.
  std::string expectedWindows(windows, GetWindowsDirectoryA(windows, sizeof windows));
  std::string expectedSystem(system, GetSystemDirectoryA(system, sizeof system));
  // The backslash is appended only when the path lacks one, so a path that already ends in a
  // backslash is not doubled.
  if (expectedWindows.back() != '\\') expectedWindows += '\\';
  if (expectedSystem.back() != '\\') expectedSystem += '\\';
  EXPECT_EQ(Take(GetWindowsDir()), expectedWindows);
  EXPECT_EQ(Take(GetSystemDir()), expectedSystem);
}

TEST(Directories, SpecialFoldersComeWithoutAndTheProfileWithAFinalBackslash) {
  std::string profile = Take(GetProfileDir(kProfile));
  ASSERT_FALSE(profile.empty());
  EXPECT_NE(profile.back(), '\\');
  // The user directory is the profile folder with exactly one backslash appended.
  EXPECT_EQ(Take(GetUserDir()), profile + "\\");
  EXPECT_EQ(GetProfileDir(0x007E), nullptr) << "no folder has that code";
}

#else

TEST(Directories, LinuxHasNoWindowsOrSystemDirectory) {
  EXPECT_EQ(GetWindowsDir(), nullptr);
  EXPECT_EQ(GetSystemDir(), nullptr);
}

TEST(Directories, ProfileAndDocumentsComeFromTheEnvironment) {
  struct Case {
    std::string home;
    std::string documents;  // XDG_DOCUMENTS_DIR, empty: unset
    std::string profile;
    std::string userDir;
    std::string documentsDir;
  };
  const Case cases[] = {
      {"/home/ann", "", "/home/ann", "/home/ann/", "/home/ann/Documents"},
      {"/home/bob/", "/data/papers", "/home/bob/", "/home/bob/", "/data/papers"},
      {"/", "", "/", "/", "/Documents"},
  };
  // The second case shows that a trailing slash in HOME is kept as is for the profile and not
  // doubled for the user directory. The third shows that a home of / gives /Documents rather than
  // //Documents when XDG_DOCUMENTS_DIR is unset.
  for (const Case &c : cases) {
    ScopedEnv home("HOME", c.home);
    ScopedEnv documents("XDG_DOCUMENTS_DIR", c.documents);
    EXPECT_EQ(Take(GetProfileDir(kProfile)), c.profile);
    EXPECT_EQ(Take(GetUserDir()), c.userDir);
    EXPECT_EQ(Take(GetProfileDir(kDocuments)), c.documentsDir);
  }
  EXPECT_EQ(GetProfileDir(0x007E), nullptr);
  // The failed lookup just above leaves 120 as the error value that GetError reports.
  EXPECT_EQ(GetError(), 120u);
}

TEST(Directories, AHomeLongerThanAPathIsRefused) {
  // HOME here is kMaxPath + 1 bytes long. The profile lookup refuses it, while GetUserDir still
  // returns it with a slash appended, so the two lookups apply different length limits.
  ScopedEnv home("HOME", "/" + std::string(platform::kMaxPath, 'h'));
  EXPECT_EQ(GetProfileDir(kProfile), nullptr);
  EXPECT_EQ(Take(GetUserDir()), "/" + std::string(platform::kMaxPath, 'h') + "/");
}

#endif

}  // namespace
