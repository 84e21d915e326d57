// files.h -- the file-system services the tool needs beyond the standard
// library: existence, directory search, directory creation, the working
// directory and names the platform accepts. Output files are written through
// platform/replace.h.
#ifndef PIXVEIL_PLATFORM_FILES_H
#define PIXVEIL_PLATFORM_FILES_H

#include <cstdio>
#include <memory>
#include <string>

#include "quendle.h"

namespace os {

// The separator the tool appends when it joins a directory and a name.
extern const char kPathSeparator;

// True when a command-line argument that begins with "/" is an absolute path
// rather than a switch. Only Linux has such paths: there an argument whose
// parent directory (below the root; trailing "/" ignored) exists is a path, so
// "/home/me/*.txt" and "/tmp/out/" are taken as the pattern and the output
// directory while "/P:secret" and "/Y" stay switches.
bool IsAbsolutePathArgument(const char *argument);
// True when an argument that begins with "/" or "-" but is no switch names an
// existing file or folder, and so is taken as a name: Linux only, where a
// shell's pattern can give such names; on Windows such arguments are switches.
bool ArgumentNamesAPath(const char *argument);

// True when anything exists at the path.
bool PathExists(const char *path);
// True when an output written to the path would replace something there:
// anything but a directory, and a link as itself, whatever it leads to and
// whether or not that exists.
bool SomethingToReplace(const char *path);
// Opens a file with the standard library's modes ("rb", "ab+"); null on failure.
FILE *OpenFile(const char *path, const char *mode);
// The whole file as a new ByteString; null when it is empty or cannot be read.
ByteString ReadWholeFile(const char *path);

// Size in bytes of the file at path, all 64 bits of it; -1 when there is none.
long long FileSize(const char *path);

// What tells one state of a file from another: which file the path names
// (its volume and index there), its size, and when its data and its record
// last changed. Writing the file in place, replacing it or resizing it
// changes the state.
struct FileState {
  unsigned long long volume = 0, index = 0, size = 0, modified = 0, changed = 0;
  bool operator==(const FileState &other) const {
    return volume == other.volume && index == other.index && size == other.size && modified == other.modified &&
           changed == other.changed;
  }
};
// False when the path names no file that can be looked at.
bool ReadFileState(const char *path, FileState *state);
// True when the path names a directory.
bool IsDirectory(const char *path);
// True when both paths name one existing file (through links, other spellings
// or a second hard link alike).
bool SameFile(const char *first, const char *second);
// Creates one directory (parents are not created).
bool MakeDirectory(const char *path);
// The current working directory, empty on failure.
std::string CurrentDirectory();

// Searches one directory for names matching a pattern with * and ?.
struct DirectorySearch;
struct FoundEntry {
  std::string name;
  bool isDirectory = false;
};
// Null when nothing matches; otherwise the first entry is in *entry.
DirectorySearch *FindFirst(const char *pattern, FoundEntry *entry);
bool FindNext(DirectorySearch *search, FoundEntry *entry);
void FindClose(DirectorySearch *search);

// True when name is usable as a file name on its own here: no separator of
// either kind, no drive, nothing the platform forbids, not "." or "..".
bool IsPlainFileName(const std::string &name);
// True when a file name is no longer than the file system of the directory
// takes (Linux: its limit in bytes, 255 on most; Windows: 255 UTF-16 units).
bool FitsAsFileName(const std::string &directory, const std::string &name);

}  // namespace os

#endif
