// library_loader_linux.cpp -- dlopen/dlsym.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "library_loader.h"

namespace host {

// Reads the program's own path from /proc/self/exe and keeps it up to and including the last
// slash, then appends the soname. readlink does not terminate the buffer, so its returned length
// bounds the string. On failure the path is empty, rfind gives npos, npos + 1 is 0, and only the
// bare soname remains.
std::string LibraryPath() {
  char exe[PATH_MAX];
  ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path(exe, len > 0 ? static_cast<size_t>(len) : 0);
  return path.substr(0, path.rfind('/') + 1) + "libquendle.so.1";
}

void *OpenLibrary(const std::string &path, std::string *message) {
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library && message) *message = dlerror();
  return library;
}

void *FindExport(void *library, const char *name) { return dlsym(library, name); }
void CloseLibrary(void *library) { dlclose(library); }

bool IsLoaded(const std::string &path) {
  // RTLD_NOLOAD opens the library only if it is already in the process. The reference it adds is
  // dropped at once, so the check itself keeps nothing loaded.
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

void FreeString(void *library, void *str) {
  // The release is looked up in the library on each call. A library without that export leaves the
  // string unfreed.
  auto release = reinterpret_cast<void (*)(void *)>(dlsym(library, "SysFreeString"));
  if (release) release(str);
}

}  // namespace host
