/*
 * Tests the IPv4 helpers against generated tables. IPToLong reads dotted text as a value returned
 * in a double, and LongToIP writes a double back as dotted text. MatchCIDR tests an address
 * against a network with a prefix length, and IPMatch compares a pattern with an address part by
 * part. In the explicit checks a match gives 255 and no match 0, and null inputs are covered
 * alongside the tables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

struct ToLongCase {
  const char *text;
  uint32_t value;
};

struct ToIpCase {
  double value;
  const char *text;
};

struct CidrCase {
  const char *address;
  const char *network;
  int32_t match;
};

struct IpMatchCase {
  const char *pattern;
  const char *address;
  int32_t match;
};

#include "ipv4_cases.inc"

TEST(IPToLong, ReadsDottedTextAsTheAddressValue) {
  for (const ToLongCase &c : kToLongCases) EXPECT_EQ(IPToLong(c.text), static_cast<double>(c.value)) << c.text;
  EXPECT_EQ(IPToLong(nullptr), 0.0);
}

// The whole text is read, not a window of it: a part cut off or too long
// makes the text no address instead of another address.
TEST(IPToLong, ATextWhosePartsDoNotAllFitIsNoAddress) {
  std::string heap = "192.168.100.1000";
  char *text = new char[heap.size() + 1];
  std::memcpy(text, heap.c_str(), heap.size() + 1);
  // The last part, 1000, does not fit in a byte, so the whole text reads as 0 rather than as a
  // shorter address.
  EXPECT_EQ(IPToLong(text), 0.0);
  delete[] text;
  // A trailing space is accepted: 192×16777216 + 168×65536 + 100×256 + 100 = 3232261220.
  EXPECT_EQ(IPToLong("192.168.100.100 "), 3232261220.0);
}

TEST(LongToIP, WritesTheLow32BitsOfTheTruncatedValue) {
  for (const ToIpCase &c : kToIpCases) EXPECT_EQ(Take(LongToIP(c.value)), c.text) << c.value;
}

TEST(LongToIP, ValuesWithoutLowBitsGiveZero) {
  EXPECT_EQ(Take(LongToIP(std::numeric_limits<double>::quiet_NaN())), "0.0.0.0");
  EXPECT_EQ(Take(LongToIP(std::numeric_limits<double>::infinity())), "0.0.0.0");
  EXPECT_EQ(Take(LongToIP(-std::numeric_limits<double>::infinity())), "0.0.0.0");
}

TEST(MatchCIDR, MatchesAddressesAgainstNetworks) {
  for (const CidrCase &c : kCidrCases)
    EXPECT_EQ(MatchCIDR(c.address, c.network), c.match) << c.address << " in " << c.network;
  EXPECT_EQ(MatchCIDR("1.2.3.4", nullptr), 0);
  EXPECT_EQ(MatchCIDR(nullptr, "0.0.0.0/1"), 255) << "a null address passes the check and reads as 0";
}

TEST(IPMatch, MatchesPatternsPartByPart) {
  for (const IpMatchCase &c : kIpMatchCases)
    EXPECT_EQ(IPMatch(c.pattern, c.address), c.match) << c.pattern << " ~ " << c.address;
  // A null pattern or a null address gives 0.
  EXPECT_EQ(IPMatch(nullptr, "1.2.3.4"), 0);
  EXPECT_EQ(IPMatch("*", nullptr), 0);
}

// The splitter reads only the first 1024 bytes: parts beyond them are not there.
TEST(IPMatch, ReadsTheFirst1024BytesOfEachText) {
  std::string padded = std::string(1017, '.') + "1.2.3.4";  // "4" is byte 1024
  EXPECT_EQ(IPMatch("1.2.3.4", padded.c_str()), 255);
  // The appended 5 lands at byte 1025, beyond the read, so the address still reads as 1.2.3.4. A
  // three-part pattern matches it, and the pattern ending in 45 does not.
  EXPECT_EQ(IPMatch("1.2.3", (padded + "5").c_str()), 255) << "the fourth part is cut to '4'";
  EXPECT_EQ(IPMatch("1.2.3.45", (padded + "5").c_str()), 0);
  EXPECT_EQ(IPMatch("1.2.3.4", (padded + ".9").c_str()), 255) << "no fifth part";
}

}  // namespace
