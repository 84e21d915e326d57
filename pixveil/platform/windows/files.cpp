// files.cpp (Windows) -- directory search, names and files through the
// wide-character calls, so every name on disk is reachable; the tool's paths
// are UTF-8 text.
#include "platform/files.h"

#include "platform/strings.h"
#include "platform/windows/wide.h"

#include <windows.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>

namespace os {

const char kPathSeparator = '\\';

struct DirectorySearch {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

void Fill(const WIN32_FIND_DATAW &data, FoundEntry *entry) {
  entry->name = NarrowPath(data.cFileName);
  entry->isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows reserves these names whatever extension follows and even with spaces before the dot. The
// stem is therefore the text before the first dot, with trailing spaces trimmed and upper-cased.
// For example, "com3 .txt" gives the stem "COM3", which passes the four-character COM/LPT rule
// with a digit from 1 to 9 and is refused; "COM0" is not matched.
bool IsDeviceName(const std::string &name) {
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char &c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char *const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char *device : kDevices)
    if (stem == device) return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

// Converts with the terminator included (length -1), so the returned length counts the closing
// zero and the resize drops it. For example, "a.png" gives length 6 and a 5-character result. A
// null or empty path, or a failed conversion, gives an empty string.
std::wstring WidePath(const char *path) {
  if (!path || !*path) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path, -1, &wide[0], length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

// The same counting in the other direction: the terminator is converted and then cut off, and a
// failed conversion gives an empty string.
std::string NarrowPath(const wchar_t *path) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, -1, &narrow[0], length, nullptr, nullptr);
  narrow.resize(static_cast<size_t>(length - 1));
  return narrow;
}

// Mode 0 asks only whether the name exists, not for any kind of access to it.
bool PathExists(const char *path) {
  return path && *path && _waccess(WidePath(path).c_str(), 0) == 0;
}

// Modes other than "rb" go straight to the runtime with both path and mode widened; reading builds
// the stream from a handle so that its share flags can be chosen.
FILE *OpenFile(const char *path, const char *mode) {
  if (std::strcmp(mode, "rb") != 0) return _wfopen(WidePath(path).c_str(), WidePath(mode).c_str());
  // Reading shares deletion too, so a spooled standard input (a temporary
  // file deleted on close) can be opened again by its name.
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // On success the descriptor owns the handle, so from here on only closing the descriptor or the
  // stream releases it; on failure the handle is still this function's to close.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE *file = _fdopen(descriptor, "rb");
  // Closing the descriptor also closes the handle it owns.
  if (!file) _close(descriptor);
  return file;
}

// The buffer is sized by the file's size as read after opening. An unopenable file, an empty one,
// an unknown size or a size past 0x7FFFFFFF all give null.
ByteString ReadWholeFile(const char *path) {
  FILE *file = OpenFile(path, "rb");
  if (!file) return nullptr;
  const long long size = FileSize(path);
  ByteString data = size > 0 && size <= 0x7FFFFFFF ? NewByteString(nullptr, static_cast<uint32_t>(size)) : nullptr;
  size_t got = 0;
  while (data && got < static_cast<size_t>(size)) {
    // A short read continues from where it stopped; a zero return ends the loop, whether at end of
    // file or on an error.
    const size_t step = std::fread(data + got, 1, static_cast<size_t>(size) - got, file);
    if (step == 0) break;
    got += step;
  }
  std::fclose(file);
  if (data && got < static_cast<size_t>(size)) {
    // The file shrank while it was read: what it held, no more.
    ByteString shorter = got > 0 ? NewByteString(data, static_cast<uint32_t>(got)) : nullptr;
    FreeByteString(data);
    data = shorter;
  }
  return data;
}

// The size joins the two 32-bit halves: high 1 and low 16 give 4294967312 bytes. The result is -1
// when the attributes can't be read.
long long FileSize(const char *path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// Opens for attributes only, with every share flag, so a file others hold open can still be
// described. The state is written only when both queries succeed; otherwise it is left untouched
// and the result is false. The times are the raw 100-nanosecond counts.
bool ReadFileState(const char *path, FileState *state) {
  HANDLE handle = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO times;
  const bool known = GetFileInformationByHandle(handle, &info) != 0 &&
                     GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times) != 0;
  CloseHandle(handle);
  if (!known) return false;
  const auto joined = [](DWORD high, DWORD low) { return static_cast<unsigned long long>(high) << 32 | low; };
  state->volume = info.dwVolumeSerialNumber;
  state->index = joined(info.nFileIndexHigh, info.nFileIndexLow);
  state->size = joined(info.nFileSizeHigh, info.nFileSizeLow);
  state->modified = static_cast<unsigned long long>(times.LastWriteTime.QuadPart);
  state->changed = static_cast<unsigned long long>(times.ChangeTime.QuadPart);
  return true;
}

bool IsDirectory(const char *path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SameFile(const char *first, const char *second) {
  // A file is known by its volume and its index on it, whatever name leads there.
  auto identify = [](const char *path, BY_HANDLE_FILE_INFORMATION *info) {
    // Access 0 with backup semantics opens directories too and needs no read access; if either
    // path fails to open, the answer is false.
    HANDLE handle = CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, info) != 0;
    CloseHandle(handle);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION a, b;
  return identify(first, &a) && identify(second, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

bool SomethingToReplace(const char *path) {
  // The attributes of a link are its own: a dangling one is found too.
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  // Any existing non-directory counts, read-only files included.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool MakeDirectory(const char *path) {
  return path && *path && _wmkdir(WidePath(path).c_str()) == 0;
}

// When the path does not fit, the call returns the size it would need, which is at least the
// buffer's; that case and failure (0) both give an empty string.
std::string CurrentDirectory() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  return length > 0 && length < MAX_PATH + 1 ? NarrowPath(buffer) : std::string();
}

// When a search is returned, the first match is already in entry. When nothing matches, the result
// is null and there is nothing to pass to FindClose.
DirectorySearch *FindFirst(const char *pattern, FoundEntry *entry) {
  WIN32_FIND_DATAW data;
  HANDLE handle = FindFirstFileW(WidePath(pattern).c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  Fill(data, entry);
  auto *search = new DirectorySearch;
  search->handle = handle;
  return search;
}

bool FindNext(DirectorySearch *search, FoundEntry *entry) {
  WIN32_FIND_DATAW data;
  // A null search reads as the end of the listing.
  if (!search || !FindNextFileW(search->handle, &data)) return false;
  Fill(data, entry);
  return true;
}

void FindClose(DirectorySearch *search) {
  if (!search) return;
  ::FindClose(search->handle);
  delete search;
}

bool IsAbsolutePathArgument(const char *) { return false; }

// The limit is counted in UTF-16 units, not UTF-8 bytes: 200 three-byte characters are 600 bytes
// but 200 units, and fit. The directory argument plays no part here.
bool FitsAsFileName(const std::string &, const std::string &name) {
  return WidePath(name.c_str()).size() <= 255;
}

bool ArgumentNamesAPath(const char *) { return false; }

// Control characters, DEL and the characters Windows reserves in names are refused, so an accepted
// name is a single name, never a path.
bool IsPlainFileName(const std::string &name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 32 || c == 127 || std::strchr("<>:\"/\\|?*", c)) return false;
  // Trailing dots and spaces are dropped by the file system, so the file
  // written would not be the one named; device names are no files at all.
  if (name.back() == '.' || name.back() == ' ') return false;
  return !IsDeviceName(name);
}

}  // namespace os
