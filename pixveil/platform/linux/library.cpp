// library.cpp (Linux) -- the library is one of the objects the program was
// linked with, so the global scope finds its exports.
#include "platform/library.h"

#include <dlfcn.h>

namespace os {

void *LibraryExport(const char *name) { return dlsym(RTLD_DEFAULT, name); }

}  // namespace os
