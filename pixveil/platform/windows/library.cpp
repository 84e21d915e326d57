// library.cpp (Windows) -- the library is loaded with the program, so its
// module is already there to be asked.
#include "platform/library.h"

#include <windows.h>

namespace os {

void *LibraryExport(const char *name) {
  HMODULE library = GetModuleHandleW(L"quendle.dll");
  if (!library) return nullptr;
  return reinterpret_cast<void *>(GetProcAddress(library, name));
}

}  // namespace os
