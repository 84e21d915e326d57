// problems.cpp (Windows) -- the last error of the system's calls, or the
// runtime's errno for its own, sorted into the kinds the tool explains.
#include "platform/problems.h"

#include <windows.h>

#include <cerrno>

namespace os {
namespace {

// Several system codes fold into one kind: sharing and lock violations read as kDenied, and a full
// handle's disk reads as kDiskFull. Any unlisted code becomes kOther, with its number kept in
// systemCode.
FileProblemKind KindOfSystemError(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileProblemKind::kDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return FileProblemKind::kMissing;
    case ERROR_DIRECTORY: return FileProblemKind::kIsFolder;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return FileProblemKind::kNameTooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileProblemKind::kDiskFull;
    case ERROR_WRITE_PROTECT: return FileProblemKind::kReadOnlyFileSystem;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return FileProblemKind::kBrokenPipe;
    default: return FileProblemKind::kOther;
  }
}

// The runtime's errno, left by calls such as _wfopen and _wmkdir, is sorted into the same kinds.
FileProblemKind KindOfErrno(int code) {
  switch (code) {
    case EACCES:
    case EPERM: return FileProblemKind::kDenied;
    case ENOENT: return FileProblemKind::kMissing;
    case EISDIR: return FileProblemKind::kIsFolder;
    case ENAMETOOLONG: return FileProblemKind::kNameTooLong;
    case ENOSPC: return FileProblemKind::kDiskFull;
    case EROFS: return FileProblemKind::kReadOnlyFileSystem;
    case EPIPE: return FileProblemKind::kBrokenPipe;
    default: return FileProblemKind::kOther;
  }
}

}  // namespace

void ClearFileProblem() {
  SetLastError(ERROR_SUCCESS);
  errno = 0;
}

// The system's last error is checked first and errno only when it is zero. A leftover system error
// from an earlier call therefore hides errno, unless ClearFileProblem ran before the failing call.
// With neither set, the kind stays kNone and systemCode stays 0.
FileProblem LastFileProblem() {
  FileProblem problem;
  if (const DWORD code = GetLastError()) {
    problem.kind = KindOfSystemError(code);
    problem.systemCode = static_cast<int>(code);
  } else if (errno != 0) {
    problem.kind = KindOfErrno(errno);
    problem.systemCode = errno;
  }
  return problem;
}

}  // namespace os
