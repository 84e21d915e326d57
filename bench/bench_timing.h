// bench_timing.h -- what the benchmark programs share: the best wall-clock
// time of a few runs of the same work.
#ifndef QUENDLE_BENCH_TIMING_H
#define QUENDLE_BENCH_TIMING_H

#include <chrono>
#include <functional>

namespace bench {

constexpr int kRuns = 3;

// The shortest of kRuns runs of work, in seconds.
inline double BestSeconds(const std::function<void()> &work) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace bench

#endif
