// listing.cpp -- ListFiles: the names of the files that a directory or a
// search pattern holds, optionally filtered by a list of name patterns,
// handed back as a string array.
#include <cstdint>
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

bool Accepts(const NameFilter &filter, const platform::FoundEntry &entry) {
  if (entry.attributes & platform::kAttributeDirectory) return false;
  if (filter.count == 0) return true;
  for (int32_t i = 0; i < filter.count; ++i)
    if (FileNameMatch(entry.name, filter.patterns[i], filter.ignoreCase)) return true;
  return false;
}

// Runs the search and hands every accepted entry to visit until it returns
// false; the number of entries visited.
template <typename Visit>
uint32_t ForEachAccepted(const char *pattern, const NameFilter &filter, Visit visit) {
  platform::FoundEntry entry;
  platform::FileSearch *search = platform::FindFirstEntry(pattern, &entry);
  if (!search) return 0;
  uint32_t visited = 0;
  do {
    if (!Accepts(filter, entry)) continue;
    ++visited;
    if (!visit(entry)) break;
  } while (platform::FindNextEntry(search, &entry));
  platform::EndSearch(search);
  return visited;
}

// The two passes: count, then build the array once at that size and fill it.
QSafeArray *ListMatches(const char *pattern, const NameFilter &filter, int16_t base) {
  uint32_t count = ForEachAccepted(pattern, filter, [](const platform::FoundEntry &) { return true; });
  if (count == 0) return nullptr;
  QSafeArray *array = frame::NewStringArray(base, count);
  if (!array) return nullptr;
  uint32_t slot = 0;
  ForEachAccepted(pattern, filter, [&](const platform::FoundEntry &entry) {
    frame::StoreAnsiElement(array, slot++, entry.name, static_cast<uint32_t>(std::strlen(entry.name)));
    return slot < count;  // a file added since the count finds no element
  });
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
