// tool_runner.h -- runs the built pixveil in a directory with scripted input
// and collects what it printed and its exit code.
#ifndef TESTS_PIXVEIL_TOOL_RUNNER_H
#define TESTS_PIXVEIL_TOOL_RUNNER_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tooltest {

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output, then standard error, line ends as written
  std::string standardOutput;
  std::string standardError;
};

// The tool beside the test program (pixveil or pixveil.exe).
std::string ToolPath();
// The folder of the running test program.
std::string ProgramDirectory();

// Runs program with arguments in directory, input fed to standard input
// (then end of input); environment entries are added. The program has no
// terminal (Linux: a session of its own; Windows: no console). Standard
// output goes to outputFile when one is named (and is then not collected).
RunResult RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                     const std::string &directory, const std::string &input,
                     const std::vector<std::pair<std::string, std::string>> &environment = {},
                     const std::string &outputFile = "");

// A program run on a pseudo-terminal of its own (Linux): each step waits
// until the terminal shows its text (after what the step before waited for),
// then types its keys.
struct TerminalStep {
  std::string awaited;
  std::string typed;
};
struct TerminalOptions {
  int rows = 25;
  // The terminal echoes what is typed, as a fresh one does; without echo
  // only what the program writes is seen.
  bool echo = true;
  // Standard input, or standard output, from or to a file instead of the
  // terminal (which stays the controlling one).
  std::string inputFile;
  std::string outputFile;
};
struct TerminalResult {
  int exitCode = -1;
  std::string screen;  // every byte the terminal received, line ends untranslated
  bool stepsSeen = false;  // every step's text appeared in time
};
TerminalResult RunOnTerminal(const std::string &program, const std::vector<std::string> &arguments,
                             const std::string &directory, const std::vector<TerminalStep> &steps,
                             const std::vector<std::pair<std::string, std::string>> &environment,
                             const TerminalOptions &options = {});

// Runs program in directory without input and stops it while it writes an
// output: as soon as a file other than ignoredFile is open for it in the
// directory, it gets the signal stop (Linux; on Windows the process is
// terminated, as a kill would). True when the stop reached it mid-write;
// false when it ended first.
bool InterruptWhileWriting(const std::string &program, const std::vector<std::string> &arguments,
                           const std::string &directory, const std::string &ignoredFile, int stop);

// Runs program as RunProgram does (no input) and, as soon as it holds the
// file named (in directory) open, calls act, and again at each further look
// until the program ends, so that an act lands also while the program is
// past its first look at the file; *acted tells whether any act happened
// before the program ended.
RunResult RunActingOnOpenFile(const std::string &program, const std::vector<std::string> &arguments,
                              const std::string &directory,
                              const std::vector<std::pair<std::string, std::string>> &environment,
                              const std::string &file, const std::function<void()> &act, bool *acted);

// True on the Windows build.
bool OnWindows();

}  // namespace tooltest

#endif
