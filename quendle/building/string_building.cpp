// string_building.cpp -- the string builders that grow a caller's ByteString.
//
// The builders follow the host's pattern dest := AddX(dest, ...): on success
// they free the caller's old handle and leave the variable null, so the
// assignment of the result is what keeps the string; on failure the variable
// is left exactly as it was. The huge join goes through a temporary file, so
// string building stands above the file services.
#include <cstdint>
#include <cstring>

#include "files/file_reading.h"
#include "files/filequeries.h"
#include "frame/bytestring.h"
#include "platform/automation.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

// The longest ByteString a host can hold: its length is a signed 32-bit value.
constexpr uint64_t kLongestString = 0x7FFFFFFF;
// Room the temporary file must leave free beyond the joined string.
constexpr uint64_t kSpareDiskBytes = 10485760;
constexpr int16_t kErrorDiskSpace = 5;
constexpr int16_t kErrorCannotRead = 3;
constexpr int16_t kErrorNoMemory = 4;
// System error numbers of a full disk.
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorHandleDiskFull = 39;
// Fresh names tried when the one drawn is already taken.
constexpr int kSpillAttempts = 100;

// Text length of a ByteString: up to its first zero byte, never past its end.
uint32_t TextLength(const char *handle) {
  return static_cast<uint32_t>(strnlen(handle, frame::ByteStringLength(handle)));
}

// Joins two byte runs into one new ByteString; null when too long or no memory.
ByteString Join(const char *first, uint64_t firstLen, const char *second, uint64_t secondLen) {
  if (firstLen + secondLen > kLongestString) return nullptr;
  ByteString joined = frame::NewBinaryString(nullptr, static_cast<uint32_t>(firstLen + secondLen));
  if (!joined) return nullptr;
  if (firstLen) std::memcpy(joined, first, firstLen);
  if (secondLen) std::memcpy(joined + firstLen, second, secondLen);
  return joined;
}

// The caller's variable gives up its string to the joined result.
ByteString Handover(ByteString *destination, ByteString joined) {
  if (joined) {
    platform::FreeString(*destination);
    *destination = nullptr;
  }
  return joined;
}

ByteString CopyWhole(const char *handle) {
  return handle ? frame::NewBinaryString(handle, frame::ByteStringLength(handle)) : nullptr;
}

// The joined string's spill file: a fresh name in the temporary directory
// each try, created exclusively, so a name planted by someone else is never
// written through. Null (error set when it says why) when none can be made.
platform::OpenedFile *OpenSpillFile(uint64_t needed, int16_t *error) {
  for (int attempt = 0; attempt < kSpillAttempts; ++attempt) {
    ByteString name = MKTempName(nullptr, ".tmp", 8, 0);
    if (!name) return nullptr;
    char drive = files::DriveOf(name);
    if (drive) {
      const char driveText[] = {drive, '\0'};
      if (static_cast<double>(needed + kSpareDiskBytes) > files::FreeSpace(driveText)) {
        if (error) *error = kErrorDiskSpace;
        platform::FreeString(name);
        return nullptr;
      }
    }
    bool nameTaken = false;
    platform::OpenedFile *file = platform::CreateScratchFile(name, &nameTaken);
    platform::FreeString(name);
    if (file || !nameTaken) return file;
  }
  return nullptr;
}

// A write that failed for want of room is reported as such.
void NoteWriteFailure(int16_t *error) {
  const uint32_t cause = platform::LastError();
  if (error && (cause == kErrorDiskFull || cause == kErrorHandleDiskFull)) *error = kErrorDiskSpace;
}

}  // namespace

QUENDLE_API ByteString QCALL AddString(ByteString *destination, const char *text) {
  if (!destination) return nullptr;
  if (!text) return CopyWhole(*destination);
  if (!*destination) return nullptr;
  return Handover(destination, Join(*destination, TextLength(*destination), text, std::strlen(text)));
}

QUENDLE_API ByteString QCALL AddBinaryString(ByteString *destination, const char *source, int32_t count) {
  if (!destination) return nullptr;
  if (!source) return CopyWhole(*destination);
  if (!*destination || count < 0) return nullptr;
  uint32_t b = count != 0 ? static_cast<uint32_t>(count) : frame::ByteStringLength(source);
  return Handover(destination, Join(*destination, frame::ByteStringLength(*destination), source, b));
}

QUENDLE_API ByteString QCALL AddHugeBinaryString(ByteString *destination, ByteString *source, int32_t count,
                                                 int16_t *error) {
  if (!destination || !source || !*destination || count < 0) return nullptr;
  uint64_t a = frame::ByteStringLength(*destination);
  uint64_t sourceLen = frame::ByteStringLength(*source);
  uint64_t b = count != 0 ? static_cast<uint64_t>(count) : sourceLen;
  // The source is a real ByteString, so a count beyond its end is refused
  // rather than read past it.
  if (b > sourceLen || a + b > kLongestString) return nullptr;

  platform::OpenedFile *spill = OpenSpillFile(a + b, error);
  if (!spill) return nullptr;
  if (!platform::WriteBytes(spill, *destination, static_cast<uint32_t>(a)) ||
      (b != 0 && !platform::WriteBytes(spill, *source, static_cast<uint32_t>(b)))) {
    NoteWriteFailure(error);
    platform::CloseFile(spill);
    return nullptr;
  }

  // From here on only the file holds the data: both strings go before it is
  // read back, so the two inputs and the joined copy never coexist.
  if (*source != *destination) platform::FreeString(*source);
  platform::FreeString(*destination);
  *source = nullptr;
  *destination = nullptr;

  ByteString joined = frame::NewBinaryString(nullptr, static_cast<uint32_t>(a + b));
  int16_t readError = 0;
  if (!joined)
    readError = kErrorNoMemory;
  else if (!platform::RewindFile(spill) ||
           files::ReadFully(spill, joined, static_cast<uint32_t>(a + b)) != static_cast<int64_t>(a + b))
    readError = kErrorCannotRead;
  platform::CloseFile(spill);
  if (readError == 0) return joined;
  if (error) *error = readError;
  platform::FreeString(joined);
  return nullptr;
}

QUENDLE_API ByteString QCALL InsertString(const char *text, const char *insertion, int32_t position) {
  if (!text || position < 0) return nullptr;
  insertion = frame::TextOrEmpty(insertion);
  uint64_t t = std::strlen(text);
  uint64_t i = std::strlen(insertion);
  if (t == 0 && i == 0) return nullptr;
  if (t + i > kLongestString) return nullptr;
  uint64_t kept = static_cast<uint64_t>(position < 1 ? 1 : position);
  if (kept > t + 1) kept = t + 1;
  kept -= 1;
  ByteString result = frame::NewBinaryString(nullptr, static_cast<uint32_t>(t + i));
  if (!result) return nullptr;
  std::memcpy(result, text, kept);
  std::memcpy(result + kept, insertion, i);
  std::memcpy(result + kept + i, text + kept, t - kept);
  return result;
}
