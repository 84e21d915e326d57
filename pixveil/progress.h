// progress.h -- the one line that shows how far a large file has come: the
// percentage done, redrawn at most ten times a second, cleared when the file
// ends. Only where the messages reach a terminal, never in quiet runs.
#ifndef PIXVEIL_PROGRESS_H
#define PIXVEIL_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <string>

namespace pixveil {

// Files from this size on show the line.
constexpr uint64_t kProgressFrom = uint64_t{64} << 20;

class ProgressLine {
 public:
  // total: the bytes the file's work goes through. Shows 0% at once when the
  // line is due.
  ProgressLine(const std::string &name, uint64_t total, bool quiet);
  // Clears the line.
  ~ProgressLine();
  ProgressLine(const ProgressLine &) = delete;
  ProgressLine &operator=(const ProgressLine &) = delete;

  // done of the total bytes are through. Called by one thread at a time (the
  // pipeline's reader); the percentage never goes back, so a second pass
  // over the file shows nothing until it has passed the first one.
  void Show(uint64_t done);

 private:
  void Draw(int percent);

  bool due_ = false;
  std::string label_;
  uint64_t total_ = 0;
  int percent_ = -1;
  std::chrono::steady_clock::time_point drawn_;
  size_t width_ = 0;
};

}  // namespace pixveil

#endif
