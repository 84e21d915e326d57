// replace.cpp (Linux) -- an output is written to an unnamed file in the
// target's directory (O_TMPFILE), so not even SIGKILL leaves part of it
// behind. A new target is that file's first name, given in one step. A file
// that replaces another must be renamed over it and so needs a name of its
// own first: a hidden one, beside the target, readable by its owner alone
// until the rename is done. File systems without unnamed files get that
// hidden name from the start; every interrupt but SIGKILL removes it.
#include "platform/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

namespace os {

struct Replacement {
  int fd = -1;
  std::string target;
  std::string directory;
  // Empty while the file is unnamed.
  std::string tempName;
  // Something is at the target: a file, or a link that is replaced as it is.
  bool replacing = false;
  mode_t mode = 0;  // what the finished file gets
};

namespace {

// The named file being written, for the interrupt handler; only
// async-signal-safe calls touch it there.
char gPendingName[4096];

constexpr int kNameAttempts = 100;
constexpr mode_t kOwnerOnly = 0600;
// The permission bits a replaced file passes on: not set-user-ID,
// set-group-ID or sticky, which would give the new bytes powers the user
// never meant them to have.
constexpr mode_t kPermissionBits = 0777;

// The page cache holds what one write() brings in folios as large as the
// write (up to the file system's limit). Where the system's free memory has
// been handed back to a hypervisor, as on virtual machines with free page
// reporting, large folios cost far more to fill than small ones: writing
// 256 MiB in 512 KiB pieces there took 0.4-0.5 s of system time, in 64 KiB
// pieces 0.13 s, while memory freed moments before takes either in 0.1 s.
constexpr size_t kWritePiece = 64 << 10;

extern "C" void RemovePendingAndStop(int signal) {
  if (gPendingName[0]) unlink(gPendingName);
  _exit(128 + signal);
}

// A new file's mode: what the process's file-creation mask leaves of 0666.
mode_t DefaultMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The next hidden name beside the target, short so it fits wherever the
// target's own name does.
std::string HiddenName(const Replacement *replacement) {
  static unsigned serial = 0;
  char name[48];
  std::snprintf(name, sizeof name, ".pv%lu-%u.tmp", static_cast<unsigned long>(getpid()), ++serial);
  return replacement->directory + name;
}

void NoteName(Replacement *replacement, const std::string &path) {
  replacement->tempName = path;
  if (path.size() < sizeof gPendingName) std::memcpy(gPendingName, path.c_str(), path.size() + 1);
}

// A hidden file created exclusively and never through a link.
int CreateNamedTemp(Replacement *replacement) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = HiddenName(replacement);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd >= 0) {
      NoteName(replacement, path);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives the unnamed file a name; false (errno EEXIST) when the name is taken.
bool LinkIn(const Replacement *replacement, const std::string &name) {
  char fdPath[64];
  std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", replacement->fd);
  if (linkat(AT_FDCWD, fdPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  // Without /proc the descriptor itself can be linked, given the privilege.
  return linkat(replacement->fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// A complete unnamed file gets a hidden name to be renamed from, since a
// link never replaces an existing file.
bool LinkUnderHiddenName(Replacement *replacement) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = HiddenName(replacement);
    if (LinkIn(replacement, path)) {
      NoteName(replacement, path);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void Release(Replacement *replacement) {
  if (replacement->fd >= 0) close(replacement->fd);
  if (!replacement->tempName.empty()) unlink(replacement->tempName.c_str());
  gPendingName[0] = '\0';
  delete replacement;
}

// Renames the complete file over whatever is at the target. Until then it
// stays readable by its owner alone, so the one instant a kill can leave it
// under its hidden name (after the link, before the rename) exposes it to
// nobody else; its own bits follow once it is in place.
bool RenameOver(Replacement *replacement) {
  if (replacement->tempName.empty() && !LinkUnderHiddenName(replacement)) return false;
  if (rename(replacement->tempName.c_str(), replacement->target.c_str()) != 0) return false;
  replacement->tempName.clear();
  gPendingName[0] = '\0';
  fchmod(replacement->fd, replacement->mode);
  return true;
}

bool Finish(Replacement *replacement) {
  // A new target takes the unnamed file's first name in one step, with its
  // bits already set; a file that appeared there since the start is
  // replaced like any other.
  if (!replacement->replacing && replacement->tempName.empty()) {
    if (fchmod(replacement->fd, replacement->mode) != 0) return false;
    if (LinkIn(replacement, replacement->target)) return true;
    if (errno != EEXIST) return false;
    replacement->replacing = true;
    if (fchmod(replacement->fd, kOwnerOnly) != 0) return false;
  }
  // The data reaches the device before the file takes the place of one that
  // holds another version: without that, a power cut right after the rename
  // could leave the name with neither. A new name needs no such care, as
  // the input it was made from is still there.
  if (replacement->replacing && fdatasync(replacement->fd) != 0) return false;
  return RenameOver(replacement);
}

}  // namespace

Replacement *BeginReplacement(const char *target) {
  if (!target || !*target) return nullptr;
  auto *replacement = new (std::nothrow) Replacement;
  if (!replacement) return nullptr;
  replacement->target = target;
  const size_t cut = replacement->target.find_last_of('/');
  replacement->directory = cut == std::string::npos ? std::string() : replacement->target.substr(0, cut + 1);
  replacement->mode = DefaultMode();

  // The target as it stands: a link is looked at, not followed.
  struct stat info {};
  if (lstat(target, &info) == 0) {
    replacement->replacing = true;
    if (S_ISREG(info.st_mode)) {
      // A file without its owner's write permission is read-only, also to a
      // caller whose privileges would let it write anyway.
      if (!(info.st_mode & S_IWUSR) || access(target, W_OK) != 0) {
        delete replacement;
        return nullptr;
      }
      replacement->mode = info.st_mode & kPermissionBits;
    } else if (!S_ISLNK(info.st_mode)) {
      delete replacement;
      return nullptr;
    }
  }

  const std::string directory = replacement->directory.empty() ? "." : replacement->directory;
  replacement->fd = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kOwnerOnly);
  if (replacement->fd < 0) replacement->fd = CreateNamedTemp(replacement);
  if (replacement->fd < 0) {
    delete replacement;
    return nullptr;
  }
  return replacement;
}

bool WriteReplacement(Replacement *replacement, const void *bytes, size_t count) {
  const char *at = static_cast<const char *>(bytes);
  while (count > 0) {
    ssize_t put = write(replacement->fd, at, std::min(count, kWritePiece));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      // Nothing written and no error: the device took no more.
      errno = ENOSPC;
      return false;
    }
    at += put;
    count -= static_cast<size_t>(put);
  }
  return true;
}

bool CommitReplacement(Replacement *replacement) {
  bool done = Finish(replacement);
  // A descriptor's close can report what a network file system failed to store.
  if (close(replacement->fd) != 0) done = false;
  replacement->fd = -1;
  // The caller reads why it failed from errno, which the clean-up keeps.
  const int problem = errno;
  Release(replacement);
  errno = problem;
  return done;
}

void AbandonReplacement(Replacement *replacement) {
  if (replacement) Release(replacement);
}

void InstallInterruptCleanup() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemovePendingAndStop);
}

}  // namespace os
