// The console exports on a Windows console (Wine's, in the test runs): what
// they change is read back through the console API itself. Wine has a console
// only when started from a terminal, e.g.
//   script -qc "sh cmake/wine-run.sh PREFIX build/win64/bin/test_console.exe" /dev/null
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "console/console.h"
#include "support/bytestring_support.h"
#include "quendle.h"

using testing_support::Take;

namespace {

// Standard output pointed at the console's screen buffer for one test.
class WindowsConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetStateForTesting();
    savedOutput_ = GetStdHandle(STD_OUTPUT_HANDLE);
    AllocConsole();  // fails harmlessly when the test program has one
    screen_ = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    // Wine gives a program started without a terminal no console screen.
    if (screen_ == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console screen buffer to open";
    SetStdHandle(STD_OUTPUT_HANDLE, screen_);
    ASSERT_NE(OpenConsole(), 0);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
    if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
    console::ResetStateForTesting();
  }
  WORD Attribute() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen_, &info);
    return info.wAttributes;
  }
  HANDLE savedOutput_ = nullptr;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
};

TEST_F(WindowsConsole, AttributesTakeTheBackgroundsHighBits) {
  struct Case {
    uint8_t foreground, background;
    WORD attribute;
  } cases[] = {{14, 16, 0x1E}, {14, 1, 0x0E}, {0x2C, 0x70, 0x7C}};
  for (const auto &c : cases) {
    EXPECT_NE(SetConsoleAttributes(c.foreground, c.background), 0);
    EXPECT_EQ(Attribute(), c.attribute) << int(c.foreground) << "," << int(c.background);
  }
  EXPECT_NE(ClearConsoleAttributes(), 0);
  EXPECT_EQ(Attribute(), 7);
}

TEST_F(WindowsConsole, CursorMovesAreCountedFromOne) {
  GotoXY(5, 3);
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 3);
  GotoXY(0, -5);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  GotoXY(7, 2);
  EXPECT_NE(Cls(), 0);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(WindowsConsole, CursorVisibilityAndTitle) {
  EXPECT_NE(SetCursorVisible(0), 0);
  EXPECT_EQ(IsCursorVisible(), 0);
  EXPECT_NE(SetCursorVisible(3), 0);
  EXPECT_EQ(IsCursorVisible(), -1);
  EXPECT_EQ(setConsoleTitle("quendle console test"), -1);
  EXPECT_EQ(Take(getConsoleTitle()), "quendle console test");
}

}  // namespace

#endif
