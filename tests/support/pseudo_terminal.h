// pseudo_terminal.h (Linux) -- runs a piece of a test in a child process whose
// standard handles are a fresh pseudo-terminal, and plays the terminal's
// other side: it types the given keys, answers cursor-position queries and
// collects every byte the child sent to the screen.
#ifndef TESTS_SUPPORT_PSEUDO_TERMINAL_H
#define TESTS_SUPPORT_PSEUDO_TERMINAL_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

struct TerminalSession {
  // What the child's scenario returned (its results, as text).
  std::string report;
  // The bytes that reached the terminal, exactly as written: the child's
  // terminal neither echoes nor rewrites line ends.
  std::string screen;
  // The child's exit status (0 after a scenario that returned).
  int exitCode = -1;
};

struct TerminalOptions {
  // Keys in the terminal's input before the scenario starts.
  std::string typed;
  // Line editing on (canonical mode) while the keys arrive: needed for
  // line reads; off for key reads.
  bool lineMode = false;
  // Sent back each time the child asks for the cursor position; empty: the
  // terminal never answers.
  std::string cursorReply;
};

namespace pty_detail {

inline void WriteAll(int fd, const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// In the child: waits until the typed keys can be read, so the scenario
// never races the terminal.
inline void AwaitTypedKeys(const TerminalOptions &options) {
  if (options.typed.empty()) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (options.lineMode) {
      pollfd pfd{STDIN_FILENO, POLLIN, 0};
      if (poll(&pfd, 1, 10) > 0) return;
    } else {
      int pending = 0;
      if (ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending >= static_cast<int>(options.typed.size())) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

inline void RunChild(const std::function<std::string()> &scenario, const TerminalOptions &options, int ready,
                     int go, int report) {
  termios mode{};
  tcgetattr(STDIN_FILENO, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (!options.lineMode) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  char byte = 1;
  if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1) _exit(100);
  AwaitTypedKeys(options);
  std::string result = scenario();
  WriteAll(report, result);
  _exit(0);
}

inline std::string ReadAllFrom(int fd) {
  std::string bytes;
  char chunk[512];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  return bytes;
}

}  // namespace pty_detail

// Runs scenario in a child on a new pseudo-terminal; the child ends with
// _exit after it, so nothing of the test program's own shutdown runs there.
inline TerminalSession RunInTerminal(const std::function<std::string()> &scenario,
                                     const TerminalOptions &options = {}) {
  using namespace pty_detail;
  TerminalSession session;
  int ready[2], go[2], report[2];
  if (pipe(ready) != 0 || pipe(go) != 0 || pipe(report) != 0) return session;
  std::fflush(stdout);
  std::fflush(stderr);
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return session;
  if (child == 0) {
    close(ready[0]);
    close(go[1]);
    close(report[0]);
    RunChild(scenario, options, ready[1], go[0], report[1]);
  }
  close(ready[1]);
  close(go[0]);
  close(report[1]);
  char byte = 0;
  if (read(ready[0], &byte, 1) == 1) {
    WriteAll(master, options.typed);
    WriteAll(go[1], std::string(1, '\1'));
  }
  // Play the terminal until the child has gone and its output is drained.
  const std::string query = "\x1b[6n";
  size_t queriesAnswered = 0;
  for (;;) {
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, 10000) <= 0) break;
    char chunk[512];
    ssize_t n = read(master, chunk, sizeof chunk);
    if (n <= 0) break;
    session.screen.append(chunk, static_cast<size_t>(n));
    size_t queries = 0;
    for (size_t at = session.screen.find(query); at != std::string::npos; at = session.screen.find(query, at + 1))
      ++queries;
    for (; queriesAnswered < queries; ++queriesAnswered)
      if (!options.cursorReply.empty()) WriteAll(master, options.cursorReply);
  }
  session.report = ReadAllFrom(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) session.exitCode = WEXITSTATUS(status);
  for (int fd : {master, ready[0], go[1], report[0]}) close(fd);
  return session;
}

}  // namespace testing_support

#endif
