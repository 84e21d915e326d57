// The console exports with the standard handles pointed at files: the bytes
// written and the scripted key presses read are the same natively and under
// Wine. What a real terminal sees is in console_terminal_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/bytestring_support.h"
#include "support/redirected_console.h"
#include "support/scratch_dir.h"
#include "quendle.h"

using testing_support::RedirectedConsole;
using testing_support::Take;

namespace {

// Each test builds its own RedirectedConsole over files named through Path, and reads back what
// was written with Output.
class ConsoleOutput : public testing_support::ScratchDirTest {};

// The standard output already points at the file, but until OpenConsole runs, ConsoleOpen reports
// 0, both writers return 0 and write nothing, and FlushConsole also reports 0.
TEST_F(ConsoleOutput, NothingIsWrittenBeforeTheHandlesAreKnown) {
  RedirectedConsole redirected(Path("out"));
  EXPECT_EQ(ConsoleOpen(), 0);
  EXPECT_EQ(WriteLn("lost"), 0);
  EXPECT_EQ(Writes("lost"), 0);
  EXPECT_EQ(FlushConsole(), 0);
  EXPECT_EQ(redirected.Output(), "");
}

// Each case is a list of calls made on one freshly opened console: a writer that wrote returns -1,
// and every line end is CR LF. The comma expressions give SetConsoleHTML a fixed result of 0 so
// that it fits the int32_t step.
TEST_F(ConsoleOutput, WritersGiveTheirTextAndLineEnds) {
  struct Step {
    const char *name;
    std::function<int32_t()> call;
    int32_t result;
  };
  // In the HTML case the adjacent literals join into one expected text. WriteLn("a") gives a, <br>
  // and CR LF; Writes adds a bare a; once HTML is off, WriteLn("b") gives b and CR LF. A flag of
  // 0x8000 is -32768 as int16_t and still switches HTML on.
  struct Case {
    const char *name;
    std::vector<Step> steps;
    std::string written;
  } cases[] = {
      {"plain line", {{"WriteLn", [] { return WriteLn("hello"); }, -1}}, "hello\r\n"},
      {"null line is just its end", {{"WriteLn", [] { return WriteLn(nullptr); }, -1}}, "\r\n"},
      {"text stops at a zero byte", {{"WriteLn", [] { return WriteLn("ab\0cd"); }, -1}}, "ab\r\n"},
      {"Writes adds no line end", {{"Writes", [] { return Writes("a b"); }, -1}}, "a b"},
      {"Writes of nothing reports 0",
       {{"Writes", [] { return Writes(""); }, 0}, {"Writes", [] { return Writes(nullptr); }, 0}},
       ""},
      {"HTML line ends only for WriteLn",
       {{"SetConsoleHTML", [] { return SetConsoleHTML(1), 0; }, 0},
        {"WriteLn", [] { return WriteLn("a"); }, -1},
        {"Writes", [] { return Writes("a"); }, -1},
        {"SetConsoleHTML", [] { return SetConsoleHTML(0), 0; }, 0},
        {"WriteLn", [] { return WriteLn("b"); }, -1}},
       "a<br>\r\na" "b\r\n"},
      {"any non-zero flag is HTML",
       {{"SetConsoleHTML", [] { return SetConsoleHTML(static_cast<int16_t>(0x8000)), 0; }, 0},
        {"WriteLn", [] { return WriteLn(nullptr); }, -1}},
       "<br>\r\n"},
  };
  for (const auto &c : cases) {
    RedirectedConsole redirected(Path("out"));
    ASSERT_NE(OpenConsole(), 0) << c.name;
    EXPECT_EQ(ConsoleOpen(), -1);
    for (const auto &step : c.steps) EXPECT_EQ(step.call(), step.result) << c.name << ": " << step.name;
    EXPECT_EQ(FlushConsole() != 0, true) << c.name;
    EXPECT_EQ(redirected.Output(), c.written) << c.name;
  }
}

// Cls opens only the output side. Writes reach the file afterwards, yet InKey gives 0 and ReadLn
// gives null although the input file holds a key.
TEST_F(ConsoleOutput, ClsAloneOpensTheOutputButNotTheInput) {
  RedirectedConsole redirected(Path("out"), Path("in"), "k");
  Cls();
  EXPECT_EQ(ConsoleOpen(), -1);
  EXPECT_EQ(WriteLn("x"), -1);
  EXPECT_EQ(InKey(), 0);
  EXPECT_EQ(ReadLn(10), nullptr);
  EXPECT_EQ(redirected.Output(), "x\r\n");
}

// CloseConsole clears the open flag but keeps the handles, so a later WriteLn still reaches the
// file.
TEST_F(ConsoleOutput, CloseKeepsTheHandlesButClearsTheFlags) {
  RedirectedConsole redirected(Path("out"));
  OpenConsole();
  EXPECT_EQ(InNativeConsole(), -1);  // the test program's console is its own
  CloseConsole();
  EXPECT_EQ(ConsoleOpen(), 0);
  EXPECT_EQ(InNativeConsole(), -1);
  EXPECT_EQ(WriteLn("still"), -1);
  EXPECT_EQ(redirected.Output(), "still\r\n");
}

// On a file the screen operations fail, as the console API fails on a
// handle that is no console, and write nothing.
TEST_F(ConsoleOutput, ScreenOperationsFailOnAFile) {
  RedirectedConsole redirected(Path("out"));
  OpenConsole();
  struct Case {
    const char *name;
    std::function<int32_t()> call;
  } cases[] = {
      {"Cls", [] { return Cls(); }},
      {"SetConsoleAttributes", [] { return SetConsoleAttributes(14, 16); }},
      {"ClearConsoleAttributes", [] { return ClearConsoleAttributes(); }},
      {"WhereX", [] { return static_cast<int32_t>(WhereX()); }},
      {"WhereY", [] { return static_cast<int32_t>(WhereY()); }},
      {"SetCursorVisible", [] { return SetCursorVisible(1); }},
      {"IsCursorVisible", [] { return IsCursorVisible(); }},
      {"GotoXY", [] { return GotoXY(3, 4), 0; }},
  };
  // The casts let WhereX and WhereY share one signature. GotoXY yields a fixed 0 through the
  // comma, so for it only the empty output below is checked.
  for (const auto &c : cases) EXPECT_EQ(c.call(), 0) << c.name;
  EXPECT_EQ(redirected.Output(), "");
}

// With output on a file, GetConsoleHandle gives 0, and show, hide and visibility calls report 0
// for either flag value.
TEST_F(ConsoleOutput, WindowCallsFailWithoutAWindow) {
  RedirectedConsole redirected(Path("out"));
  OpenConsole();
  EXPECT_EQ(GetConsoleHandle(), 0);
  EXPECT_EQ(ShowConsole(), 0);
  EXPECT_EQ(HideConsole(), 0);
  EXPECT_EQ(SetConsoleVisible(1), 0);
  EXPECT_EQ(SetConsoleVisible(0), 0);
  EXPECT_EQ(IsConsoleVisible(), 0);
}

TEST_F(ConsoleOutput, EmptyTitlesAreRefused) {
  EXPECT_EQ(setConsoleTitle(""), 0);
  EXPECT_EQ(setConsoleTitle(nullptr), 0);
}

class ScriptedInput : public testing_support::ScratchDirTest {};

// The four script bytes give four keys, with 0xE9 read as 233 - 256 = -23. Once the file is used
// up, each further InKey gives 27, which is checked twice.
TEST_F(ScriptedInput, EachByteIsAKeyAndTheEndReadsAsEscape) {
  RedirectedConsole redirected(Path("out"), Path("in"), std::string("a\xE9\r\0", 4));
  OpenConsole();
  // A byte above 127 comes back as a negative signed byte; a zero byte is a
  // key without a character.
  for (int16_t expected : {97, -23, 13, 0, 27, 27}) EXPECT_EQ(InKey(), expected);
}

// A non-empty prompt is written as a WriteLn line, followed by a bare CR LF and one more WriteLn
// line end. So in HTML mode only the prompt and the last end take <br>. Pause returns the key
// read, or 27 from an ended script.
TEST_F(ScriptedInput, PauseWritesThePromptAndTwoLineEnds) {
  struct Case {
    const char *name;
    const char *prompt;
    bool html;
    std::string script;
    int16_t key;
    std::string written;
  } cases[] = {
      {"prompt", "Press a key", false, "q", 'q', "Press a key\r\n\r\n\r\n"},
      {"no prompt", "", false, "z", 'z', "\r\n\r\n"},
      {"null prompt", nullptr, false, "z", 'z', "\r\n\r\n"},
      {"HTML mode", "Go", true, "x", 'x', "Go<br>\r\n\r\n<br>\r\n"},
      {"script already ended", "Go", false, "", 27, "Go\r\n\r\n\r\n"},
  };
  for (const auto &c : cases) {
    RedirectedConsole redirected(Path("out"), Path("in"), c.script);
    OpenConsole();
    SetConsoleHTML(c.html);
    EXPECT_EQ(Pause(c.prompt), c.key) << c.name;
    EXPECT_EQ(redirected.Output(), c.written) << c.name;
  }
}

// When only the output was opened by Cls, Pause still writes the prompt and both line ends, but
// returns 0 at once instead of waiting.
TEST_F(ScriptedInput, PauseWithoutAnInputHandleDoesNotWaitForEver) {
  RedirectedConsole redirected(Path("out"), Path("in"), "k");
  Cls();
  EXPECT_EQ(Pause("Wait"), 0);
  EXPECT_EQ(redirected.Output(), "Wait\r\n\r\n\r\n");
}

// ReadLn(count) gives at most count bytes, keeps the line end when it fits, and cuts at a zero
// byte. An empty result, a count of 0 or less, or an input at its end gives null. A count of
// INT32_MAX still yields just the line.
TEST_F(ScriptedInput, ReadLnReadsAtMostItsCountAndStopsAtAZeroByte) {
  struct Case {
    const char *name;
    std::string script;
    int32_t count;
    bool null;
    std::string read;
  } cases[] = {
      {"count below a line", "line one\r\n", 4, false, "line"},
      {"whole line with its end", "line\r\n", 100, false, "line\r\n"},
      {"zero byte cuts the result", std::string("ab\0cd\r\n", 7), 100, false, "ab"},
      {"zero byte first", std::string("\0ab\r\n", 5), 100, true, ""},
      {"nothing to read", "", 100, true, ""},
      {"count 0", "line\r\n", 0, true, ""},
      {"negative count", "line\r\n", -1, true, ""},
      {"huge count", "line\r\n", 0x7FFFFFFF, false, "line\r\n"},
  };
  for (const auto &c : cases) {
    RedirectedConsole redirected(Path("out"), Path("in"), c.script);
    OpenConsole();
    ByteString got = ReadLn(c.count);
    EXPECT_EQ(got == nullptr, c.null) << c.name;
    EXPECT_EQ(Take(got), c.read) << c.name;
  }
}

// Scripted input stays unread until OpenConsole: InKey gives 0 and ReadLn gives null.
TEST_F(ScriptedInput, NoInputBeforeOpenConsole) {
  RedirectedConsole redirected(Path("out"), Path("in"), "abc\r\n");
  EXPECT_EQ(InKey(), 0);
  EXPECT_EQ(ReadLn(10), nullptr);
}

}  // namespace
