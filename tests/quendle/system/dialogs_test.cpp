/*
 * Tests the file-open, file-save and colour dialog wrappers by installing fake platform dialogs
 * that record every request in the shared gLog and answer as its fields say. The FakeDialogs
 * fixture resets gLog and installs the fakes before each test, then removes them afterwards, so
 * each test starts from the defaults. DialogFilterList is checked on its own against a table of
 * filters, including some at its length limits. On Linux, with no fakes installed, every wrapper
 * answers as a cancelled dialog.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "system/dialogs.h"

namespace {

using testing_support::Take;

// What the fake dialogs saw and how they answer.
struct DialogLog {
  int fileCalls = 0;
  platform::FileDialogRequest file = {};
  std::string filter;  // up to and including the list's final zero byte
  std::string title;
  bool hadDirectory = false;
  std::string directory;
  const char *choose = nullptr;  // the path to answer with; null: cancel
  // When set, the fake writes kFileDialogPathSize 'p' bytes with no terminator and reports
  // success, so the wrapper has to stop at the buffer's end.
  bool fillWholeBuffer = false;

  int colourCalls = 0;
  platform::ColourRequest colour = {};
  // A copy of the 16 custom colours the wrapper handed in, taken before the fake changes them.
  uint32_t customSeen[16] = {};
  bool pickColour = false;
  uint32_t picked = 0;
} gLog;

// The filter list ends at the first pair of zero bytes.
std::string ListOf(const char *filter) {
  // Scans for two adjacent zero bytes and keeps both: for "a\0\0" the loop stops at n = 1 and the
  // copy is 3 bytes long.
  size_t n = 0;
  while (!(filter[n] == '\0' && filter[n + 1] == '\0')) ++n;
  return std::string(filter, n + 2);
}

bool FakeFileDialog(const platform::FileDialogRequest &request, char *path) {
  ++gLog.fileCalls;
  gLog.file = request;
  gLog.filter = ListOf(request.filter);
  gLog.title = request.title;
  gLog.hadDirectory = request.initialDirectory != nullptr;
  gLog.directory = request.initialDirectory ? request.initialDirectory : "";
  if (gLog.fillWholeBuffer) {
    std::memset(path, 'p', platform::kFileDialogPathSize);
    return true;
  }
  if (!gLog.choose) return false;
  std::strcpy(path, gLog.choose);
  return true;
}

bool FakeColourDialog(platform::ColourRequest *request) {
  ++gLog.colourCalls;
  gLog.colour = *request;
  std::memcpy(gLog.customSeen, request->customColours, sizeof gLog.customSeen);
  // Written before the pick check, so cancelled calls change the custom colours as well; the
  // second colour call sees this value.
  request->customColours[3] = 0x00123456;  // the user defines a colour
  if (!gLog.pickColour) return false;
  request->colour = gLog.picked;
  return true;
}

class FakeDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = DialogLog();
    // Static so the pointer handed over stays valid for the whole test; the shell and mail entries
    // stay null because these tests never reach them.
    static const platform::DialogServices fake = {FakeFileDialog, FakeColourDialog, nullptr, nullptr};
    platform::SetDialogsForTesting(&fake);
  }
  void TearDown() override { platform::SetDialogsForTesting(nullptr); }
};

// The length is given because the literal holds zero bytes: 15 characters, a zero, "*.*" and two
// zeros make 21.
const std::string kAllFiles("All Files (*.*)\0*.*\0\0", 21);

TEST(DialogFilter, BuildsThePlatformsListOfPairs) {
  struct Case {
    const char *filter;
    std::string list;
  };
  // 271 characters: the cut at 260 keeps 250 'a', the bar and 9 'b', and leaves no room for the
  // catch-all.
  const std::string longPairs = std::string(250, 'a') + "|" + std::string(20, 'b');
  const std::string longPatterns(200, 'c');
  // 238 characters still gets the catch-all, but noRoom, one longer, does not; a bar with nothing
  // after it yields only the description.
  const std::string roomLeft = std::string(237, 'd') + "|";
  const std::string noRoom = std::string(238, 'd') + "|";
  // A text without a bar serves as both description and pattern, commas split patterns, and empty
  // items and a trailing bar are dropped.
  const Case cases[] = {
      {"Text|*.txt", std::string("Text\0*.txt\0", 11) + kAllFiles},
      {"", kAllFiles},
      {nullptr, kAllFiles},
      {"*.txt,*.doc", std::string("*.txt\0*.txt\0*.doc\0*.doc\0", 24) + kAllFiles},
      {"*.txt", std::string("*.txt\0*.txt\0", 12) + kAllFiles},
      {"Text|*.txt|", std::string("Text\0*.txt\0", 11) + kAllFiles},
      {"*.a,,*.b,", std::string("*.a\0*.a\0*.b\0*.b\0", 16) + kAllFiles},
      {",", kAllFiles},
      // At most 260 characters are taken, and the catch-all only fits below 239;
      // without it the string's own terminator is the list's final zero byte.
      {longPairs.c_str(), std::string(250, 'a') + '\0' + std::string(9, 'b') + '\0'},
      {longPatterns.c_str(), longPatterns + '\0' + longPatterns + '\0'},
      {roomLeft.c_str(), std::string(237, 'd') + '\0' + kAllFiles},
      {noRoom.c_str(), std::string(238, 'd') + '\0'},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(system_services::DialogFilterList(c.filter), c.list) << (c.filter ? c.filter : "(null)");
  }
}

TEST_F(FakeDialogs, OpenFileFillsTheRequestAndReturnsTheChoice) {
  gLog.choose = "C:\\docs\\letter.txt";
  EXPECT_EQ(Take(GetOpenFile(0x4321, "Text|*.txt", "Pick one", "C:\\docs", 4)), "C:\\docs\\letter.txt");
  EXPECT_FALSE(gLog.file.save);
  EXPECT_EQ(gLog.file.owner, 0x4321);
  EXPECT_EQ(gLog.filter, std::string("Text\0*.txt\0", 11) + kAllFiles);
  EXPECT_EQ(gLog.title, "Pick one");
  EXPECT_EQ(gLog.directory, "C:\\docs");
  // 0x80004 is the 4 passed in with 0x80000 set too; flags of 0 give 0x80000 in the next test.
  EXPECT_EQ(gLog.file.flags, 0x80004u);
}

TEST_F(FakeDialogs, EmptyArgumentsTakeTheDefaults) {
  gLog.choose = "x";
  Take(GetOpenFile(0, "", "", "", 0));
  EXPECT_EQ(gLog.title, "Open File");
  EXPECT_FALSE(gLog.hadDirectory) << "the current directory is the platform's to fill in";
  EXPECT_EQ(gLog.file.flags, 0x80000u);
  EXPECT_EQ(gLog.filter, kAllFiles);
  Take(GetSaveFile(0, nullptr, nullptr, nullptr, nullptr, -32768));
  EXPECT_TRUE(gLog.file.save);
  EXPECT_EQ(gLog.title, "Save File");
  // -32768 widens to 0xFFFF8000, which already has the 0x80000 bit among its sign bits.
  EXPECT_EQ(gLog.file.flags, 0xFFFF8000u) << "the 16-bit flags are widened with their sign";
}

TEST_F(FakeDialogs, CancelGivesNullOrTheTextForCancel) {
  EXPECT_EQ(GetOpenFile(0, "", "", "", 0), nullptr);
  EXPECT_EQ(Take(GetSaveFile(0, "", "", "", "none.txt", 0)), "none.txt");
  EXPECT_EQ(GetSaveFile(0, "", "", "", "", 0), nullptr);
  // Cancelled calls still reach the dialog, so all three count.
  EXPECT_EQ(gLog.fileCalls, 3);
}

TEST_F(FakeDialogs, APathFillingTheWholeBufferIsCutThere) {
  gLog.fillWholeBuffer = true;
  // The result is exactly the buffer's length, so nothing past the unterminated buffer is read.
  EXPECT_EQ(Take(GetSaveFile(0, "", "", "", "", 0)), std::string(platform::kFileDialogPathSize, 'p'));
}

TEST_F(FakeDialogs, ColourDialogKeepsTheCustomColoursBetweenCalls) {
  gLog.pickColour = true;
  gLog.picked = 0x00ABCDEF;
  EXPECT_EQ(GetColourSelection(0x77, 0, 0x00010203), 0x00ABCDEF);
  EXPECT_EQ(gLog.colour.owner, 0x77);
  EXPECT_EQ(gLog.colour.colour, 0x00010203u) << "the initial colour";
  EXPECT_EQ(gLog.colour.flags, 0x181u);

  gLog.pickColour = false;
  EXPECT_EQ(GetColourSelection(0, 1, 0x00FF0000), 0x00FF0000) << "cancelled: the initial colour";
  // Passing 1 rather than 0 as the second argument adds 2 to the flags.
  EXPECT_EQ(gLog.colour.flags, 0x183u);
  EXPECT_EQ(gLog.customSeen[3], 0x00123456u) << "the colour defined in the first call";
}

#ifndef _WIN32
// Without a fake, Linux answers as a cancelled dialog.
TEST(Dialogs, LinuxAnswersAsCancelled) {
  EXPECT_EQ(GetOpenFile(0, "", "", "", 0), nullptr);
  EXPECT_EQ(Take(GetSaveFile(0, "", "", "", "keep.txt", 0)), "keep.txt");
  EXPECT_EQ(GetColourSelection(0, 1, 0x00112233), 0x00112233);
}
#endif

}  // namespace
