/*
 * Tests GetRTF against a fake rich-edit stream that feeds each string in gChunks to the library's
 * sink and records in gTaken how many bytes the sink accepted of each. The fixture clears these
 * globals and installs the fake before each test, then removes it afterwards. The cases show that
 * at most the count plus one bytes are taken, and that no stream is asked for without a window or
 * a positive count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

std::vector<std::string> gChunks;  // what the fake control streams out
std::vector<uint32_t> gTaken;      // what the library took of each
int gStreams = 0;

bool FakeStream(intptr_t, platform::StreamChunkSink sink, void *context) {
  ++gStreams;
  for (const std::string &chunk : gChunks)
    gTaken.push_back(sink(context, chunk.data(), static_cast<uint32_t>(chunk.size())));
  return true;
}

class FakeRichEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    gChunks.clear();
    gTaken.clear();
    gStreams = 0;
    static const platform::DesktopInput fake = {nullptr, nullptr, FakeStream};
    platform::SetDesktopForTesting(&fake);
  }
  void TearDown() override { platform::SetDesktopForTesting(nullptr); }
};

TEST_F(FakeRichEdit, CollectsEveryChunkThatFits) {
  gChunks = {std::string("{\\rtf1", 6), std::string(100, 'x'), std::string("\0}", 2)};
  EXPECT_EQ(Take(GetRTF(0x10, 1000)), gChunks[0] + gChunks[1] + gChunks[2]);
  EXPECT_EQ(gTaken, (std::vector<uint32_t>{6, 100, 2}));
}

TEST_F(FakeRichEdit, TakesNoMoreThanTheCountPlusOne) {
  gChunks = {std::string(100, 'a'), std::string(100, 'b'), std::string(100, 'c')};
  // A count of 149 allows 150 bytes: all 100 'a', 50 'b', and 0 once full.
  EXPECT_EQ(Take(GetRTF(0x10, 149)), std::string(100, 'a') + std::string(50, 'b'));
  EXPECT_EQ(gTaken, (std::vector<uint32_t>{100, 50, 0}));
}

TEST_F(FakeRichEdit, AHugeCountCostsOnlyWhatArrives) {
  gChunks = {"{\\rtf1}"};
  EXPECT_EQ(Take(GetRTF(0x10, 0x7FFFFFFF)), "{\\rtf1}");
}

TEST_F(FakeRichEdit, NoWindowNoCountOrNoContentGivesNull) {
  EXPECT_EQ(GetRTF(0, 100), nullptr);
  EXPECT_EQ(GetRTF(0x10, 0), nullptr);
  EXPECT_EQ(GetRTF(0x10, -5), nullptr);
  // Invalid arguments return before any stream is started.
  EXPECT_EQ(gStreams, 0);
  EXPECT_EQ(GetRTF(0x10, 100), nullptr) << "a control with nothing to stream";
  EXPECT_EQ(gStreams, 1);
}

}  // namespace
