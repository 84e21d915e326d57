// redirected_console.h -- points the process's standard output (and, when a
// script is given, standard input) at files for the life of the object, so the
// bytes the console exports write can be read back exactly, natively and
// under Wine. The console's own state starts from scratch each time.
#ifndef TESTS_SUPPORT_REDIRECTED_CONSOLE_H
#define TESTS_SUPPORT_REDIRECTED_CONSOLE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "console/console.h"

namespace testing_support {

class RedirectedConsole {
 public:
  // outputPath receives what is written; inputPath, when scriptPath is not
  // empty, is filled with the script and becomes standard input.
  RedirectedConsole(const std::string &outputPath, const std::string &inputPath = "",
                    const std::string &script = "")
      : outputPath_(outputPath) {
    std::fflush(stdout);
    console::ResetStateForTesting();
    Redirect(kOutput, outputPath, true);
    if (!inputPath.empty()) {
      std::ofstream(inputPath, std::ios::binary) << script;
      Redirect(kInput, inputPath, false);
    }
  }
  ~RedirectedConsole() {
    for (int stream : {kOutput, kInput}) Restore(stream);
    console::ResetStateForTesting();
  }
  RedirectedConsole(const RedirectedConsole &) = delete;
  RedirectedConsole &operator=(const RedirectedConsole &) = delete;

  // Everything written to standard output so far.
  std::string Output() const {
    std::ifstream in(outputPath_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  enum { kOutput = 0, kInput = 1 };
#ifdef _WIN32
  static DWORD Which(int stream) { return stream == kOutput ? STD_OUTPUT_HANDLE : STD_INPUT_HANDLE; }
  void Redirect(int stream, const std::string &path, bool create) {
    HANDLE file = CreateFileA(path.c_str(), create ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    saved_[stream] = GetStdHandle(Which(stream));
    opened_[stream] = file;
    SetStdHandle(Which(stream), file);
  }
  void Restore(int stream) {
    if (!opened_[stream]) return;
    SetStdHandle(Which(stream), saved_[stream]);
    CloseHandle(opened_[stream]);
  }
  HANDLE saved_[2] = {nullptr, nullptr};
  HANDLE opened_[2] = {nullptr, nullptr};
#else
  void Redirect(int stream, const std::string &path, bool create) {
    int fd = create ? open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << path;
    int target = stream == kOutput ? STDOUT_FILENO : STDIN_FILENO;
    saved_[stream] = dup(target);
    dup2(fd, target);
    close(fd);
  }
  void Restore(int stream) {
    if (saved_[stream] < 0) return;
    dup2(saved_[stream], stream == kOutput ? STDOUT_FILENO : STDIN_FILENO);
    close(saved_[stream]);
  }
  int saved_[2] = {-1, -1};
#endif
  std::string outputPath_;
};

}  // namespace testing_support

#endif
