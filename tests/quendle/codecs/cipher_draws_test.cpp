/*
 * Checks that filling a block of draws gives the same bytes as the reference LCG drawn one value
 * at a time, on every filling path this processor supports. It also checks that start-up picks the
 * widest supported path and that forcing an unsupported path is refused. Each path is forced
 * through a DrawPathScope, which puts the previous path back when it leaves scope. That way every
 * test ends on the path chosen at start-up.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cipher_reference.h"
#include "codecs/cipher_draws.h"

using namespace cipher_reference;

TEST(CipherDraws, EveryFillingPathMatchesTheLcgDrawnOneByOne) {
  std::vector<codecs::DrawPath> paths = SupportedDrawPaths();
  // The portable path comes first in enum order and must always be supported.
  ASSERT_EQ(paths.front(), codecs::DrawPath::kPortable);
  // The simple mode's one stream, the table mode's two, and a wider stride.
  const struct {
    uint32_t first, stride;
  } streams[] = {{0, 1}, {0, 2}, {1, 2}, {5, 3}};
  for (codecs::DrawPath path : paths) {
    DrawPathScope scope(path);
    ASSERT_TRUE(scope.forced()) << codecs::DrawPathName(path);
    ASSERT_EQ(codecs::CurrentDrawPath(), path);
    for (uint32_t seed : {1u, 0x12345678u, 0xFFFFFFFFu}) {
      for (const auto &s : streams) {
        std::vector<uint32_t> expected;  // every draw of the LCG's sequence from seed on
        ReferenceLcg lcg{seed};
        // The reference sequence must reach the third block's last draw, at first + stride * (3 *
        // kStreamDraws - 1). With kStreamDraws of 256 and stream {5, 3}, that index is 2306, and
        // the bound here is 2312.
        for (int n = 0; n < 3 * codecs::kStreamDraws * static_cast<int>(s.stride) + 8; ++n) {
          expected.push_back(lcg.Draw() & 0xFF);
        }
        codecs::DrawStream stream = codecs::StartDrawStream(seed, s.first, s.stride);
        uint8_t block[codecs::kStreamDraws];
        for (int fill = 0; fill < 3; ++fill) {  // consecutive blocks carry on where the last one stopped
          codecs::FillDraws(stream, block);
          for (int n = 0; n < codecs::kStreamDraws; ++n) {
            // A stream takes every stride-th draw starting at first. For example, stream {1, 2},
            // block 1, draw 0 reads index 1 + 2 * 256 = 513.
            const size_t draw = s.first + s.stride * static_cast<size_t>(fill * codecs::kStreamDraws + n);
            ASSERT_EQ(block[n], expected[draw]) << codecs::DrawPathName(path) << " seed " << seed << " stream "
                                                << s.first << "/" << s.stride << " block " << fill << " draw " << n;
          }
        }
      }
    }
  }
}

TEST(CipherDraws, TheWidestSupportedPathIsChosenAndUnsupportedOnesAreRefused) {
  EXPECT_EQ(codecs::WidestDrawPath(), SupportedDrawPaths().back());
  EXPECT_EQ(codecs::CurrentDrawPath(), codecs::WidestDrawPath());
  // kCount only ends the enum and names no path, so forcing it must fail.
  EXPECT_FALSE(codecs::ForceDrawPath(codecs::DrawPath::kCount));
  for (int p = 0; p < static_cast<int>(codecs::DrawPath::kCount); ++p) {
    auto path = static_cast<codecs::DrawPath>(p);
    if (codecs::DrawPathSupported(path)) continue;
    DrawPathScope scope(path);
    EXPECT_FALSE(scope.forced()) << codecs::DrawPathName(path);
    // A refused force leaves the start-up choice in effect.
    EXPECT_EQ(codecs::CurrentDrawPath(), codecs::WidestDrawPath());
  }
}
