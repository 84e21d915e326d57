/*
 * Checks that frame::FixedText, for every value and decimal count in fixed_text_cases.inc, writes
 * the exact binary value rounded with ties to even.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "frame/number_text.h"

namespace {

struct FixedCase {
  double value;
  int decimals;
  const char *text;
};

const FixedCase kFixedCases[] = {
#include "fixed_text_cases.inc"
};

TEST(FixedText, GivesTheExactValueRoundedTiesToEven) {
  for (const auto &c : kFixedCases)
    EXPECT_EQ(frame::FixedText(c.value, c.decimals), c.text) << std::hexfloat << c.value << " with " << c.decimals;
}

}  // namespace
