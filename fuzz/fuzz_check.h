// fuzz_check.h -- what the fuzz targets share: a check that stops the run
// with a message (libFuzzer then saves the input as a crasher), and
// ByteString helpers.
#ifndef QUENDLE_FUZZ_CHECK_H
#define QUENDLE_FUZZ_CHECK_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frame/bytestring.h"
#include "platform/automation.h"
#include "quendle.h"

#define FUZZ_REQUIRE(condition)                                                          \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace fuzz {

inline bool SameBytes(const char *handle, const void *bytes, size_t length) {
  if (frame::ByteStringLength(handle) != length) return false;
  return length == 0 || std::memcmp(handle, bytes, length) == 0;
}

// The input up to its first zero byte, terminated, in a block of exactly
// that size: a read past the terminator is an AddressSanitizer report.
class InputText {
 public:
  InputText(const uint8_t *data, size_t size)
      : length_(strnlen(reinterpret_cast<const char *>(data), size)), bytes_(new char[length_ + 1]) {
    std::memcpy(bytes_.get(), data, length_);
    bytes_[length_] = '\0';
  }
  const char *get() const { return bytes_.get(); }
  size_t length() const { return length_; }

 private:
  size_t length_;
  std::unique_ptr<char[]> bytes_;
};

// The input cut at its first zero byte (without one, in the middle) into two
// zero-terminated texts, each in a heap block of exactly its size, so that
// AddressSanitizer catches a reader running past either end.
struct TwoTexts {
  char *first;
  char *second;
  TwoTexts(const uint8_t *data, size_t size) {
    const void *zero = std::memchr(data, '\0', size);
    size_t cut = zero ? static_cast<size_t>(static_cast<const uint8_t *>(zero) - data) : size / 2;
    size_t restStart = zero ? cut + 1 : cut;
    first = Copy(data, cut);
    second = Copy(data + restStart, size - restStart);
  }
  ~TwoTexts() {
    delete[] first;
    delete[] second;
  }
  TwoTexts(const TwoTexts &) = delete;
  TwoTexts &operator=(const TwoTexts &) = delete;

 private:
  static char *Copy(const uint8_t *bytes, size_t length) {
    char *text = new char[length + 1];
    if (length) std::memcpy(text, bytes, length);
    text[length] = '\0';
    return text;
  }
};

}  // namespace fuzz

#endif
