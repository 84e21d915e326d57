// documents_support.h -- what the document reader tests share: files from
// this folder, and bytes in a heap block of exactly their size, so that a
// read past the end trips AddressSanitizer.
#ifndef TESTS_QUENDLE_DOCUMENTS_DOCUMENTS_SUPPORT_H
#define TESTS_QUENDLE_DOCUMENTS_DOCUMENTS_SUPPORT_H

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "codecs/bitmap.h"
#include "documents/outcome.h"
#include "documents/picture_reading.h"

namespace documents_test {

// A file under tests/quendle/documents/.
inline std::string ReadTestFile(const std::string &name) {
  const char *source = std::getenv("QUENDLE_SOURCE_DIR");
  std::ifstream file(std::string(source ? source : ".") + "/tests/quendle/documents/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class ExactBytes {
 public:
  explicit ExactBytes(const std::string &bytes) : size_(bytes.size()), bytes_(new unsigned char[bytes.size()]) {
    if (size_) std::memcpy(bytes_.get(), bytes.data(), size_);
  }
  const unsigned char *data() const { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  size_t size_;
  std::unique_ptr<unsigned char[]> bytes_;
};

// A sound file broken one way, and what its reader must then say.
struct BrokenCase {
  const char *name;
  std::function<void(std::string &)> edit;
  documents::ReadStatus expected;
};

// The bits a reading kept (empty when it kept none).
inline std::string Bits(const documents::PictureReading &reading) {
  if (!reading.image) return std::string();
  return std::string(reading.image.get() + codecs::kBMPPixelOffset, reading.width / 8 * reading.height);
}

// A case's name as a test name: letters and digits, the rest as '_'.
inline std::string TestName(std::string name) {
  for (char &ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

inline void Put32(std::string &bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(value >> (8 * k));
}

inline void Put16(std::string &bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline uint32_t Get32(const std::string &bytes, size_t at) {
  uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

}  // namespace documents_test

#endif
