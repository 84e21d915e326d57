// split_replace_sort_bench -- StrSplit and Replace at 1 MiB and 64 MiB of
// text, and QSortStr at 10^4 and 10^6 elements, each beside a plain
// reference in the same run: a memchr/memmem loop for the text work and
// std::sort with wcscmp-style comparison for sorting. Prints MB/s (or
// elements per second), the library's ratio to the reference, and how the
// library's rate at the large size compares with the small one (a rate that
// holds means the work grows linearly, or as n log n for sorting).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "quendle.h"
#include "throughput.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double BestSeconds(int rounds, Work work) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// Words of 3 to 12 letters separated by ", ".
std::string MakeText(size_t bytes) {
  std::mt19937 rng(7);
  std::string text;
  text.reserve(bytes + 16);
  while (text.size() < bytes) {
    size_t n = 3 + rng() % 10;
    for (size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + rng() % 26));
    text += ", ";
  }
  text.resize(bytes);
  return text;
}

size_t ReferenceSplit(const std::string &text, const char *separator) {
  std::vector<std::string> pieces;
  size_t m = std::strlen(separator);
  const char *p = text.data(), *end = p + text.size();
  while (const char *at = bench::ReferenceSearch(p, static_cast<size_t>(end - p), separator, m)) {
    pieces.emplace_back(p, at);
    p = at + m;
  }
  pieces.emplace_back(p, end);
  return pieces.size();
}

size_t ReferenceReplace(const std::string &text, const char *sought, const char *replacement) {
  std::string out;
  size_t m = std::strlen(sought), r = std::strlen(replacement);
  const char *p = text.data(), *end = p + text.size();
  while (const char *at = bench::ReferenceSearch(p, static_cast<size_t>(end - p), sought, m)) {
    out.append(p, at);
    out.append(replacement, r);
    p = at + m;
  }
  out.append(p, end);
  return out.size();
}

void Report(const char *what, const char *unit, double amount, double library, double reference) {
  std::printf("%-28s %10.1f %s/s  reference %10.1f %s/s  library/reference %.2f\n", what, amount / library, unit,
              amount / reference, unit, reference / library);
}

void BenchText(size_t mib, double *splitRate, double *replaceRate) {
  std::string text = MakeText(mib << 20);
  double mb = static_cast<double>(text.size()) / 1e6;
  int rounds = mib > 8 ? 2 : 5;
  double library = BestSeconds(rounds, [&] {
    QVariant result;
    StrSplit(&result, text.c_str(), ", ", 0, 0);
    platform::ClearVariant(&result);
  });
  double reference = BestSeconds(rounds, [&] { ReferenceSplit(text, ", "); });
  std::string label = "StrSplit " + std::to_string(mib) + " MiB";
  Report(label.c_str(), "MB", mb, library, reference);
  *splitRate = mb / library;

  library = BestSeconds(rounds, [&] { platform::FreeString(Replace(text.c_str(), ", ", ";\t")); });
  reference = BestSeconds(rounds, [&] { ReferenceReplace(text, ", ", ";\t"); });
  label = "Replace " + std::to_string(mib) + " MiB";
  Report(label.c_str(), "MB", mb, library, reference);
  *replaceRate = mb / library;
}

int CompareWide(const QOleChar *a, const QOleChar *b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
}

double BenchSort(uint32_t count) {
  std::mt19937 rng(11);
  std::vector<QOleChar *> strings;
  for (uint32_t i = 0; i < count; ++i) {
    QOleChar units[12];
    size_t n = 1 + rng() % 11;
    for (size_t k = 0; k < n; ++k) units[k] = static_cast<QOleChar>('A' + rng() % 58);
    strings.push_back(platform::AllocWideString(units, static_cast<uint32_t>(n)));
  }
  QSafeArray *array = platform::ArrayCreateVector(QVT_BSTR, 0, count);
  auto **slots = static_cast<QOleChar **>(array->pvData);
  int rounds = count > 100000 ? 3 : 10;
  double library = 1e30, reference = 1e30;
  std::vector<QOleChar *> copy;
  for (int r = 0; r < rounds; ++r) {
    std::copy(strings.begin(), strings.end(), slots);
    auto start = Clock::now();
    QSortStr(&array, 0, 0, 1);
    library = std::min(library, std::chrono::duration<double>(Clock::now() - start).count());
    copy = strings;
    start = Clock::now();
    std::sort(copy.begin(), copy.end(), [](const QOleChar *a, const QOleChar *b) { return CompareWide(a, b) < 0; });
    reference = std::min(reference, std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::string label = "QSortStr " + std::to_string(count) + " elements";
  Report(label.c_str(), "Mel", count / 1e6, library, reference);
  // The array's slots are the same strings as the list; only the list frees them.
  std::fill(slots, slots + count, nullptr);
  platform::ArrayDestroy(array);
  for (QOleChar *s : strings) platform::FreeString(s);
  return count / library;
}

}  // namespace

int main() {
  double splitSmall, replaceSmall, splitLarge, replaceLarge;
  BenchText(1, &splitSmall, &replaceSmall);
  BenchText(64, &splitLarge, &replaceLarge);
  double sortSmall = BenchSort(10000);
  double sortLarge = BenchSort(1000000);
  std::printf("rate at the large size / rate at the small: StrSplit %.2f, Replace %.2f, QSortStr %.2f "
              "(n log n alone gives %.2f)\n",
              splitLarge / splitSmall, replaceLarge / replaceSmall, sortLarge / sortSmall,
              std::log2(1e4) / std::log2(1e6));
  return 0;
}
