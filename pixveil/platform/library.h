// library.h -- exports the tool uses only when the loaded library has them.
// Everything else is bound when the program loads; these are looked up by
// name at run time, so the tool still starts (and takes its older way) with
// a library that predates them.
#ifndef PIXVEIL_PLATFORM_LIBRARY_H
#define PIXVEIL_PLATFORM_LIBRARY_H

namespace os {

// The address of the library's export called name, or null when the loaded
// library has no such export.
void *LibraryExport(const char *name);

}  // namespace os

#endif
