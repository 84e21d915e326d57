// files.cpp (Linux) -- the file system as a Windows caller sees it: "\" and
// "/" both separate components, searches match the last component with the
// Windows wildcard rules, and failures record Windows error numbers.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "platform/entropy.h"
#include "common/platform/linux/name_pattern.h"
#include "platform/linux/native.h"
#include "platform/system.h"

namespace platform {

struct OpenedFile {
  int fd;
};

struct FileSearch {
  std::vector<FoundEntry> entries;
  size_t next;
};

namespace {

FreeSpaceHook gFreeSpaceHook = nullptr;

bool HasWildcard(const std::string &text) { return text.find_first_of("*?") != std::string::npos; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Fills an entry from the file system; false when the entry vanished.
bool Describe(const std::string &native, const char *name, FoundEntry *entry) {
  struct stat info;
  if (stat(native.c_str(), &info) != 0 && lstat(native.c_str(), &info) != 0) return false;
  std::strncpy(entry->name, name, kMaxPath);
  entry->name[kMaxPath] = '\0';
  if (S_ISDIR(info.st_mode)) {
    entry->attributes = kAttributeDirectory;
    entry->size = 0;
  } else {
    entry->attributes = 0;
    entry->size = static_cast<uint64_t>(info.st_size);
  }
  if (!(info.st_mode & S_IWUSR)) entry->attributes |= kAttributeReadOnly;
  if (entry->attributes == 0) entry->attributes = kAttributeNormal;
  return true;
}

// NTFS reports a directory's entries by name, "." and ".." first; reporting in
// that order makes "the first match" the same answer on both systems.
bool NameReportedBefore(const char *a, const char *b) {
  auto rank = [](const char *name) {
    if (name[0] != '.') return 2;
    return name[1] == '\0' ? 0 : name[1] == '.' && name[2] == '\0' ? 1 : 2;
  };
  int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb;
  for (size_t i = 0;; ++i) {
    char ca = Upper(a[i]), cb = Upper(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    if (ca == '\0') break;
  }
  return std::strcmp(a, b) < 0;
}

bool ReportedBefore(const FoundEntry &a, const FoundEntry &b) { return NameReportedBefore(a.name, b.name); }

// A search pattern split as the search reads it: the native directory and
// the last component. False, with the error recorded, for a pattern that
// names nothing to search (wildcards outside the last component, no name).
bool SplitPattern(const char *pattern, std::string *native, std::string *directory, std::string *name) {
  *native = NativePath(pattern);
  if (native->empty()) {
    RecordLastError(kErrorPathNotFound);
    return false;
  }
  size_t slash = native->find_last_of('/');
  *directory = ParentOf(*native);
  *name = slash == std::string::npos ? *native : native->substr(slash + 1);
  if (HasWildcard(slash == std::string::npos ? std::string() : native->substr(0, slash))) {
    RecordLastError(kErrorInvalidName);
    return false;
  }
  if (name->empty()) {
    RecordLastError(kErrorFileNotFound);
    return false;
  }
  return true;
}

// Whether a directory entry is a directory itself, following a link as the
// Windows search does; false in *exists when the entry has gone meanwhile.
bool EntryIsDirectory(const std::string &directory, const struct dirent &item, bool *exists) {
  *exists = true;
  if (item.d_type == DT_DIR) return true;
  if (item.d_type == DT_REG) return false;
  // A link, or a file system that does not say: ask.
  std::string path = directory == "/" ? "/" + std::string(item.d_name) : directory + "/" + item.d_name;
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  *exists = lstat(path.c_str(), &info) == 0;  // a dangling link is a file
  return false;
}

// Hands an open descriptor to the caller as an OpenedFile, closing it when
// even that small record cannot be had.
OpenedFile *WrapDescriptor(int fd) {
  OpenedFile *file = new (std::nothrow) OpenedFile{fd};
  if (!file) {
    close(fd);
    RecordLastError(kErrorNotEnoughMemory);
  }
  return file;
}

}  // namespace

char PathSeparator() { return '/'; }
bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// ---- whole files -------------------------------------------------------------

OpenedFile *OpenForReading(const char *path) {
  std::string native = NativePath(path);
  // Opened without waiting, so a FIFO without a writer cannot block the
  // caller; anything but a regular file (FIFO, device, socket, directory)
  // is refused, as Windows has no such things among its files.
  int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    RecordErrno(native);
    return nullptr;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    RecordLastError(kErrorAccessDenied);
    return nullptr;
  }
  return WrapDescriptor(fd);
}

OpenedFile *CreateForWriting(const char *path) {
  std::string native = NativePath(path);
  int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    RecordErrno(native);
    return nullptr;
  }
  return WrapDescriptor(fd);
}

OpenedFile *CreateScratchFile(const char *path, bool *nameTaken) {
  *nameTaken = false;
  std::string native = NativePath(path);
  int fd = open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *nameTaken = errno == EEXIST;
    RecordErrno(native);
    return nullptr;
  }
  // Unnamed from the start: an interrupted or killed process leaves nothing.
  if (unlink(native.c_str()) != 0) {
    RecordErrno(native);
    close(fd);
    return nullptr;
  }
  return WrapDescriptor(fd);
}

bool RewindFile(OpenedFile *file) {
  if (lseek(file->fd, 0, SEEK_SET) == 0) return true;
  RecordLastError(WindowsError(errno, ""));
  return false;
}

OpenedFile *OpenForOverwrite(const char *path) {
  std::string native = NativePath(path);
  // Opened without following a link and without waiting (a FIFO), then
  // judged by what was opened, so nothing swapped in after a look counts.
  int fd = open(native.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP)
      RecordLastError(kErrorAccessDenied);
    else
      RecordErrno(native);
    return nullptr;
  }
  // Windows refuses to write a read-only file whoever asks; so does this.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & S_IWUSR) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    RecordLastError(kErrorAccessDenied);
    return nullptr;
  }
  return WrapDescriptor(fd);
}

bool FlushToDevice(OpenedFile *file) {
  if (fsync(file->fd) == 0) return true;
  RecordLastError(WindowsError(errno, ""));
  return false;
}

void CloseFile(OpenedFile *file) {
  if (!file) return;
  close(file->fd);
  delete file;
}

bool FileSize(OpenedFile *file, uint64_t *size) {
  struct stat info;
  if (fstat(file->fd, &info) != 0) {
    RecordLastError(WindowsError(errno, ""));
    return false;
  }
  *size = static_cast<uint64_t>(info.st_size);
  return true;
}

int64_t ReadBytes(OpenedFile *file, void *buf, uint32_t len) {
  for (;;) {
    ssize_t got = read(file->fd, buf, len);
    if (got >= 0) return got;
    if (errno != EINTR) {
      RecordLastError(WindowsError(errno, ""));
      return -1;
    }
  }
}

bool WriteBytes(OpenedFile *file, const void *buf, uint32_t len) {
  const char *at = static_cast<const char *>(buf);
  while (len > 0) {
    ssize_t put = write(file->fd, at, len);
    if (put < 0) {
      if (errno == EINTR) continue;
      RecordLastError(WindowsError(errno, ""));
      return false;
    }
    if (put == 0) {
      RecordLastError(kErrorDiskFull);
      return false;
    }
    at += put;
    len -= static_cast<uint32_t>(put);
  }
  return true;
}

bool PathExists(const char *path) {
  std::string native = NativePath(path);
  if (native.empty()) {
    RecordLastError(kErrorPathNotFound);
    return false;
  }
  if (access(native.c_str(), F_OK) == 0) return true;
  RecordErrno(native);
  return false;
}

bool IsLink(const char *path) {
  struct stat info;
  return lstat(NativePath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool RemoveLink(const char *path) {
  std::string native = NativePath(path);
  if (unlink(native.c_str()) == 0) return true;
  RecordErrno(native);
  return false;
}

bool RemoveFile(const char *path) {
  std::string native = NativePath(path);
  if (native.empty()) {
    RecordLastError(kErrorPathNotFound);
    return false;
  }
  struct stat info;
  if (lstat(native.c_str(), &info) != 0) {
    RecordErrno(native);
    return false;
  }
  // Windows deletes neither directories nor read-only files.
  if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))) {
    RecordLastError(kErrorAccessDenied);
    return false;
  }
  if (unlink(native.c_str()) != 0) {
    RecordErrno(native);
    return false;
  }
  return true;
}

// ---- directory search ----------------------------------------------------------

FileSearch *FindFirstEntry(const char *pattern, FoundEntry *found) {
  std::string native, directory, name;
  if (!SplitPattern(pattern, &native, &directory, &name)) return nullptr;

  FileSearch *search = new (std::nothrow) FileSearch{};
  if (!search) {
    RecordLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  if (!HasWildcard(name)) {
    FoundEntry entry;
    if (!Describe(native, name.c_str(), &entry)) {
      RecordErrno(native);
      delete search;
      return nullptr;
    }
    search->entries.push_back(entry);
  } else {
    DIR *dir = opendir(directory.c_str());
    if (!dir) {
      RecordLastError(errno == ENOENT ? kErrorPathNotFound : WindowsError(errno, directory));
      delete search;
      return nullptr;
    }
    const common::NamePattern wanted(name);
    std::string prefix = directory == "/" ? "/" : directory + "/";
    while (struct dirent *item = readdir(dir)) {
      if (std::strlen(item->d_name) > kMaxPath) continue;
      if (!wanted.Matches(item->d_name)) continue;
      FoundEntry entry;
      if (Describe(prefix + item->d_name, item->d_name, &entry)) search->entries.push_back(entry);
    }
    closedir(dir);
    std::sort(search->entries.begin(), search->entries.end(), ReportedBefore);
  }
  if (search->entries.empty()) {
    RecordLastError(kErrorFileNotFound);
    delete search;
    return nullptr;
  }
  *found = search->entries[0];
  search->next = 1;
  return search;
}

bool FindNextEntry(FileSearch *search, FoundEntry *found) {
  if (!search || search->next >= search->entries.size()) {
    RecordLastError(kErrorNoMoreFiles);
    return false;
  }
  *found = search->entries[search->next++];
  return true;
}

void EndSearch(FileSearch *search) { delete search; }

bool ListFileNames(const char *pattern, NameTest wanted, NameTaker take, void *context) {
  std::string native, directory, name;
  if (!SplitPattern(pattern, &native, &directory, &name)) return false;
  if (!HasWildcard(name)) {
    FoundEntry entry;
    if (!Describe(native, name.c_str(), &entry)) {
      RecordErrno(native);
      return false;
    }
    if (!(entry.attributes & kAttributeDirectory) && wanted(entry.name, context))
      take(entry.name, std::strlen(entry.name), context);
    RecordLastError(kErrorNoMoreFiles);
    return true;
  }
  DIR *dir = opendir(directory.c_str());
  if (!dir) {
    RecordLastError(errno == ENOENT ? kErrorPathNotFound : WindowsError(errno, directory));
    return false;
  }
  // The files wanted, each name and its upper-case form followed by a zero
  // byte, then put in the order the search reports them. "." and ".." are
  // directories, so the order is that of the upper-case forms, ties broken
  // by the names themselves; the first 16 bytes of a form, as two numbers,
  // settle most comparisons.
  struct Listed {
    uint64_t front, back;  // the form's first and next 8 bytes, zeros past its end
    size_t name, length;
    size_t Key() const { return name + length + 1; }
  };
  std::string names;
  std::vector<Listed> listed;
  bool found = false, roomy = true;
  const common::NamePattern matches(name);
  while (struct dirent *item = readdir(dir)) {
    const size_t length = std::strlen(item->d_name);
    if (length > kMaxPath || !matches.Matches(item->d_name)) continue;
    found = true;
    if (!wanted(item->d_name, context)) continue;
    bool exists = false;
    if (EntryIsDirectory(directory, *item, &exists) || !exists) continue;
    uint64_t prefix[2] = {0, 0};
    for (size_t i = 0; i < 16; ++i)
      prefix[i / 8] = prefix[i / 8] << 8 | (i < length ? static_cast<unsigned char>(Upper(item->d_name[i])) : 0);
    try {
      listed.push_back({prefix[0], prefix[1], names.size(), length});
      names.append(item->d_name, length + 1);
      names.append(item->d_name, length + 1);
    } catch (const std::bad_alloc &) {
      roomy = false;
      break;
    }
    for (size_t i = listed.back().Key(); i < names.size(); ++i) names[i] = Upper(names[i]);
  }
  closedir(dir);
  if (!roomy) {
    RecordLastError(kErrorNotEnoughMemory);
    return false;
  }
  if (!found) {
    RecordLastError(kErrorFileNotFound);
    return false;
  }
  const char *base = names.data();
  std::sort(listed.begin(), listed.end(), [base](const Listed &a, const Listed &b) {
    if (a.front != b.front) return a.front < b.front;
    if (a.back != b.back) return a.back < b.back;
    // Equal first 16 bytes: forms shorter than that are equal, longer ones
    // go on from there.
    const int order = a.length >= 16 && b.length >= 16 ? std::strcmp(base + a.Key() + 16, base + b.Key() + 16) : 0;
    return order != 0 ? order < 0 : std::strcmp(base + a.name, base + b.name) < 0;
  });
  for (const Listed &entry : listed)
    if (!take(base + entry.name, entry.length, context)) break;
  RecordLastError(kErrorNoMoreFiles);
  return true;
}

// ---- temporary directory, drives, free space -----------------------------------

uint32_t TemporaryDirectory(char *buf, uint32_t cap) {
  if (!buf || cap == 0) return 0;
  const char *found = "/tmp";
  for (const char *name : {"TEMP", "TMP", "TMPDIR"}) {
    const char *value = std::getenv(name);
    if (value && *value) {
      found = value;
      break;
    }
  }
  size_t len = std::strlen(found);
  buf[0] = '\0';
  if (len > cap - 1) return 0;
  std::memcpy(buf, found, len);
  buf[len] = '\0';
  return static_cast<uint32_t>(len);
}

uint32_t LogicalDriveMask() { return 0; }

bool FreeBytesAvailable(const char *root, uint64_t *bytes) {
  if (gFreeSpaceHook) return gFreeSpaceHook(root, bytes);
  // A drive root names no volume here.
  RecordLastError(kErrorPathNotFound);
  return false;
}

void SetFreeSpaceForTesting(FreeSpaceHook hook) { gFreeSpaceHook = hook; }

// ---- GUIDs -------------------------------------------------------------------------

bool NewGuid(Guid *guid) {
  uint8_t bytes[16];
  if (!SecureRandomBytes(bytes, sizeof bytes)) {
    RecordLastError(kErrorGenFailure);
    return false;
  }
  std::memcpy(&guid->data1, bytes, 4);
  std::memcpy(&guid->data2, bytes + 4, 2);
  std::memcpy(&guid->data3, bytes + 6, 2);
  std::memcpy(guid->data4, bytes + 8, 8);
  // A random GUID says so: version 4, variant bits 10.
  guid->data3 = static_cast<uint16_t>((guid->data3 & 0x0FFF) | 0x4000);
  guid->data4[0] = static_cast<uint8_t>((guid->data4[0] & 0x3F) | 0x80);
  return true;
}

}  // namespace platform
