// expr_test_support.h -- the generated tables and what the expression tests
// share: texts in heap blocks of their exact size, and value comparison that
// tells the sign of zero and treats NaN as equal to NaN.
#ifndef TESTS_QUENDLE_EXPR_TEST_SUPPORT_H
#define TESTS_QUENDLE_EXPR_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace expr_testing {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A text case: the bytes (zero bytes included, with their real length), the
// value and the error code the model gives.
struct TextCase {
  const char *group;
  const char *text;
  size_t length;
  double value;
  int16_t error;
};

// A long text built as head + unit * count + tail.
struct BuiltCase {
  const char *what;
  const char *head;
  const char *unit;
  int count;
  const char *tail;
  double value;
  int16_t error;
  std::string Text() const {
    std::string text = head;
    for (int i = 0; i < count; ++i) text += unit;
    return text + tail;
  }
};

struct BracketCase {
  const char *group;
  const char *text;
  double value;
  int16_t error;
  const char *finalText;  // null when the error leaves the text to the caller
};

struct TenDecimalsCase {
  double value;
  const char *text;
};

struct ReadDecimalCase {
  const char *text;
  double value;
};

// The text in a heap block of exactly its own size plus the terminator, so a
// read past the end trips AddressSanitizer.
struct ExactText {
  std::vector<char> bytes;
  explicit ExactText(const std::string &text) : bytes(text.begin(), text.end()) { bytes.push_back('\0'); }
  const char *get() const { return bytes.data(); }
};

// Printable form of a text for failure messages.
inline std::string Shown(const std::string &text) {
  std::string shown;
  for (unsigned char c : text.substr(0, 120)) {
    if (c >= 32 && c < 127) {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  return text.size() > 120 ? shown + "... (" + std::to_string(text.size()) + " bytes)" : shown;
}

// Exact equality of doubles, telling -0 from 0 and NaN equal to NaN.
inline ::testing::AssertionResult SameValue(double expected, double actual) {
  bool same = std::isnan(expected) ? std::isnan(actual)
                                   : expected == actual && std::signbit(expected) == std::signbit(actual);
  if (same) return ::testing::AssertionSuccess();
  char message[96];
  std::snprintf(message, sizeof message, "expected %a (%.17g), got %a (%.17g)", expected, expected, actual, actual);
  return ::testing::AssertionFailure() << message;
}

}  // namespace expr_testing

#endif
