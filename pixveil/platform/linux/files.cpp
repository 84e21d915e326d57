// files.cpp (Linux) -- directory search with Windows' wildcard rule, names
// and replacing files on a POSIX file system.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "common/platform/linux/name_pattern.h"

namespace os {

// Carries out the os file services on Linux with POSIX calls: stat for size, state, type and
// identity, lstat for what an output would replace, access for existence, mkdir, getcwd and
// pathconf. A directory search reads every matching name when it begins, sorts them by name and
// then hands them out one per FindNext call from a DirectorySearch. FindFirst frees the search
// itself and returns null when nothing matches; otherwise the caller ends it with FindClose.
const char kPathSeparator = '/';

// Holds the whole sorted list FindFirst gathered; next is the index of the entry FindNext hands
// out next.
struct DirectorySearch {
  std::vector<FoundEntry> entries;
  size_t next = 0;
};

FILE *OpenFile(const char *path, const char *mode) { return std::fopen(path, mode); }

ByteString ReadWholeFile(const char *path) { return ReadFileToString(path, 0, nullptr); }

long long FileSize(const char *path) {
  struct stat info {};
  return path && stat(path, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

bool ReadFileState(const char *path, FileState *state) {
  struct stat info {};
  if (!path || stat(path, &info) != 0) return false;
  constexpr unsigned long long kNanoseconds = 1000000000ull;
  state->volume = info.st_dev;
  state->index = info.st_ino;
  state->size = static_cast<unsigned long long>(info.st_size);
  // Times are nanoseconds since the epoch, so two changes within one second still differ: tv_sec
  // 10 and tv_nsec 5 give 10000000005.
  state->modified = static_cast<unsigned long long>(info.st_mtim.tv_sec) * kNanoseconds + info.st_mtim.tv_nsec;
  state->changed = static_cast<unsigned long long>(info.st_ctim.tv_sec) * kNanoseconds + info.st_ctim.tv_nsec;
  return true;
}

bool IsDirectory(const char *path) {
  struct stat info {};
  return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool SameFile(const char *first, const char *second) {
  struct stat a {}, b {};
  return stat(first, &a) == 0 && stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool PathExists(const char *path) {
  return path && *path && access(path, F_OK) == 0;
}

bool SomethingToReplace(const char *path) {
  struct stat info {};
  // lstat looks at a link itself, so a dangling link counts; only a directory is left out.
  return path && *path && lstat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

bool MakeDirectory(const char *path) {
  return path && *path && mkdir(path, 0777) == 0;
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

DirectorySearch *FindFirst(const char *pattern, FoundEntry *entry) {
  if (!pattern || !*pattern) return nullptr;
  std::string full(pattern);
  size_t slash = full.find_last_of('/');
  std::string directory = slash == std::string::npos ? "." : full.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
  if (namePattern.empty()) return nullptr;
  auto *search = new DirectorySearch;
  // Without * or ?, nothing is listed: the one name is reported if it exists, with its last
  // component as the name.
  if (namePattern.find_first_of("*?") == std::string::npos) {
    if (PathExists(full.c_str()))
      search->entries.push_back({namePattern, IsDirectory(full.c_str())});
  } else if (DIR *dir = opendir(directory.c_str())) {
    // The library's own search rule, so this search and FileCount agree.
    const common::NamePattern wanted(namePattern);
    while (dirent *found = readdir(dir)) {
      if (!wanted.Matches(found->d_name)) continue;
      // A slash is added only when the directory lacks one, so "." becomes "./name" and "pics/"
      // becomes "pics/name".
      std::string path = directory + (directory.back() == '/' ? "" : "/") + found->d_name;
      search->entries.push_back({found->d_name, IsDirectory(path.c_str())});
    }
    closedir(dir);
  }
  // Directory order is arbitrary here; a sorted run is reproducible.
  std::sort(search->entries.begin(), search->entries.end(),
            [](const FoundEntry &a, const FoundEntry &b) { return a.name < b.name; });
  // The first entry is taken here, so a returned search already points at the second.
  if (!FindNext(search, entry)) {
    delete search;
    return nullptr;
  }
  return search;
}

bool FindNext(DirectorySearch *search, FoundEntry *entry) {
  if (!search || search->next >= search->entries.size()) return false;
  *entry = search->entries[search->next++];
  return true;
}

void FindClose(DirectorySearch *search) {
  delete search;
}

bool IsAbsolutePathArgument(const char *argument) {
  if (argument[0] != '/') return false;
  // "/tmp/out/" names the directory "/tmp/out", whose parent must exist.
  std::string path(argument);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t lastSeparator = path.rfind('/');
  // A separator only at position 0 means the parent is the root: "/Y" and "/P:secret" stay
  // switches, and "/" trimmed to itself does too; "/tmp/out/" becomes "/tmp/out", whose parent
  // "/tmp" is checked.
  if (lastSeparator == 0) return false;
  std::string directory = path.substr(0, lastSeparator);
  struct stat info;
  return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FitsAsFileName(const std::string &directory, const std::string &name) {
  // pathconf gives -1 when the limit is unknown or the call fails; NAME_MAX is used then, and the
  // name is measured in bytes.
  const long longest = pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  return name.size() <= static_cast<size_t>(longest > 0 ? longest : NAME_MAX);
}

bool ArgumentNamesAPath(const char *argument) { return PathExists(argument); }

bool IsPlainFileName(const std::string &name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Both separators and the drive colon are refused here too, so a name
  // means the same file on every platform the container travels to; control
  // bytes, which Windows refuses, would let a name drive the terminal.
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

}  // namespace os
