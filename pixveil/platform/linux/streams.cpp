// streams.cpp (Linux) -- standard input spooled to an unnamed temporary file,
// standard output written with plain writes.
#include "platform/streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace os {
namespace {

// An unnamed file where the file system has them; otherwise a file created
// exclusively (mkstemp: mode 0600, never through a link) and unlinked at
// once, so no run leaves it behind.
int CreateHiddenTemporary() {
  const char *folder = std::getenv("TMPDIR");
  const std::string directory = folder && *folder ? folder : "/tmp";
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = directory + "/pixveil-XXXXXX";
  fd = mkstemp(&name[0]);
  if (fd < 0) return -1;
  unlink(name.c_str());
  return fd;
}

bool WriteAll(int fd, const char *bytes, size_t count) {
  while (count > 0) {
    const ssize_t put = write(fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool SpoolStandardInput(std::string *path) {
  const int fd = CreateHiddenTemporary();
  if (fd < 0) return false;
  static char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int readError = errno;
      close(fd);
      errno = readError;
      return false;
    }
    if (got == 0) break;
    if (!WriteAll(fd, buffer, static_cast<size_t>(got))) {
      const int writeError = errno;
      close(fd);
      errno = writeError;
      return false;
    }
  }
  // The descriptor stays open for the run: the file lives as long as it does.
  *path = "/proc/self/fd/" + std::to_string(fd);
  return true;
}

bool HoldInTemporaryFile(const char *bytes, size_t count, std::string *path, intptr_t *handle) {
  const int fd = CreateHiddenTemporary();
  if (fd < 0) return false;
  if (!WriteAll(fd, bytes, count)) {
    const int writeError = errno;
    close(fd);
    errno = writeError;
    return false;
  }
  *path = "/proc/self/fd/" + std::to_string(fd);
  *handle = fd;
  return true;
}

void ReleaseTemporaryFile(intptr_t handle) { close(static_cast<int>(handle)); }

bool WriteStandardOutput(const void *bytes, size_t count) {
  return WriteAll(STDOUT_FILENO, static_cast<const char *>(bytes), count);
}

}  // namespace os
