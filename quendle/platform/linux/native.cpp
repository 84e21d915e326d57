// native.cpp (Linux) -- native path spelling and Windows error numbers,
// shared by the Linux seams.
#include "platform/linux/native.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/system.h"

namespace platform {

// A null path becomes empty, and every backslash turns into a slash, so "a\b/c" reads "a/b/c";
// nothing else in the text changes.
std::string NativePath(const char *path) {
  std::string native = path ? path : "";
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

// The text before the last slash: a bare name such as "x" has "." as parent, and "/tmp" has "/".
std::string ParentOf(const std::string &native) {
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return native.substr(0, slash);
}

bool IsDirectory(const std::string &native) {
  struct stat info;
  return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows tells a missing file (2) from a missing directory on its way (3).
uint32_t WindowsError(int err, const std::string &native) {
  switch (err) {
    case ENOENT:
      // With the parent directory present, "/tmp/x" missing gives file not found; "/no/such/x"
      // with no "/no/such" gives path not found.
      return IsDirectory(ParentOf(native)) ? kErrorFileNotFound : kErrorPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kErrorAccessDenied;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    case EROFS:
      return kErrorWriteProtect;
    case EBUSY:
    case ETXTBSY:
      return kErrorSharingViolation;
    case EEXIST:
      return kErrorFileExists;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case ENAMETOOLONG:
      return kErrorFilenameExcedRange;
    default:
      return kErrorGenFailure;
  }
}

// Reads errno as it stands, so it must follow the failing call directly; native only matters for
// ENOENT.
void RecordErrno(const std::string &native) { RecordLastError(WindowsError(errno, native)); }

}  // namespace platform
