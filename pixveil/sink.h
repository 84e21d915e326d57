// sink.h -- where a file's output goes: a file that takes its target's place
// only when complete (platform/replace.h), or standard output, written as it
// comes. Either way a failure is told with the file and the reason.
#ifndef PIXVEIL_SINK_H
#define PIXVEIL_SINK_H

#include <cstddef>
#include <string>

#include "codes.h"
#include "platform/replace.h"

namespace pixveil {

// The argument, and the output path, that stand for standard input or output.
constexpr char kStandardStream[] = "-";
bool IsStandardStream(const std::string &path);

class Sink {
 public:
  // path: the target file, or kStandardStream; name: what the messages call
  // a file written to standard output. A failure's subject and reason go to
  // *detail (the job's).
  Sink(const std::string &path, const std::string &name, ProblemDetail *detail);
  // An unfinished file is dropped without a trace.
  ~Sink();
  Sink(const Sink &) = delete;
  Sink &operator=(const Sink &) = delete;

  // kOk, or the code of the failure: kCannotWriteOutput for a file,
  // kCannotWriteStandardOutput for standard output.
  ErrorCode Open();
  ErrorCode Write(const void *bytes, size_t count);
  // Puts the complete file in its target's place (standard output has
  // nothing left to do).
  ErrorCode Commit();

 private:
  ErrorCode Failed(const std::string &reason);

  std::string path_;
  std::string name_;
  ProblemDetail *detail_;
  bool standard_;
  os::Replacement *replacement_ = nullptr;
};

}  // namespace pixveil

#endif
