/*
 * Tests FormatDateFields, which writes a DateFields record as text by format letters into a buffer
 * of kDateTextCap plus one bytes, together with OrdinalSuffix and SerialToDateFields. Format wraps
 * each call and checks that the returned length stays within the cap and equals the length of the
 * zero-terminated text. DateFields is filled in the order second, minute, hour, day, month, year,
 * weekday, day of year, daylight. Month counts from 0 and year from 1900, so February 2012 reads
 * back as month 1 and year 112.
 */
#include "dates/date_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using dates::DateFields;
using dates::FormatDateFields;
using dates::kDateTextCap;

std::string Format(const char *format, const DateFields &fields) {
  char text[kDateTextCap + 1];
  size_t length = FormatDateFields(format, fields, text);
  EXPECT_LE(length, kDateTextCap);
  EXPECT_EQ(std::strlen(text), length);
  return std::string(text, length);
}

// Every letter of the language and the three composites.
constexpr const char *kEveryLetter = "d|D|j|l|N|S|w|z|W|F|m|M|n|t|L|Y|y|o|a|A|B|g|G|h|H|i|s|e|T|I|O|P|Z|U|r";

TEST(FormatDateFields, FieldsOutOfRangeUseTheFallbacks) {
  // second 61, minute -1, hour 24, day 0, month 12, year 0, weekday 7, day of year -1.
  const DateFields fields{61, -1, 24, 0, 12, -1900, 7, -1, 0};
  // Out-of-range fields do not fail the call. Names become Err, Error or ERR, month 12 prints as
  // 13, year -1900 prints as 0000, and hour 24 reads 12 on the 12-hour clock.
  EXPECT_EQ(Format("d|D|j|l|N|S|w|z|F|m|M|n|t|L|Y|y|a|A|g|G|h|H|i|s", fields),
            "00|Err|0|Error|7|th|7|-1|Error|13|ERR|13|t|1|0000|00|pm|PM|12|24|12|24|-01|61");
  const DateFields negativeMonth{0, 0, 0, 1, -1, 100, -1, 0, 0};
  EXPECT_EQ(Format("D l F M n t", negativeMonth), "Err Error Error ERR 0 t");
}

TEST(FormatDateFields, ExtremeFieldsStayWithinTheCap) {
  const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 59, 60, 365, 366, INT32_MAX - 1, INT32_MAX};
  std::string everyLetterTwice = std::string(kEveryLetter) + kEveryLetter;
  std::string nearCap = std::string(1000, 'U') + "rW";
  for (int field = 0; field < 9; ++field) {
    for (int32_t value : extremes) {
      DateFields fields{30, 30, 12, 15, 6, 111, 3, 180, 0};
      // The slots list all nine fields in an order of their own. Each run sets one field to an
      // extreme while the others keep ordinary values.
      int32_t *slots[9] = {&fields.second, &fields.month, &fields.hour,    &fields.day,     &fields.minute,
                           &fields.year,   &fields.weekday, &fields.yearDay, &fields.daylight};
      *slots[field] = value;
      EXPECT_FALSE(Format(everyLetterTwice.c_str(), fields).empty());
      EXPECT_EQ(Format(nearCap.c_str(), fields).size() <= kDateTextCap, true);
    }
  }
  DateFields all{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  // Year adds 1900 without wrapping: INT32_MIN + 1900 = -2147481748. Below, INT32_MAX + 1900 =
  // 2147485547, and month INT32_MAX + 1 = 2147483648.
  EXPECT_EQ(Format("Y", all), "-2147481748");
  DateFields top{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  EXPECT_EQ(Format("Y|d|m", top), "2147485547|2147483647|2147483648");
}

TEST(FormatDateFields, NullAndOverlongFormatsGiveNothing) {
  const DateFields fields{0, 0, 12, 1, 0, 111, 6, 0, 0};
  char text[kDateTextCap + 1];
  EXPECT_EQ(FormatDateFields(nullptr, fields, text), 0u);
  EXPECT_EQ(FormatDateFields("", fields, text), 0u);
  // A format one past the cap in a block of its own size: only the cap is read.
  std::vector<char> overlong(kDateTextCap + 2, 'x');
  overlong.back() = '\0';
  // A format of kDateTextCap + 1 x characters is refused with 0 rather than cut.
  EXPECT_EQ(FormatDateFields(overlong.data(), fields, text), 0u);
}

// The teens take th whatever their last digit, also within a hundred (111 to 113), while 101 and
// 121 take st. Zero and negatives take th.
TEST(FormatDateFields, OrdinalSuffixesFollowEnglish) {
  struct Case {
    int64_t day;
    const char *suffix;
  };
  const Case cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},  {10, "th"}, {11, "th"}, {12, "th"},
                        {13, "th"},  {20, "th"},  {21, "st"},  {22, "nd"}, {23, "rd"}, {31, "st"}, {0, "th"},
                        {-1, "th"},  {101, "st"}, {111, "th"}, {112, "th"}, {113, "th"}, {121, "st"}};
  for (const Case &c : cases) EXPECT_STREQ(dates::OrdinalSuffix(c.day), c.suffix) << c.day;
}

TEST(SerialToDateFields, SplitsTheDayAndDerivesWeekdayAndYearDay) {
  DateFields fields{};
  // The day part gives the date and .75 gives 18:00. Weekday counts from Sunday as 0, and yearDay
  // counts from 0, so 31 January days plus 28 February days make 59.
  ASSERT_TRUE(dates::SerialToDateFields(40968.75, &fields));  // 2012-02-29 18:00, a Wednesday
  EXPECT_EQ(fields.year, 112);
  EXPECT_EQ(fields.month, 1);
  EXPECT_EQ(fields.day, 29);
  EXPECT_EQ(fields.hour, 18);
  EXPECT_EQ(fields.weekday, 3);
  EXPECT_EQ(fields.yearDay, 59);
  ASSERT_TRUE(dates::SerialToDateFields(40908.99999, &fields));  // rounds up into 2012-01-01
  EXPECT_EQ(fields.year, 112);
  EXPECT_EQ(fields.yearDay, 0);
  EXPECT_EQ(fields.hour, 0);
  // A serial below 25569 is refused with false.
  EXPECT_FALSE(dates::SerialToDateFields(25568.99, &fields));
}

}  // namespace
