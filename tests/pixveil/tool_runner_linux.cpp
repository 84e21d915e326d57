// tool_runner_linux.cpp -- runs the tool through fork and exec with files
// for its standard streams, or on a pseudo-terminal played by the test.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "tool_runner.h"

namespace tooltest {

// Runs the tool for tests on Linux in two ways. RunWatched forks a child in a session of its own,
// puts temporary files on its standard streams and reads standard output and standard error back
// once the child has ended; RunProgram, InterruptWhileWriting and RunActingOnOpenFile all go
// through it, the last two passing a Watch that looks at the child's open files under /proc while
// it runs. RunOnTerminal instead forks on a pseudo-terminal and plays scripted steps against what
// that terminal receives. Both paths start the child through StartProgram.
bool OnWindows() { return false; }

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  // readlink does not add a terminating zero, so the length it returns is used to build the
  // string; on failure the current directory "." stands in.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(length));
  // Cuts at the last slash, so "/build/tests/runner" gives "/build/tests".
  return path.substr(0, path.find_last_of('/'));
}

std::string ToolPath() { return ProgramDirectory() + "/pixveil"; }

namespace {

std::string ReadWhole(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// In a child: the directory, a fixed locale (the console square is then the
// raw byte unless a test asks for UTF-8), the test's entries, then the
// program.
[[noreturn]] void StartProgram(const std::string &program, const std::vector<std::string> &arguments,
                               const std::string &directory,
                               const std::vector<std::pair<std::string, std::string>> &environment) {
  // Setup failures in the child use distinct exit codes: 126 when the directory cannot be entered,
  // 127 when execv fails, and 125 (in the callers) when a named stream file cannot be opened.
  if (chdir(directory.c_str()) != 0) _exit(126);
  setenv("LC_ALL", "C", 1);
  unsetenv("LINES");
  unsetenv("PIXVEIL_PASSWORD");
  // The test's entries are applied after the fixed locale and the removals, so a test can still
  // set LC_ALL, LINES or PIXVEIL_PASSWORD itself.
  for (const auto &entry : environment) setenv(entry.first.c_str(), entry.second.c_str(), 1);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const auto &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  // execv does not search PATH, so program must be a path to the file.
  execv(program.c_str(), argv.data());
  _exit(127);
}

// A normal exit of 3 gives 3; a child killed by SIGKILL (9) gives 128 + 9 = 137.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Whether the running child has done what a test waits for (and has then
// acted on it); polled until it says so or the child ends.
using Watch = std::function<bool(pid_t child)>;

RunResult RunWatched(const std::string &program, const std::vector<std::string> &arguments,
                     const std::string &directory, const std::string &input,
                     const std::vector<std::pair<std::string, std::string>> &environment,
                     const std::string &outputFile, const Watch &watch) {
  RunResult result;
  char inName[] = "/tmp/pixveil-in-XXXXXX";
  char outName[] = "/tmp/pixveil-out-XXXXXX";
  char errName[] = "/tmp/pixveil-err-XXXXXX";
  int in = mkstemp(inName);
  int out = mkstemp(outName);
  int err = mkstemp(errName);
  // On any failure here the child is never started and exitCode stays -1.
  if (in < 0 || out < 0 || err < 0) return result;
  if (!input.empty() && write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return result;
  // The child's standard input shares this descriptor's offset, so it is rewound to make the child
  // read the input from its start.
  lseek(in, 0, SEEK_SET);

  pid_t child = fork();
  if (child == 0) {
    // A session of its own: no controlling terminal to ask a password on.
    setsid();
    dup2(in, 0);
    if (!outputFile.empty()) {
      // A relative outputFile is resolved against the test's own current directory, because the
      // change into directory happens later, in StartProgram.
      const int named = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (named < 0) _exit(125);
      dup2(named, 1);
    } else {
      dup2(out, 1);
    }
    dup2(err, 2);
    StartProgram(program, arguments, directory, environment);
  }
  int status = 0;
  bool ended = false;
  if (watch) {
    while (!ended) {
      // Polls without blocking; waitpid returns the child's pid once it has ended, which sets
      // ended and fills status.
      ended = waitpid(child, &status, WNOHANG) != 0;
      // A watch that returns true ends the polling, and the blocking wait below then collects the
      // child.
      if (!ended && watch(child)) break;
    }
  }
  if (!ended) waitpid(child, &status, 0);
  result.exitCode = ExitCodeOf(status);
  close(in);
  close(out);
  close(err);
  result.standardOutput = ReadWhole(outName);
  result.standardError = ReadWhole(errName);
  // output is standard output followed by standard error, not interleaved as written.
  result.output = result.standardOutput + result.standardError;
  unlink(inName);
  unlink(outName);
  unlink(errName);
  return result;
}

}  // namespace

RunResult RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                     const std::string &directory, const std::string &input,
                     const std::vector<std::pair<std::string, std::string>> &environment,
                     const std::string &outputFile) {
  return RunWatched(program, arguments, directory, input, environment, outputFile, Watch());
}

namespace {

void TypeKeys(int master, const std::string &keys) {
  size_t done = 0;
  while (done < keys.size()) {
    const ssize_t n = write(master, keys.data() + done, keys.size() - done);
    // A failed or zero-length write drops the rest of the keys without reporting it.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Reads what the terminal receives until it holds text after position from
// (or, for empty text, until the program has gone); false at the deadline
// or when the program went first.
bool ReadScreenUntil(int master, const std::string &text, size_t *from, std::string *screen) {
  // One 60-second deadline covers the whole wait, however many reads it takes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    if (!text.empty()) {
      const size_t at = screen->find(text, *from);
      if (at != std::string::npos) {
        *from = at + text.size();
        return true;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(master, chunk, sizeof chunk);
    // Reading the master fails once the child has closed the terminal; that ending counts as
    // success only when the caller waited for the program to go.
    if (n <= 0) return text.empty();
    screen->append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

TerminalResult RunOnTerminal(const std::string &program, const std::vector<std::string> &arguments,
                             const std::string &directory, const std::vector<TerminalStep> &steps,
                             const std::vector<std::pair<std::string, std::string>> &environment,
                             const TerminalOptions &options) {
  TerminalResult result;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  // The width is fixed at 80 columns; only rows is configurable.
  size.ws_col = 80;
  int master = -1;
  std::fflush(stdout);
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return result;
  if (child == 0) {
    // Line ends as written; echo as asked.
    termios mode{};
    tcgetattr(STDIN_FILENO, &mode);
    // Clearing OPOST stops the terminal from turning "\n" into "\r\n", so screen holds line ends
    // as the program wrote them.
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (!options.echo) mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    if (!options.inputFile.empty()) {
      // Standard input is replaced only after the terminal mode was set on the terminal, which
      // stays the controlling terminal.
      const int named = open(options.inputFile.c_str(), O_RDONLY);
      if (named < 0) _exit(125);
      dup2(named, 0);
    }
    if (!options.outputFile.empty()) {
      const int named = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (named < 0) _exit(125);
      dup2(named, 1);
    }
    StartProgram(program, arguments, directory, environment);
  }
  size_t from = 0;
  result.stepsSeen = true;
  for (const TerminalStep &step : steps) {
    if (!ReadScreenUntil(master, step.awaited, &from, &result.screen)) {
      result.stepsSeen = false;
      // Killing the child on a missed step lets the final drain and waitpid finish instead of
      // waiting for a program stuck on its prompt.
      kill(child, SIGKILL);
      break;
    }
    TypeKeys(master, step.typed);
  }
  // Drains the rest of the output until the child closes the terminal or the deadline passes.
  ReadScreenUntil(master, std::string(), &from, &result.screen);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = ExitCodeOf(status);
  close(master);
  return result;
}

namespace {

// The paths of the files the process has open.
std::vector<std::string> OpenFiles(pid_t pid) {
  std::vector<std::string> paths;
  // Each entry in /proc/<pid>/fd is a symbolic link to what the descriptor has open.
  const std::string fdDirectory = "/proc/" + std::to_string(pid) + "/fd";
  DIR *fds = opendir(fdDirectory.c_str());
  if (!fds) return paths;
  while (dirent *entry = readdir(fds)) {
    char target[PATH_MAX];
    const std::string link = fdDirectory + "/" + entry->d_name;
    // Entries such as "." and "..", or descriptors closed since readdir, fail readlink and are
    // skipped.
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length > 0) paths.emplace_back(target, static_cast<size_t>(length));
  }
  closedir(fds);
  return paths;
}

// True when the process has a file open in directory other than ignoredFile.
bool HoldsFileIn(pid_t pid, const std::string &directory, const std::string &ignoredFile) {
  for (const std::string &path : OpenFiles(pid))
    if (path.compare(0, directory.size() + 1, directory + "/") == 0 && path != directory + "/" + ignoredFile)
      return true;
  return false;
}

}  // namespace

bool InterruptWhileWriting(const std::string &program, const std::vector<std::string> &arguments,
                           const std::string &directory, const std::string &ignoredFile, int stop) {
  bool stopped = false;
  RunWatched(program, arguments, directory, "", {}, "", [&](pid_t child) {
    if (!HoldsFileIn(child, directory, ignoredFile)) return false;
    // stopped records that the signal was sent while the child was still running; returning true
    // ends the polling.
    kill(child, stop);
    stopped = true;
    return true;
  });
  return stopped;
}

RunResult RunActingOnOpenFile(const std::string &program, const std::vector<std::string> &arguments,
                              const std::string &directory,
                              const std::vector<std::pair<std::string, std::string>> &environment,
                              const std::string &file, const std::function<void()> &act, bool *acted) {
  *acted = false;
  return RunWatched(program, arguments, directory, "", environment, "", [&](pid_t child) {
    for (const std::string &path : OpenFiles(child)) {
      // Only an exact match of the kernel-reported path counts, so file must be named relative to
      // directory.
      if (path != directory + "/" + file) continue;
      act();
      *acted = true;
      break;
    }
    // Always false, so polling continues until the child ends and act runs once for each look that
    // finds the file open.
    return false;
  });
}

}  // namespace tooltest
