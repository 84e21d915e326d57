/*
 * Tests ShellRun and MapiSend with fake shell and mail services that log each request in the
 * shared gLog and answer from its fields. The fixture resets gLog and installs the fakes before
 * each test, then removes them afterwards. On Linux, without fakes, both calls fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/dialogs.h"
#include "quendle.h"

namespace {

struct ShellMailLog {
  int shellCalls = 0;
  std::string target;
  intptr_t shellAnswer = 0;

  int mailCalls = 0;
  platform::MailRequest mail = {};
  std::string subject;
  bool hadBody = false;
  std::string body;
  bool hadAttachment = false;
  std::string attachment;
  // False makes the fake report the mail service unavailable, whatever answer it writes.
  bool mailAvailable = true;
  uint32_t mailAnswer = 0;
} gLog;

intptr_t FakeShell(const char *target) {
  ++gLog.shellCalls;
  gLog.target = target;
  return gLog.shellAnswer;
}

bool FakeMail(const platform::MailRequest &request, uint32_t *answer) {
  ++gLog.mailCalls;
  gLog.mail = request;
  gLog.subject = request.subject;
  gLog.hadBody = request.body != nullptr;
  gLog.body = request.body ? request.body : "";
  gLog.hadAttachment = request.attachment != nullptr;
  gLog.attachment = request.attachment ? request.attachment : "";
  *answer = gLog.mailAnswer;
  return gLog.mailAvailable;
}

class FakeShellAndMail : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = ShellMailLog();
    // Static so the table stays valid for the whole test; the dialog entries stay null because
    // these tests use none.
    static const platform::DialogServices fake = {nullptr, nullptr, FakeShell, FakeMail};
    platform::SetDialogsForTesting(&fake);
  }
  void TearDown() override { platform::SetDialogsForTesting(nullptr); }
};

TEST_F(FakeShellAndMail, ShellRunAcceptsAnswersAbove32) {
  struct Case {
    intptr_t answer;
    int16_t result;
  };
  // Only answers above 32 count as success: 33 and 42 give 1, while 32 and below give 0.
  const Case cases[] = {{33, 1}, {42, 1}, {32, 0}, {2, 0}, {0, 0}};
  for (const Case &c : cases) {
    gLog.shellAnswer = c.answer;
    EXPECT_EQ(ShellRun("http://example.invalid/"), c.result) << c.answer;
  }
  EXPECT_EQ(gLog.target, "http://example.invalid/");
}

TEST_F(FakeShellAndMail, ShellRunOfNothingAsksNoShell) {
  EXPECT_EQ(ShellRun(""), 0);
  EXPECT_EQ(ShellRun(nullptr), 0);
  // An empty or null target fails before the shell is called.
  EXPECT_EQ(gLog.shellCalls, 0);
}

TEST_F(FakeShellAndMail, MapiSendCountsOnlyASentMessage) {
  struct Case {
    bool available;
    uint32_t answer;
    int32_t result;
  };
  // -1 comes only from an available service answering 0; every other answer, and an unavailable
  // service, gives 0.
  const Case cases[] = {
      {true, 0, -1},   // sent
      {true, 1, 0},    // the user cancelled
      {true, 3, 0},    // the logon failed
      {true, 2, 0},    // any other failure
      {true, 11, 0},
      {false, 0, 0},   // no mail module or entry point
  };
  for (const Case &c : cases) {
    gLog.mailAvailable = c.available;
    gLog.mailAnswer = c.answer;
    EXPECT_EQ(MapiSend(0, "", "subject", "body"), c.result) << "answer " << c.answer;
  }
}

TEST_F(FakeShellAndMail, MapiSendBuildsTheMessage) {
  std::string subject(300, 's');
  std::string path(300, 'p');
  std::string body(5000, 'b');
  MapiSend(0x99, path.c_str(), subject.c_str(), body.c_str());
  EXPECT_EQ(gLog.mail.owner, 0x99);
  EXPECT_EQ(gLog.mail.flags, 9u);
  // The subject and the attachment path are both cut to 260 characters.
  EXPECT_EQ(gLog.subject, subject.substr(0, 260));
  EXPECT_EQ(gLog.attachment, path.substr(0, 260));
  EXPECT_EQ(gLog.body, body) << "the body is passed whole";

  // Without an attachment the subject and body still go to the compose dialog.
  MapiSend(0, "", "Hello", "Text");
  EXPECT_FALSE(gLog.hadAttachment);
  EXPECT_EQ(gLog.subject, "Hello");
  EXPECT_EQ(gLog.body, "Text");

  // A null subject arrives as an empty text, while an empty body and a null attachment arrive as
  // null.
  MapiSend(0, nullptr, nullptr, "");
  EXPECT_FALSE(gLog.hadBody);
  EXPECT_FALSE(gLog.hadAttachment);
  EXPECT_EQ(gLog.subject, "");
  // Each call reached the mail service, including the two without an attachment.
  EXPECT_EQ(gLog.mailCalls, 3);
}

#ifndef _WIN32
TEST(ShellAndMail, LinuxHasNeither) {
  EXPECT_EQ(ShellRun("/tmp"), 0);
  EXPECT_EQ(MapiSend(0, "", "subject", "body"), 0);
}
#endif

}  // namespace
