// The console on a Linux terminal: each case runs in a child process on a new
// pseudo-terminal, and the bytes that reached the terminal are checked along
// with the results. (Windows has no terminal of this kind; its console is
// covered by console_test.cpp under Wine.)
#ifndef _WIN32

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/bytestring_support.h"
#include "support/pseudo_terminal.h"
#include "quendle.h"

using testing_support::RunInTerminal;
using testing_support::Take;
using testing_support::TerminalOptions;
using testing_support::TerminalSession;

namespace {

// The results of a scenario's calls, space-separated. Written with <<, whose
// operands run left to right, so the calls happen in the order they read.
struct Report {
  // Adds one space-separated word per value; the first word gets no leading space, so a single
  // value reads as just that word.
  std::string text;
  // Numbers, the -1 and 0 results of the console calls among them, go through the string overload
  // in decimal.
  Report &operator<<(int64_t value) { return *this << std::to_string(value); }
  Report &operator<<(const std::string &word) {
    if (!text.empty()) text += ' ';
    text += word;
    return *this;
  }
};

// The child's terminal flags, to see that key reads leave them as they were.
tcflag_t LocalModes() {
  // Zeroed first, so if tcgetattr fails the flags read as 0 and not as stack garbage.
  termios mode{};
  tcgetattr(STDIN_FILENO, &mode);
  return mode.c_lflag;
}

TEST(ConsoleTerminal, OpenConsoleFindsTheTerminalAndWritesThrough) {
  TerminalSession session = RunInTerminal([] {
    // WriteLn before OpenConsole returns 0 and its text never reaches the screen. After opening,
    // the calls report success as -1, and the comparison with 0 turns FlushConsole's result into
    // 1.
    return (Report() << WriteLn("lost") << OpenConsole() << ConsoleOpen() << InNativeConsole() << WriteLn("hello")
                     << Writes("x") << (FlushConsole() != 0))
        .text;
  });
  // Standard output is descriptor 1, so its handle is 2.
  EXPECT_EQ(session.report, "0 2 -1 -1 -1 -1 1");
  EXPECT_EQ(session.screen, "hello\r\nx");
}

TEST(ConsoleTerminal, ColoursBecomeAnsiSequences) {
  struct Case {
    uint8_t foreground, background;
    const char *sequence;
  } cases[] = {
      {14, 16, "\x1b[0;93;44m"},    // yellow on blue (attribute 0x1E)
      {14, 1, "\x1b[0;93;40m"},     // the background's low bits are dropped: yellow on black
      {7, 0, "\x1b[0m"},            // plain text: the terminal's own colours
      {0x2C, 0x00, "\x1b[0;91;40m"},  // only the foreground's low bits count: bright red
      {4, 0x20, "\x1b[0;31;42m"},   // red on green
      {1, 0x40, "\x1b[0;34;41m"},   // blue on red
      {3, 0x60, "\x1b[0;36;43m"},   // cyan on brown
      {9, 0xF0, "\x1b[0;94;107m"},  // bright blue on bright white
      {0, 0x70, "\x1b[0;30;47m"},   // black on light grey
      {8, 0x80, "\x1b[0;90;100m"},  // dark grey on dark grey
  };
  // Each colour pair runs in its own child process, so the screen holds only that one call's
  // sequence.
  for (const auto &c : cases) {
    TerminalSession session = RunInTerminal([&] {
      OpenConsole();
      // The report holds only whether the call succeeded; the sequence itself is checked on the
      // screen.
      return (Report() << (SetConsoleAttributes(c.foreground, c.background) != 0)).text;
    });
    EXPECT_EQ(session.report, "1") << int(c.foreground) << "," << int(c.background);
    EXPECT_EQ(session.screen, c.sequence) << int(c.foreground) << "," << int(c.background);
  }
  // Clearing gives the same reset sequence as the plain 7-on-0 pair above.
  TerminalSession cleared = RunInTerminal([] {
    OpenConsole();
    return (Report() << (ClearConsoleAttributes() != 0)).text;
  });
  EXPECT_EQ(cleared.report, "1");
  EXPECT_EQ(cleared.screen, "\x1b[0m");
}

TEST(ConsoleTerminal, CursorMovesAndClearing) {
  TerminalSession session = RunInTerminal([] {
    Report report;
    // Cls opens the output by itself: ConsoleOpen then reports -1 without any OpenConsole call.
    report << (Cls() != 0);  // Cls alone finds the output
    GotoXY(1, 1);
    // The sequence puts the row first, so GotoXY(10, 3) becomes 3;10, and column 0 with row -5
    // comes out as 1;1, just as GotoXY(1, 1) does.
    GotoXY(0, -5);
    GotoXY(10, 3);
    return (report << ConsoleOpen()).text;
  });
  EXPECT_EQ(session.report, "1 -1");
  EXPECT_EQ(session.screen, "\x1b[2J\x1b[H\x1b[1;1H\x1b[1;1H\x1b[3;10H");
}

TEST(ConsoleTerminal, CursorPositionComesFromTheTerminalsAnswer) {
  TerminalOptions options;
  // Each cursor query is answered with row 7, column 12. WhereX takes the column and WhereY the
  // row, and each sends its own query, so the screen shows two of them.
  options.cursorReply = "\x1b[7;12R";
  TerminalSession session = RunInTerminal(
      [] {
        OpenConsole();
        return (Report() << WhereX() << WhereY()).text;
      },
      options);
  EXPECT_EQ(session.report, "12 7");
  EXPECT_EQ(session.screen, "\x1b[6n\x1b[6n");
}

TEST(ConsoleTerminal, KeysTypedBeforeTheCursorAnswerAreKept) {
  TerminalOptions options;
  // The k arrives before the cursor answer. WhereX must keep it aside so that InKey still returns
  // it afterwards as 107.
  options.typed = "k";
  options.cursorReply = "\x1b[2;5R";
  TerminalSession session = RunInTerminal(
      [] {
        OpenConsole();
        return (Report() << WhereX() << InKey()).text;
      },
      options);
  EXPECT_EQ(session.report, "5 107");
}

TEST(ConsoleTerminal, CursorPositionIsZeroWhenTheTerminalDoesNotAnswer) {
  // No cursor answer is set up here, so both positions come back as 0.
  TerminalSession session = RunInTerminal([] {
    OpenConsole();
    return (Report() << WhereX() << WhereY()).text;
  });
  EXPECT_EQ(session.report, "0 0");
}

TEST(ConsoleTerminal, CursorVisibility) {
  TerminalSession session = RunInTerminal([] {
    OpenConsole();
    // The cursor starts out reported visible (-1). SetCursorVisible takes any non-zero value, -7
    // here, as show, and each change sends one sequence.
    return (Report() << IsCursorVisible() << (SetCursorVisible(0) != 0) << IsCursorVisible()
                     << (SetCursorVisible(-7) != 0) << IsCursorVisible())
        .text;
  });
  EXPECT_EQ(session.report, "-1 1 0 1 -1");
  EXPECT_EQ(session.screen, "\x1b[?25l\x1b[?25h");
}

TEST(ConsoleTerminal, TitleGoesThroughTheTitleSequenceWithoutControlBytes) {
  TerminalSession session = RunInTerminal([] {
    Report report;
    // No title has been set yet, so getConsoleTitle returns null.
    report << (getConsoleTitle() == nullptr ? "null" : "set");
    // The empty title returns 0 and sends nothing. The second title is kept whole for
    // getConsoleTitle, but BEL, ESC and DEL are taken out of the title sequence on screen, since a
    // BEL would end that sequence.
    report << setConsoleTitle("") << setConsoleTitle("Build \x07\x1b]2;x\x7f!");
    return (report << "[" + Take(getConsoleTitle()) + "]").text;
  });
  EXPECT_EQ(session.report, "null 0 -1 [Build \x07\x1b]2;x\x7f!]");
  EXPECT_EQ(session.screen, "\x1b]0;Build ]2;x!\x07");
}

TEST(ConsoleTerminal, InKeyTakesTheFirstKeyOfWhatIsPending) {
  struct Case {
    const char *name;
    std::string typed;
    std::string keys;  // InKey's results, called twice
  } cases[] = {
      {"later keys are dropped", "ab", "97 0"},
      {"Enter reads as a carriage return", "\r", "13 0"},
      {"a byte above 127 is negative", "\xE9", "-23 0"},
      {"an arrow key has no character", "\x1b[A", "0 0"},
      {"a function key has no character", "\x1bOP", "0 0"},
      {"a lone ESC is ESC", "\x1b", "27 0"},
      {"nothing typed", "", "0 0"},
  };
  for (const auto &c : cases) {
    TerminalOptions options;
    options.typed = c.typed;
    TerminalSession session = RunInTerminal(
        [] {
          // The flags are read before OpenConsole, so a mode switch for key reads that is left in
          // place adds an extra word to the report.
          tcflag_t before = LocalModes();
          OpenConsole();
          Report report;
          // The first InKey takes everything pending, so the second finds nothing: later keys and
          // the tail of an escape sequence are lost, and an arrow key gives 0.
          report << InKey() << InKey();
          if (LocalModes() != before) report << "terminal left changed";
          return report.text;
        },
        options);
    EXPECT_EQ(session.report, c.keys) << c.name;
    // Key reads write nothing to the screen, echo included.
    EXPECT_EQ(session.screen, "") << c.name;
  }
}

TEST(ConsoleTerminal, ReadLnDeliversATypedLineWithAConsoleLineEnd) {
  struct Case {
    const char *name;
    std::string typed;
    // The limit passed to each ReadLn call in turn.
    std::vector<int32_t> counts;
    std::string reads;
  } cases[] = {
      {"whole line", "hello\n", {100}, "[hello\r\n]"},
      {"Enter as carriage return", "hi\r", {100}, "[hi\r\n]"},
      {"line taken in pieces", "hello\n", {3, 100}, "[hel][lo\r\n]"},
      {"line end split by the count", "hello\n", {6, 100}, "[hello\r][\n]"},
      {"one line per read", "one\ntwo\n", {100, 100}, "[one\r\n][two\r\n]"},
      {"count 0", "x\n", {0}, "null"},
  };
  for (const auto &c : cases) {
    TerminalOptions options;
    options.typed = c.typed;
    options.lineMode = true;
    TerminalSession session = RunInTerminal(
        [&] {
          OpenConsole();
          std::string reads;
          for (int32_t count : c.counts) {
            ByteString line = ReadLn(count);
            // A null line, as for count 0, is recorded as the word null. A count that cuts into
            // the line end leaves the rest of it for the next read.
            reads += line ? "[" + Take(line) + "]" : "null";
          }
          return reads;
        },
        options);
    EXPECT_EQ(session.report, c.reads) << c.name;
  }
}

TEST(ConsoleTerminal, PauseWaitsForAKeyAndLeavesTwoLineEnds) {
  TerminalOptions options;
  options.typed = "y";
  TerminalSession session = RunInTerminal(
      [] {
        OpenConsole();
        // Pause returns the code of the key pressed, 121 for y. The screen shows the prompt
        // followed by three line ends.
        return (Report() << Pause("Press a key")).text;
      },
      options);
  EXPECT_EQ(session.report, "121");
  EXPECT_EQ(session.screen, "Press a key\r\n\r\n\r\n");
}

TEST(ConsoleTerminal, NoConsoleToMakeReleaseOrShow) {
  TerminalSession session = RunInTerminal([] {
    OpenConsole();
    Report report;
    // On a terminal there is no separate console window: the handle and every show, hide and
    // visibility call give 0, and PrintDebug puts nothing on the screen.
    report << GetConsoleHandle() << ShowConsole() << HideConsole() << SetConsoleVisible(1) << IsConsoleVisible();
    PrintDebug("debug text");
    // CloseConsole returns 0, yet ConsoleOpen still reports -1 and WriteLn still writes.
    return (report << CloseConsole() << ConsoleOpen() << WriteLn("after")).text;
  });
  EXPECT_EQ(session.report, "0 0 0 0 0 0 0 -1");
  EXPECT_EQ(session.screen, "after\r\n");
}

TEST(ConsoleTerminal, ExitProgramEndsTheProcessWithItsCode) {
  TerminalSession session = RunInTerminal([] {
    OpenConsole();
    Writes("bye");
    // ExitProgram never returns, so the report stays empty and the exit code is 7. The bytes from
    // Writes still reach the screen before the process ends.
    ExitProgram(7);
    return std::string("returned");
  });
  EXPECT_EQ(session.exitCode, 7);
  EXPECT_EQ(session.report, "");
  EXPECT_EQ(session.screen, "bye");
}

TEST(ConsoleTerminal, OutputThatIsNoTerminalGetsNoSequences) {
  TerminalSession session = RunInTerminal([] {
    // Standard output becomes a pipe; the terminal stays standard input.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::string("no pipe");
    // Descriptor 1 now points at the pipe before OpenConsole runs, so the console finds an output
    // that is not a terminal.
    dup2(pipeEnds[1], STDOUT_FILENO);
    OpenConsole();
    Report report;
    // With no terminal to write to, each of these formatting calls returns 0 and sends nothing.
    report << SetConsoleAttributes(14, 16) << Cls() << setConsoleTitle("t") << SetCursorVisible(0);
    GotoXY(2, 2);
    WriteLn("piped");
    // Closing both write ends makes read return end of file after the buffered bytes instead of
    // blocking.
    close(STDOUT_FILENO);
    close(pipeEnds[1]);
    char got[64] = {};
    ssize_t n = read(pipeEnds[0], got, sizeof got - 1);
    // A failed read, which gives -1, counts as zero bytes.
    return (report << "[" + std::string(got, n > 0 ? static_cast<size_t>(n) : 0) + "]").text;
  });
  // The piped text keeps its \r\n line end, while the terminal screen stays empty.
  EXPECT_EQ(session.report, "0 0 0 0 [piped\r\n]");
  EXPECT_EQ(session.screen, "");
}

}  // namespace

#endif
