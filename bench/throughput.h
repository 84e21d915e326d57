// throughput.h -- what the text benchmarks share: the best MB/s (10^6 bytes
// per second) of a few runs of one job, keeping its answer so the caller can
// hold it against the reference's, and the plain reference search.
#ifndef QUENDLE_BENCH_THROUGHPUT_H
#define QUENDLE_BENCH_THROUGHPUT_H

#include <cstddef>
#include <cstring>
#include <string_view>

#include "bench_timing.h"

namespace bench {

template <typename Job, typename Answer>
double BestMBps(size_t bytes, const Job &job, Answer *answer) {
  return static_cast<double>(bytes) / 1e6 / BestSeconds([&] { *answer = job(); });
}

// The plain reference search: memmem where the C library has it (glibc), the
// standard library's search elsewhere (the Windows runtimes have no memmem).
inline const char *ReferenceSearch(const char *hay, size_t hayLength, const char *needle, size_t needleLength) {
#ifdef __GLIBC__
  return static_cast<const char *>(memmem(hay, hayLength, needle, needleLength));
#else
  size_t at = std::string_view(hay, hayLength).find(std::string_view(needle, needleLength));
  return at == std::string_view::npos ? nullptr : hay + at;
#endif
}

}  // namespace bench

#endif
