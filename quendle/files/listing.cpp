// listing.cpp -- ListFiles: the names of the files that a directory or a
// search pattern holds, optionally filtered by a list of name patterns,
// handed back as a string array.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/filequeries.h"
#include "frame/bytestring.h"
#include "frame/string_array.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/split.h"

namespace {

constexpr size_t kMaxPath = platform::kMaxPath;
constexpr char kEveryName[] = "*.*";

// The search pattern for a path: its full form as it stands when its last "."
// has something after it ("C:\dir\*.txt"), else the whole directory
// ("C:\dir" lists C:\dir\*.*), provided that stays below 260 characters.
bool SearchPattern(const char *path, files::PathBuffer *pattern) {
  if (!platform::FullPathName(path, pattern->text, kMaxPath)) return false;
  const char *dot = std::strrchr(pattern->text, '.');
  if (dot && dot[1] != '\0') return true;
  files::PathBuffer directory = *pattern;
  files::AddSeparator(&directory);
  if (std::strlen(directory.text) + std::strlen(kEveryName) < kMaxPath) {
    std::strcat(directory.text, kEveryName);
    *pattern = directory;
  }
  return true;
}

// The name patterns a caller listed, and the case rule they are matched with.
struct NameFilter {
  char **patterns;
  int32_t count;
  int32_t ignoreCase;
};

// The names a listing takes, each followed by a zero byte, in one heap block
// that doubles as it fills. Freed when it goes.
struct ListedNames {
  char *bytes = nullptr;
  size_t used = 0;
  size_t capacity = 0;
  uint32_t count = 0;
  bool failed = false;
  ListedNames() = default;
  ListedNames(const ListedNames &) = delete;
  ListedNames &operator=(const ListedNames &) = delete;
  ~ListedNames() { std::free(bytes); }

  // False when memory (or the array's reach) runs out.
  bool Add(const char *name, size_t length) {
    if (count == UINT32_MAX) return false;
    if (length + 1 > capacity - used) {
      const size_t wanted = std::max(capacity * 2, used + length + 1 + 4096);
      char *grown = static_cast<char *>(std::realloc(bytes, wanted));
      if (!grown) return false;
      bytes = grown;
      capacity = wanted;
    }
    std::memcpy(bytes + used, name, length + 1);
    used += length + 1;
    ++count;
    return true;
  }
};

struct Listing {
  const NameFilter &filter;
  ListedNames names;
};

bool WantedName(const char *name, void *context) {
  const NameFilter &filter = static_cast<const Listing *>(context)->filter;
  if (filter.count == 0) return true;
  for (int32_t i = 0; i < filter.count; ++i)
    if (FileNameMatch(name, filter.patterns[i], filter.ignoreCase)) return true;
  return false;
}

bool TakeName(const char *name, size_t length, void *context) {
  ListedNames &names = static_cast<Listing *>(context)->names;
  names.failed = !names.Add(name, length);
  return !names.failed;
}

// One pass over the directory gathers the names; the array is then built
// once at their number and filled in the same order.
QSafeArray *ListMatches(const char *pattern, const NameFilter &filter, int16_t base) {
  Listing listing{filter, {}};
  if (!platform::ListFileNames(pattern, WantedName, TakeName, &listing)) return nullptr;
  const ListedNames &names = listing.names;
  if (names.failed || names.count == 0) return nullptr;
  QSafeArray *array = frame::NewStringArray(base, names.count);
  if (!array) return nullptr;
  const char *name = names.bytes;
  for (uint32_t slot = 0; slot < names.count; ++slot) {
    const size_t length = std::strlen(name);
    frame::StoreAnsiElement(array, slot, name, static_cast<uint32_t>(length));
    name += length + 1;
  }
  return array;
}

}  // namespace

QUENDLE_API QVariant *QCALL ListFiles(QVariant *result, const char *path, const char *patterns, int16_t base,
                                      int32_t ignoreCase) {
  files::PathBuffer pattern;
  if (!path || !*path || !SearchPattern(path, &pattern)) return frame::ReturnStringArray(result, nullptr);
  NameFilter filter{nullptr, 0, ignoreCase};
  if (patterns && *patterns) {
    filter.count = text::SplitToList(patterns, &filter.patterns, " ,");
    if (filter.count > 0 && !filter.patterns) return frame::ReturnStringArray(result, nullptr);
  }
  QSafeArray *array = ListMatches(pattern.text, filter, base);
  text::FreeList(&filter.patterns, filter.count);
  return frame::ReturnStringArray(result, array);
}
