// eventlog.cpp -- the library as an event-log message source. The event texts
// live in the message table the library carries as a resource (events.mc);
// a registered source names the library's own file as its message file.
#include <cstring>
#include <string>

#include "frame/bytestring.h"
#include "platform/eventlog.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace {

constexpr char kSourcesKey[] = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";
constexpr uint32_t kEventMessageFileMax = 1024;
constexpr size_t kSourceMax = 260;
constexpr size_t kInsertionMax = 31999;
// Error, warning and information events.
constexpr int32_t kTypesSupported = 7;

std::string SourceKey(const char *name) { return std::string(kSourcesKey) + name; }

bool SameTextIgnoringCase(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

bool WriteExpandText(platform::RegistryKey *key, const char *name, const char *text) {
  return platform::WriteRegistryValue(key, name, platform::kRegistryExpandString, text,
                                      static_cast<uint32_t>(std::strlen(text) + 1));
}

bool WriteNumber(platform::RegistryKey *key, const char *name, int32_t value) {
  return platform::WriteRegistryValue(key, name, platform::kRegistryDword, &value, sizeof value);
}

}  // namespace

QUENDLE_API int16_t QCALL AddEventSource(const char *name, int32_t categories) {
  char library[platform::kMaxPath + 1];
  if (frame::IsEmptyText(name) || platform::LibraryFileName(library, sizeof library) == 0) return 0;
  platform::RegistryKey *key = platform::CreateRegistryKey(platform::kRootLocalMachine, SourceKey(name).c_str());
  if (!key) return 0;
  // Each value only after the one before it was written; a refusal leaves
  // the earlier ones in place.
  bool done = WriteExpandText(key, "EventMessageFile", library) && WriteNumber(key, "TypesSupported", kTypesSupported) &&
              (categories == 0 || (WriteExpandText(key, "CategoryMessageFile", library) &&
                                   WriteNumber(key, "CategoryCount", categories)));
  platform::CloseRegistryKey(key);
  return done ? 1 : 0;
}

QUENDLE_API int16_t QCALL IsEventSource(const char *name) {
  char library[platform::kMaxPath + 1];
  if (frame::IsEmptyText(name) || platform::LibraryFileName(library, sizeof library) == 0) return 0;
  platform::RegistryKey *key = platform::OpenRegistryKey(platform::kRootLocalMachine, SourceKey(name).c_str());
  if (!key) return 0;
  char stored[kEventMessageFileMax + 1];
  uint32_t size = kEventMessageFileMax;
  bool read = platform::ReadRegistryValue(key, "EventMessageFile", stored, &size);
  platform::CloseRegistryKey(key);
  if (!read) return 0;
  stored[size] = '\0';  // the stored size bounds the text, terminated or not
  return stored[0] != '\0' && SameTextIgnoringCase(stored, library) ? 1 : 0;
}

QUENDLE_API int16_t QCALL RemoveEventSource(const char *name) {
  if (frame::IsEmptyText(name)) return 0;
  return platform::DeleteRegistryKey(platform::kRootLocalMachine, SourceKey(name).c_str()) ? 1 : 0;
}

QUENDLE_API int16_t QCALL LogEvent(const char *source, const char *message, int16_t type, const char *detail) {
  size_t sourceLength = source ? strnlen(source, kSourceMax + 1) : 0;
  size_t messageLength = message ? strnlen(message, kInsertionMax + 1) : 0;
  if (sourceLength < 1 || sourceLength > kSourceMax || messageLength < 1 || messageLength > kInsertionMax) return 0;
  size_t detailLength = detail ? strnlen(detail, kInsertionMax + 1) : 0;
  if (detailLength < 1 || detailLength > kInsertionMax) detail = ".";
  // Each event type has its own message, numbered one above the type.
  uint16_t eventType = static_cast<uint16_t>(type);
  return platform::WriteEventLogEntry(source, eventType, uint32_t{eventType} + 1, message, detail) ? 1 : 0;
}
