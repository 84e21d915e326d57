// exact_text.h -- a text in a heap block of exactly its own size (terminator
// included), so a reader that looks past the terminator trips the address
// sanitizer. (A vector would not do: its capacity may run past its size.)
#ifndef TESTS_SUPPORT_EXACT_TEXT_H
#define TESTS_SUPPORT_EXACT_TEXT_H

#include <cstring>
#include <memory>
#include <string>

namespace testing_support {

class ExactText {
 public:
  explicit ExactText(const std::string &text) : bytes_(new char[text.size() + 1]) {
    std::memcpy(bytes_.get(), text.c_str(), text.size() + 1);
  }
  const char *get() const { return bytes_.get(); }

 private:
  std::unique_ptr<char[]> bytes_;
};

}  // namespace testing_support

#endif
