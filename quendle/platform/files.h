// files.h -- the seam to the platform's file system: reading and writing whole
// files, the directory search with its wildcard rules, file attributes,
// deletion, the temporary directory, drives and free space, and new GUIDs.
//
// Windows hands these to kernel32 and ole32. Linux reproduces what a Windows
// caller sees: "\" and "/" both separate path components, a search pattern's
// last component may hold the wildcards "*" and "?" with the Windows meaning
// (case-insensitive, "*.*" also matching names without a dot), directories
// carry the directory attribute and report size 0, and every failure records
// a Windows error number (2 file not found, 3 path not found, 5 access
// denied, 123 invalid name...) for GetError.
#ifndef QUENDLE_PLATFORM_FILES_H
#define QUENDLE_PLATFORM_FILES_H

#include <cstddef>
#include <cstdint>

namespace platform {

// The longest path a working copy holds (Windows MAX_PATH, terminator excluded).
constexpr uint32_t kMaxPath = 260;

// File attribute bits, in Windows numbering.
constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeNormal = 0x80;

// The separator the library adds to a path ("\" on Windows, "/" on Linux) and
// whether a character separates path components where it is read.
char PathSeparator();
bool IsPathSeparator(char c);

// ---- whole files -----------------------------------------------------------

struct OpenedFile;  // one open file; closed with CloseFile

// Opens an existing file for reading, sharing read access with others. A
// directory cannot be opened (access denied). Null on failure.
OpenedFile *OpenForReading(const char *path);
// Creates a file for writing, replacing one of that name. Null on failure.
OpenedFile *CreateForWriting(const char *path);
void CloseFile(OpenedFile *file);

// Size of an open file in bytes; false on failure.
bool FileSize(OpenedFile *file, uint64_t *size);
// Reads up to len bytes: the count read, 0 at the end of the file, -1 on failure.
int64_t ReadBytes(OpenedFile *file, void *buf, uint32_t len);
// Writes all len bytes; false when they could not all be written.
bool WriteBytes(OpenedFile *file, const void *buf, uint32_t len);

// Creates a scratch file at path for reading and writing, only when nothing of
// that name exists (a link there, even a dangling one, counts and is never
// followed), readable by its owner alone. The file has no name once this
// returns, or loses it when closed where the system keeps an open file's name
// (delete-on-close), so it never outlives the process. Null on failure;
// *nameTaken then tells a clash, which another name may mend, from the rest.
OpenedFile *CreateScratchFile(const char *path, bool *nameTaken);
// Moves an open file's position back to its first byte.
bool RewindFile(OpenedFile *file);

// Opens an existing file to overwrite its bytes where they lie: from its
// start, never truncated, so the same storage is written rather than fresh
// blocks. Null when it cannot be written (missing, read-only, a directory),
// and when the path's last component is a link or any other reparse point:
// a link is never followed here, not even one that appears after the caller
// looked.
OpenedFile *OpenForOverwrite(const char *path);
// Forces what was written to the file out to the device; false on failure.
bool FlushToDevice(OpenedFile *file);

// The C library's existence test: true when a file or directory of that name exists.
bool PathExists(const char *path);
// True when the path's last component is itself a link, whatever it leads to
// and whether or not that exists: a symbolic link on Linux; on Windows a
// symbolic link, junction or mount point (a name-surrogate reparse point).
bool IsLink(const char *path);
// Removes a link itself, never what it leads to; false on failure.
bool RemoveLink(const char *path);
// Deletes a file (not a directory; a read-only file is refused); false on failure.
bool RemoveFile(const char *path);

// ---- directory search --------------------------------------------------------

// One entry the search reports: its name alone (no directory), attributes and
// size (0 for a directory).
struct FoundEntry {
  char name[kMaxPath + 1];
  uint32_t attributes;
  uint64_t size;
};

struct FileSearch;  // a search in progress; ended with EndSearch

// Starts a search for a path whose last component may hold wildcards: a
// component without them names the entry itself. Null when nothing matches
// (the error then says why), otherwise the first entry is in *found.
FileSearch *FindFirstEntry(const char *pattern, FoundEntry *found);
// The next matching entry; false when there are no more.
bool FindNextEntry(FileSearch *search, FoundEntry *found);
void EndSearch(FileSearch *search);

// Lists the files a search pattern finds in one pass, asking no more than a
// list of names needs: each entry's name goes to wanted() first, and only
// for a name it wants does the search find out whether the entry is a
// directory. The names of the files (not directories) among them go to
// take(), in the order FindFirstEntry and FindNextEntry report them, until
// take() returns false. False, with the error saying why, when the search
// finds no entry at all, as FindFirstEntry.
using NameTest = bool (*)(const char *name, void *context);
using NameTaker = bool (*)(const char *name, size_t length, void *context);
bool ListFileNames(const char *pattern, NameTest wanted, NameTaker take, void *context);

// ---- temporary directory, drives, free space ---------------------------------

// The directory for temporary files from the environment (TEMP, then TMP; on
// Linux also TMPDIR, then /tmp); its length, 0 when there is none or when it
// is longer than cap - 1 characters (buf is then left empty: a shortened
// directory would be another one).
uint32_t TemporaryDirectory(char *buf, uint32_t cap);

// Bit n set when drive letter 'A' + n exists; Linux has no drive letters (0).
uint32_t LogicalDriveMask();

// Free bytes available to the caller on the volume whose root is given
// (a letter, ":", "\"); false when the query fails.
bool FreeBytesAvailable(const char *root, uint64_t *bytes);

// Tests pin the free-space answer with this; null restores the real query.
using FreeSpaceHook = bool (*)(const char *root, uint64_t *bytes);
void SetFreeSpaceForTesting(FreeSpaceHook hook);

// ---- GUIDs -------------------------------------------------------------------

struct Guid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};

// A new random GUID; false on failure.
bool NewGuid(Guid *guid);

}  // namespace platform

#endif
