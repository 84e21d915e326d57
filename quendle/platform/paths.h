// paths.h -- the seam to the platform's path and directory services: full
// path names, the current directory, creating directories, the read-only
// attribute, overwriting a file in place, and the shell's properties sheet.
//
// Windows hands these to kernel32 and shell32. Linux takes "\" and "/" alike
// as separators (as the file seam does), keeps the read-only state in the
// owner's write permission, and has no properties sheet. Failures record a
// Windows error number for GetError.
#ifndef QUENDLE_PLATFORM_PATHS_H
#define QUENDLE_PLATFORM_PATHS_H

#include <cstdint>

namespace platform {

// The full path the system makes of a path: relative ones are taken from the
// current directory, "." and ".." components are resolved and separators are
// the system's own. Its length, 0 when it fails or does not fit into cap
// bytes with its terminator (buf is then left empty).
uint32_t FullPathName(const char *path, char *buf, uint32_t cap);

// The current directory, its length; 0 when it fails or does not fit into cap
// bytes with its terminator (buf is then left empty).
uint32_t CurrentDirectory(char *buf, uint32_t cap);
bool ChangeCurrentDirectory(const char *path);

// Creates one directory; false when it exists already or cannot be made.
bool MakeDirectory(const char *path);

// Sets or clears the read-only attribute of a file or directory, keeping its
// other attributes; false when they cannot be read or written. A directory's
// read-only attribute does not stop files being made in it on Windows, so on
// Linux it changes nothing there. A link is never followed: on Linux, where
// a link has no attributes of its own, it is refused; Windows gives a
// reparse point attributes of its own, and only those are changed.
bool SetReadOnly(const char *path, bool readOnly);

// Asks the shell to show the properties sheet of a path, owned by a window;
// false when the shell refuses (always on Linux).
bool ShowPropertiesSheet(const char *path, intptr_t ownerWindow);

// Tests stand in for the shell with this; null restores the real call.
using PropertiesHook = bool (*)(const char *path, intptr_t ownerWindow);
void SetPropertiesSheetForTesting(PropertiesHook hook);

}  // namespace platform

#endif
