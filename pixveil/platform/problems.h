// problems.h -- why a file operation failed, as the system said it: the
// calls' own error (errno, or the last error of Windows' calls), read on the
// thread that made the failing call, right after it.
#ifndef PIXVEIL_PLATFORM_PROBLEMS_H
#define PIXVEIL_PLATFORM_PROBLEMS_H

namespace os {

enum class FileProblemKind {
  kNone,  // the system said nothing
  kDenied,
  kMissing,
  kIsFolder,
  kNameTooLong,
  kDiskFull,
  kReadOnlyFileSystem,
  kBrokenPipe,
  kOther,  // systemCode says which
};

struct FileProblem {
  FileProblemKind kind = FileProblemKind::kNone;
  int systemCode = 0;
};

// Forgets any earlier error, so that a call that fails without setting one
// reads as kNone.
void ClearFileProblem();
// The error the last failing call on this thread left.
FileProblem LastFileProblem();

}  // namespace os

#endif
