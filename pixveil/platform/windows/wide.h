// wide.h (Windows) -- the tool's paths as the wide-character file calls take them.
#ifndef PIXVEIL_PLATFORM_WINDOWS_WIDE_H
#define PIXVEIL_PLATFORM_WINDOWS_WIDE_H

#include <string>

namespace os {

// The tool's path text as UTF-16; empty for a null or unconvertible path.
std::wstring WidePath(const char *path);
// A name the wide-character calls gave back, as the tool's path text.
std::string NarrowPath(const wchar_t *path);

}  // namespace os

#endif
