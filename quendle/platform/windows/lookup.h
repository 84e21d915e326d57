// lookup.h (Windows) -- optional system entry points, looked up by name.
#ifndef QUENDLE_PLATFORM_WINDOWS_LOOKUP_H
#define QUENDLE_PLATFORM_WINDOWS_LOOKUP_H

#include <windows.h>

namespace platform {

// The named entry point of a module as a function of the given type; null
// when the module or the entry is missing. GetProcAddress hands back a
// generic function pointer; going through void (*)() tells the compiler the
// signature change is meant.
template <typename Function>
Function Lookup(HMODULE module, const char *name) {
  FARPROC found = module ? GetProcAddress(module, name) : nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace platform

#endif
