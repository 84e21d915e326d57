// Evaluation rate of Expr and Expression on a typical 40-character text and
// on 64 KiB texts, beside a plain reference over the same bytes (one pass that
// reads every number with strtod, the least any evaluator has to do). Figures
// are expressions per second and MB/s (10^6 bytes per second), the best of
// several runs, with the ratio reference / export.
//
// usage: bench_expr_bench
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quendle.h"

namespace {

constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

// head, then whole copies of unit while they fit, then spaces and the tail
// up to exactly length bytes.
std::string Filled(const std::string &head, const std::string &unit, const std::string &tail, size_t length) {
  std::string text = head;
  while (text.size() + unit.size() + tail.size() <= length) text += unit;
  text.append(length - text.size() - tail.size(), ' ');
  return text + tail;
}

// The plain reference: every number of the text read with strtod.
double ReadNumbers(const char *text, int16_t *error) {
  double sum = 0.0;
  *error = 0;
  for (const char *p = text; *p;) {
    if ((*p >= '0' && *p <= '9') || *p == '.') {
      char *end = nullptr;
      sum += std::strtod(p, &end);
      p = end > p ? end : p + 1;
    } else {
      ++p;
    }
  }
  return sum;
}

// Best evaluations per second of one function over one text.
double Rate(double (*evaluate)(const char *, int16_t *), const std::string &text, int16_t *error, double *value) {
  double best = 0.0;
  for (int run = 0; run < kRuns; ++run) {
    long count = 0;
    auto start = Clock::now();
    double elapsed = 0.0;
    do {
      for (int i = 0; i < 16; ++i) *value = evaluate(text.c_str(), error);
      count += 16;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < 0.3);
    if (count / elapsed > best) best = count / elapsed;
  }
  return best;
}

double ExprCall(const char *text, int16_t *error) { return Expr(text, error); }
double ExpressionCall(const char *text, int16_t *error) { return Expression(text, error); }

void Report(const char *what, double (*evaluate)(const char *, int16_t *), const std::string &text) {
  int16_t error = 0, referenceError = 0;
  double value = 0.0, referenceValue = 0.0;
  double rate = Rate(evaluate, text, &error, &value);
  double reference = Rate(ReadNumbers, text, &referenceError, &referenceValue);
  double megabytes = static_cast<double>(text.size()) / 1e6;
  std::printf("%-44s %7zu bytes  %12.0f expr/s %9.1f MB/s   strtod pass %9.1f MB/s   ratio %6.2f   (value %g, error %d)\n",
              what, text.size(), rate, rate * megabytes, reference * megabytes, reference / rate, value, error);
}

}  // namespace

int main() {
  const std::string exprTypical = "12.5*4+7-3/2 gt 10 and 255 shl 2 xor 9.5";
  const std::string expressionTypical = "(&hff and not 3) * 2 + &b101 / (4 - 1.5)";
  // Beyond 256 characters no digit may stand, so a long text for Expr is its
  // numbers and then operators and prefix toggles to the end.
  const std::string exprLong = Filled("1.5*4+2.25 xor 7", " not ~ ", "", 65536);
  // Groups, literals and words all the way: every rewrite and every group runs
  // over the whole text (the final text is refused with 5, its digits lie
  // past 256 characters).
  const std::string expressionLong = Filled("", "((&hff AND not 3)*(2+&b101)) + (&rxiv mod 4) - ", "0", 65536);
  Report("Expr, typical 40-character text", ExprCall, exprTypical);
  Report("Expr, 64 KiB text", ExprCall, exprLong);
  Report("Expression, typical 40-character text", ExpressionCall, expressionTypical);
  Report("Expression, 64 KiB text", ExpressionCall, expressionLong);
  return 0;
}
