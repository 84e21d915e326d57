// native.h (Linux) -- what the Linux seams share: a path as this system
// spells it, and the Windows error number that a failed call records.
#ifndef QUENDLE_PLATFORM_LINUX_NATIVE_H
#define QUENDLE_PLATFORM_LINUX_NATIVE_H

#include <cstdint>
#include <string>

namespace platform {

// Windows error numbers the Linux seams record.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorTooManyOpenFiles = 4;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorNotEnoughMemory = 8;
constexpr uint32_t kErrorNoMoreFiles = 18;
constexpr uint32_t kErrorWriteProtect = 19;
constexpr uint32_t kErrorGenFailure = 31;
constexpr uint32_t kErrorSharingViolation = 32;
constexpr uint32_t kErrorFileExists = 80;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorInvalidName = 123;
constexpr uint32_t kErrorFilenameExcedRange = 206;

// The path with every "\" turned into "/" (null counts as empty).
std::string NativePath(const char *path);

// The directory part of a native path ("." when it has none).
std::string ParentOf(const std::string &native);

bool IsDirectory(const std::string &native);

// The Windows error number for an errno value from a call on the native path.
uint32_t WindowsError(int err, const std::string &native);

// Records the Windows error number for the current errno.
void RecordErrno(const std::string &native);

}  // namespace platform

#endif
