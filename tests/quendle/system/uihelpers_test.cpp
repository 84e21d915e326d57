/*
 * Replaces the desktop layer with a fake that records injected key events and sent window messages
 * into globals. The tests check that PrintScreen emits the key sequence chosen by the system's
 * major version. They also check that CanUndo and CanRedo each send one message and map its reply
 * to -1 or 0. SetUp clears the records and installs the fake, and TearDown removes it, so the last
 * test runs against the real desktop layer. gReply is what each faked message returns, and SetUp
 * does not reset it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop.h"
#include "quendle.h"

namespace {

struct KeyEvent {
  uint8_t virtualKey;
  uint8_t scanCode;
  uint32_t flags;
  bool operator==(const KeyEvent &o) const {
    return virtualKey == o.virtualKey && scanCode == o.scanCode && flags == o.flags;
  }
};

struct SentMessage {
  intptr_t window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

std::vector<KeyEvent> gKeys;
std::vector<SentMessage> gMessages;
intptr_t gReply = 0;

// Stands in for the keyboard queue and the edit control.
class FakeDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    gKeys.clear();
    gMessages.clear();
    // The fake is static so its address stays valid after SetUp returns. Its three callbacks
    // record a key, record a message and answer gReply, and refuse any streaming request by
    // returning false.
    static const platform::DesktopInput fake = {
        [](uint8_t vk, uint8_t scan, uint32_t flags) { gKeys.push_back({vk, scan, flags}); },
        [](intptr_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
          gMessages.push_back({window, message, wParam, lParam});
          return gReply;
        },
        [](intptr_t, platform::StreamChunkSink, void *) { return false; }};
    platform::SetDesktopForTesting(&fake);
  }
  void TearDown() override { platform::SetDesktopForTesting(nullptr); }
};

TEST_F(FakeDesktop, PrintScreenSendsTheKeysForTheSystemVersion) {
  PrintScreen();
  // Before version 5 Alt is held around the key; from 5 on scan code 1 alone.
  std::vector<KeyEvent> expected =
      WindowsVersionMajor() < 5
          ? std::vector<KeyEvent>{{18, 0, 0}, {44, 0, 0}, {44, 0, 2}, {18, 0, 2}}
          : std::vector<KeyEvent>{{44, 1, 0}};
  EXPECT_EQ(gKeys, expected);
}

TEST_F(FakeDesktop, UndoAndRedoAskTheControlAndReadAnyNonZeroReplyAsTrue) {
  struct Case {
    int32_t (*ask)(int32_t);
    uint32_t message;
    intptr_t reply;
    int32_t expected;
  };
  const Case cases[] = {
      {CanUndo, 0x00C6, 1, -1}, {CanUndo, 0x00C6, 0, 0}, {CanUndo, 0x00C6, -5, -1},
      {CanRedo, 0x0455, 1, -1}, {CanRedo, 0x0455, 0, 0}, {CanRedo, 0x0455, 0x10000, -1},
  };
  for (const Case &c : cases) {
    gMessages.clear();
    gReply = c.reply;
    // The fake only records the window handle, so any value serves; the checks below confirm it is
    // passed through unchanged with zero parameters.
    EXPECT_EQ(c.ask(0x1234), c.expected) << "reply " << c.reply;
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].window, 0x1234);
    EXPECT_EQ(gMessages[0].message, c.message);
    EXPECT_EQ(gMessages[0].wParam, 0u);
    EXPECT_EQ(gMessages[0].lParam, 0);
  }
}

// Without the fake: a handle that is no edit control (or no desktop at all) gives 0.
TEST(UiHelpers, NoControlGivesFalse) {
  EXPECT_EQ(CanUndo(0), 0);
  EXPECT_EQ(CanRedo(0), 0);
}

}  // namespace
