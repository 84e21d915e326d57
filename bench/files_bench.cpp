// files_bench -- ListFiles over directories of 10^4 and 10^5 files, against
// a plain reference that walks the same directory with std::filesystem and
// keeps every file name. Each size is listed several times; the best round of
// each is reported as files per second, with the two ratios. The listing
// must name every file exactly once.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "quendle.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRounds = 3;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <typename Work>
double Best(Work work) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  return best;
}

void MakeFiles(const fs::path &dir, uint32_t count) {
  fs::create_directories(dir);
  for (uint32_t i = 0; i < count; ++i) std::ofstream(dir / ("file" + std::to_string(i) + ".dat")) << 'x';
}

uint32_t ListedCount(const fs::path &dir) {
  QVariant result;
  ListFiles(&result, dir.string().c_str(), nullptr, 0, 0);
  uint32_t count = 0;
  if (result.vt == (QVT_ARRAY | QVT_BSTR)) count = result.data.parray->rgsabound[0].cElements;
  platform::ClearVariant(&result);
  return count;
}

uint32_t ReferenceCount(const fs::path &dir) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir))
    if (!entry.is_directory()) names.push_back(entry.path().filename().string());
  return static_cast<uint32_t>(names.size());
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / "quendle-files-bench";
  fs::remove_all(root);
  std::printf("%10s %16s %16s %10s %10s\n", "files", "ListFiles f/s", "reference f/s", "lib/ref", "ref/lib");
  int failures = 0;
  for (uint32_t count : {10000u, 100000u}) {
    const fs::path dir = root / std::to_string(count);
    MakeFiles(dir, count);
    uint32_t listed = 0, referenced = 0;
    double library = Best([&] { listed = ListedCount(dir); });
    double reference = Best([&] { referenced = ReferenceCount(dir); });
    if (listed != count || referenced != count) {
      std::printf("count mismatch: %u listed, %u by the reference, %u made\n", listed, referenced, count);
      ++failures;
    }
    std::printf("%10u %16.0f %16.0f %10.2f %10.2f\n", count, count / library, count / reference,
                (count / library) / (count / reference), (count / reference) / (count / library));
  }
  fs::remove_all(root);
  return failures ? 1 : 0;
}
