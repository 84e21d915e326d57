// container.cpp -- the Notewell header: building it, patching the recorded
// size, reading its enciphered fields from a file's first bytes; and writing
// finished files.
#include "container.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/little_endian.h"
#include "output.h"
#include "owned_string.h"
#include "paths.h"
#include "platform/files.h"
#include "sink.h"

namespace pixveil {

// The header cipher takes no table key and mode 1; callers here ignore the result, so a failed
// call leaves the field as it was.
bool HeaderCipher(char *field, int32_t length, const char *password) {
  return EncryptString(field, length, password, nullptr, 1) != 0;
}

bool PayloadCipher(char *payload, int32_t length, const char *password) {
  return EncryptString(payload, length, password, kTableKey, kPayloadCipherMode) != 0;
}

// Only starts with a full marker and at least one byte after it are tried. For length 20,
// positions 0 to 6 are checked, and any length under 14 gives -1 at once.
long FindHeaderMarker(const char *data, size_t length) {
  if (!data || length < kMarkerLength + 1) return -1;
  for (size_t i = 0; i + kMarkerLength < length; ++i)
    if (std::memcmp(data + i, kHeaderMarker, kMarkerLength) == 0) return static_cast<long>(i);
  return -1;
}

// Works on a copy, so the caller's bytes, often the probe buffer, stay enciphered for later reads.
int32_t DecipherRecordedSize(const char *field, const char *password) {
  if (!password || !*password) return 0;
  char copy[4];
  std::memcpy(copy, field, 4);
  HeaderCipher(copy, 4, password);
  return static_cast<int32_t>(common::ReadLittleEndian32(copy));
}

std::string DecipherName(const char *field, size_t length, const char *password) {
  if (!password || !*password || length == 0) return std::string();
  std::string name(field, length);
  HeaderCipher(&name[0], static_cast<int32_t>(length), password);
  // Rebuilding from c_str() stops at the first zero byte: a deciphered "ab\0c" gives "ab".
  return std::string(name.c_str());
}

// Bytes are appended in layout order: marker (13) and size (4) make 17, the four single-byte
// fields make 21, filler pads to kFixedHeaderLength, and the name starts at kNameOffset.
ByteString BuildHeader(int32_t payloadLength, uint8_t compression, const char *fileName, const char *password) {
  if (payloadLength < 1 || !fileName || !*fileName || !password || !*password) return nullptr;

  OwnedString header(os::NewByteString(kHeaderMarker, kMarkerLength));
  if (!header) return nullptr;

  // The size field only reserves its four bytes here; PatchRecordedSize
  // writes the real value once the image exists.
  OwnedString size(Mkl(payloadLength));
  // A size that does not come out as four bytes ends the build with null rather than shifting
  // every later field.
  if (size.size() != 4) return nullptr;
  HeaderCipher(size.get(), 4, password);
  header.reset(AddBinaryString(header.ref(), size.get(), 4));
  if (!header) return nullptr;

  std::string name(fileName);
  size_t cut = name.find_last_of("\\/");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  // A path ending in a separator, ".", or ".." leaves an empty name; the header is still built,
  // with name length 0 and no name bytes.
  if (name == "." || name == "..") name.clear();
  const std::string stored = StoredName(name);
  // Only a name that StoredName left unchanged is trimmed at character boundaries; any other is
  // cut at exactly kMaxNameLength bytes.
  const bool storedAsUtf8 = stored == name;
  name = stored;
  if (name.size() > kMaxNameLength) {
    // A UTF-8 name is cut between characters, so it still reads as UTF-8.
    size_t cut = kMaxNameLength;
    while (storedAsUtf8 && cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  const uint8_t nameLength = static_cast<uint8_t>(name.size());
  if (nameLength > 0) HeaderCipher(&name[0], nameLength, password);

  const char fields[4] = {static_cast<char>(kHeaderVersion), static_cast<char>(compression),
                          static_cast<char>(kFormatAttachment), static_cast<char>(nameLength)};
  header.reset(AddBinaryString(header.ref(), fields, 4));
  if (!header) return nullptr;

  // After 21 bytes this is 25 - 21 = 4 bytes of filler.
  const int32_t fillerLength = static_cast<int32_t>(kFixedHeaderLength) - static_cast<int32_t>(header.size());
  OwnedString filler(RandomStr(fillerLength, 5));
  if (!filler) return nullptr;
  header.reset(AddBinaryString(header.ref(), filler.get(), fillerLength));
  if (!header) return nullptr;

  if (nameLength > 0) {
    header.reset(AddBinaryString(header.ref(), name.data(), nameLength));
    if (!header) return nullptr;
  }
  ByteString result = header.get();
  *header.ref() = nullptr;
  return result;
}

// header must point at the marker with at least 17 bytes behind it; the value written is
// enciphered like the one BuildHeader reserved.
void SetRecordedSize(char *header, int32_t imageLength, const char *password) {
  OwnedString size(Mkl(imageLength));
  if (size.size() != 4) return;
  HeaderCipher(size.get(), 4, password);
  std::memcpy(header + kRecordedSizeOffset, size.get(), 4);
}

void PatchRecordedSize(char *image, int32_t imageLength, const char *password) {
  if (!image || imageLength < 1) return;
  long at = FindHeaderMarker(image, static_cast<size_t>(imageLength));
  // A missing marker, or one without a full fixed header inside the image, leaves the image
  // untouched without any report.
  if (at < 0 || static_cast<size_t>(at) + kFixedHeaderLength > static_cast<size_t>(imageLength)) return;
  SetRecordedSize(image + at, imageLength, password);
}

ErrorCode ReadProbe(std::FILE *file, bool announce, ProbeBytes *probe) {
  // The extra byte holds the terminating zero, so text searches over the probe stop at its end.
  probe->bytes.reset(new (std::nothrow) char[kProbeSize + 1]);
  if (!probe->bytes) return kOutOfMemory;
  if (announce) Print("\xFE Analysing file ...\n");
  probe->got = std::fread(probe->bytes.get(), 1, kProbeSize, file);
  // End of file and a read error both give kNothingDone.
  if (probe->got == 0) return kNothingDone;
  probe->bytes[probe->got] = '\0';
  return kOk;
}

bool LooksLikeBitmap(const char *bytes, size_t length) {
  return length >= 2 && (bytes[0] == 'B' || bytes[0] == 'b') && (bytes[1] == 'M' || bytes[1] == 'm');
}

ErrorCode WriteFileBytes(const std::string &path, const std::string &name, const char *bytes, size_t count,
                         ProblemDetail *detail) {
  if (path.empty() || !bytes) return kWriteFailed;
  Sink sink(path, name, detail);
  ErrorCode code = sink.Open();
  // Each step runs only if the one before returned kOk; a count of 0 still opens and commits an
  // empty file.
  if (code == kOk) code = sink.Write(bytes, count);
  if (code == kOk) code = sink.Commit();
  return code;
}

int32_t InputFileLength(const char *path) {
  if (os::IsDirectory(path)) return 0;
  const long long size = os::FileSize(path);
  // A size the platform cannot report counts as no file.
  if (size < 0) return 0;
  return size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

std::string GroupDigits(long long n) {
  // Negating in unsigned arithmetic keeps LLONG_MIN from overflowing.
  unsigned long long magnitude = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 1234567 (seven digits), commas go before index 1 and index 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return n < 0 ? "-" + grouped : grouped;
}

std::string BaseName(const std::string &path) {
  // A path ending in a separator or drive colon names no file and gives an empty string.
  if (path.empty() || path.back() == '\\' || path.back() == ':' || path.back() == '/') return std::string();
  size_t cut = path.find_last_of("\\:/");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  size_t dot = name.find_last_of('.');
  // Only the last extension goes: "d/a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace pixveil
