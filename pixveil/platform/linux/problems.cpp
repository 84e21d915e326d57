// problems.cpp (Linux) -- errno, sorted into the kinds the tool explains.
#include "platform/problems.h"

#include <cerrno>

namespace os {

// Clearing errno before a file call lets LastFileProblem afterwards see only what that call set,
// so the order is clear, call, then read. LastFileProblem keeps the raw code alongside a kind:
// zero means no problem, related codes share one kind, and any code not listed becomes kOther.
void ClearFileProblem() { errno = 0; }

FileProblem LastFileProblem() {
  const int code = errno;
  FileProblem problem;
  problem.systemCode = code;
  switch (code) {
    case 0: problem.kind = FileProblemKind::kNone; break;
    case EACCES:
    case EPERM: problem.kind = FileProblemKind::kDenied; break;
    case ENOENT:
    case ENOTDIR: problem.kind = FileProblemKind::kMissing; break;
    case EISDIR: problem.kind = FileProblemKind::kIsFolder; break;
    case ENAMETOOLONG: problem.kind = FileProblemKind::kNameTooLong; break;
    case ENOSPC:
    case EDQUOT: problem.kind = FileProblemKind::kDiskFull; break;
    case EROFS: problem.kind = FileProblemKind::kReadOnlyFileSystem; break;
    case EPIPE: problem.kind = FileProblemKind::kBrokenPipe; break;
    default: problem.kind = FileProblemKind::kOther; break;
  }
  return problem;
}

}  // namespace os
