// progress.cpp -- the percentage line, drawn in place with a carriage return.
#include "progress.h"

#include <cstdio>

#include "output.h"
#include "paths.h"
#include "platform/console.h"

namespace pixveil {
namespace {

constexpr std::chrono::milliseconds kRedrawEvery(100);

}  // namespace

ProgressLine::ProgressLine(const std::string &name, uint64_t total, bool quiet)
    : due_(!quiet && total >= kProgressFrom && os::MessagesOnTerminal()),
      label_("\xFE " + VisibleName(name) + ":"),
      total_(total) {
  if (due_) Draw(0);
}

ProgressLine::~ProgressLine() {
  if (!due_ || width_ == 0) return;
  PrintConsole("\r%*s\r", static_cast<int>(width_), "");
}

void ProgressLine::Show(uint64_t done) {
  if (!due_) return;
  const int percent = done >= total_ ? 100 : static_cast<int>(done * 100 / total_);
  if (percent <= percent_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - drawn_ < kRedrawEvery) return;
  Draw(percent);
}

void ProgressLine::Draw(int percent) {
  char shown[8];
  std::snprintf(shown, sizeof shown, " %3d%%", percent);
  const std::string line = label_ + shown;
  PrintConsole("\r%s", line.c_str());
  // Cleared by its byte count, which covers at least the columns it took.
  width_ = line.size();
  percent_ = percent;
  drawn_ = std::chrono::steady_clock::now();
}

}  // namespace pixveil
