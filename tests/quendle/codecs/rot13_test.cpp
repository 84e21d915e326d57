/*
 * Checks Rot13 on C strings: it turns ASCII letters 13 places in place, leaves every other byte as
 * it is (the bytes beside the letter ranges and bytes above 127 among them), and a second call
 * gives the text back.
 */
#include <gtest/gtest.h>

#include <string>

#include "quendle.h"

namespace {

TEST(Rot13, RotatesLettersInPlaceAndReturnsTheSamePointer) {
  char text[] = "Hello, World! @[`{ \xC1\xE1 Zz Mm Nn";
  char *result = Rot13(text);
  EXPECT_EQ(result, text);
  EXPECT_STREQ(text, "Uryyb, Jbeyq! @[`{ \xC1\xE1 Mm Zz Aa");
  Rot13(text);
  EXPECT_STREQ(text, "Hello, World! @[`{ \xC1\xE1 Zz Mm Nn");
}

TEST(Rot13, StopsAtTheFirstZeroByteAndPassesNullThrough) {
  char text[] = {'a', 'b', '\0', 'c', '\0'};
  Rot13(text);
  EXPECT_EQ(std::string(text, 5), std::string("no\0c\0", 5));
  EXPECT_EQ(Rot13(nullptr), nullptr);
}

}  // namespace
