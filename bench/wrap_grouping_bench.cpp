// Throughput of WordWrap on prose at 1 MiB and 64 MiB, beside a plain loop
// that copies the text inserting a line end every 72 characters, and of
// CommaStr / Comma on 10^4 and 10^6 numbers, beside snprintf("%.2f") of the
// same values. Figures are MB/s of input text (numbers: millions per second),
// the best of three runs.
//
// usage: bench_wrap_grouping_bench
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "platform/automation.h"
#include "quendle.h"

namespace {

using bench::BestSeconds;

std::string Prose(size_t n) {
  static const char *const kWords[] = {"the", "of", "and", "well-known", "committee", "through", "a",
                                       "programme", "assessment", "extraordinarily", "coffee", "in"};
  std::string text;
  text.reserve(n);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  while (text.size() < n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    text += kWords[state % 12];
    text += (state >> 32) % 9 == 0 ? "\t" : " ";
  }
  text.resize(n);
  return text;
}

// The reference: the same text with a CR LF pair every 72 characters.
size_t FixedBreaks(const std::string &text, std::vector<char> &out) {
  size_t at = 0;
  for (size_t i = 0; i < text.size(); i += 72) {
    size_t span = std::min<size_t>(72, text.size() - i);
    std::memcpy(out.data() + at, text.data() + i, span);
    at += span;
    out[at++] = '\r';
    out[at++] = '\n';
  }
  return at;
}

void WrapFigures(size_t bytes) {
  std::string text = Prose(bytes);
  size_t outputBytes = 0;
  double wrap = BestSeconds([&] {
    int32_t lines = 0;
    ByteString wrapped = WordWrap(text.c_str(), 72, &lines);
    outputBytes = wrapped ? std::strlen(wrapped) : 0;
    platform::FreeString(wrapped);
  });
  std::vector<char> out(bytes + bytes / 36 + 4);
  double plain = BestSeconds([&] { FixedBreaks(text, out); });
  double mbWrap = bytes / 1e6 / wrap, mbPlain = bytes / 1e6 / plain;
  std::printf("WordWrap %6.0f MiB: %8.1f MB/s   fixed breaks %8.1f MB/s   ratio %.2f (plain/ours) %.2f (ours/plain)  [%zu bytes out]\n",
              bytes / 1048576.0, mbWrap, mbPlain, mbPlain / mbWrap, mbWrap / mbPlain, outputBytes);
}

void GroupingFigures(size_t count) {
  std::vector<double> values(count);
  std::vector<std::string> texts(count);
  uint64_t state = 0x2545F4914F6CDD1Dull;
  for (size_t i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    values[i] = static_cast<double>(static_cast<int64_t>(state % 2000000000000ull) - 1000000000000) / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", values[i]);
    texts[i] = text;
  }
  double commaStr = BestSeconds([&] {
    for (const std::string &t : texts) platform::FreeString(CommaStr(t.c_str(), 2));
  });
  double comma = BestSeconds([&] {
    for (double v : values) platform::FreeString(Comma(v, 2));
  });
  double plain = BestSeconds([&] {
    char text[64];
    for (double v : values) {
      std::snprintf(text, sizeof text, "%.2f", v);
      platform::FreeString(platform::AllocByteString(text, static_cast<uint32_t>(std::strlen(text))));
    }
  });
  auto rate = [count](double s) { return count / 1e6 / s; };
  std::printf("%8zu numbers: CommaStr %6.2f M/s  Comma %6.2f M/s  snprintf %6.2f M/s  ratios %.2f/%.2f (snprintf/CommaStr, CommaStr/snprintf)\n",
              count, rate(commaStr), rate(comma), rate(plain), rate(plain) / rate(commaStr),
              rate(commaStr) / rate(plain));
}

}  // namespace

int main() {
  WrapFigures(size_t{1} << 20);
  WrapFigures(size_t{64} << 20);
  GroupingFigures(10000);
  GroupingFigures(1000000);
  return 0;
}
