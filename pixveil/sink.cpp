// sink.cpp -- output files and standard output behind one interface, each
// failure explained by what the system said right after the failing call.
#include "sink.h"

#include "platform/files.h"
#include "platform/problems.h"
#include "platform/streams.h"
#include "report.h"

namespace pixveil {

bool IsStandardStream(const std::string &path) { return path == kStandardStream; }

Sink::Sink(const std::string &path, const std::string &name, ProblemDetail *detail)
    : path_(path), name_(name), detail_(detail), standard_(IsStandardStream(path)) {}

Sink::~Sink() { os::AbandonReplacement(replacement_); }

ErrorCode Sink::Failed(const std::string &reason) {
  if (detail_) *detail_ = ProblemDetail{standard_ ? name_ : path_, reason};
  return standard_ ? kCannotWriteStandardOutput : kCannotWriteOutput;
}

ErrorCode Sink::Open() {
  if (standard_) return kOk;
  os::ClearFileProblem();
  replacement_ = os::BeginReplacement(path_.c_str());
  if (replacement_) return kOk;
  const os::FileProblem problem = os::LastFileProblem();
  // A target that is refused before the system is asked gave no error.
  if (problem.kind == os::FileProblemKind::kNone) {
    if (os::IsDirectory(path_.c_str())) return Failed("it is a folder");
    if (os::PathExists(path_.c_str())) return Failed("the file is read-only");
  }
  return Failed(ProblemReason(problem));
}

ErrorCode Sink::Write(const void *bytes, size_t count) {
  if (count == 0) return kOk;
  os::ClearFileProblem();
  const bool written =
      standard_ ? os::WriteStandardOutput(bytes, count) : os::WriteReplacement(replacement_, bytes, count);
  return written ? kOk : Failed(ProblemReason(os::LastFileProblem()));
}

ErrorCode Sink::Commit() {
  if (standard_) return kOk;
  os::ClearFileProblem();
  os::Replacement *complete = replacement_;
  replacement_ = nullptr;
  return os::CommitReplacement(complete) ? kOk : Failed(ProblemReason(os::LastFileProblem()));
}

}  // namespace pixveil
