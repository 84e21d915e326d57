// reader_cases.h -- the record types of the generated reader cases, and the
// cases (see gen_reader_cases.py).
#ifndef TESTS_QUENDLE_DOCUMENTS_READER_CASES_H
#define TESTS_QUENDLE_DOCUMENTS_READER_CASES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace documents_test {

struct PictureCase {
  const char *name;
  std::string file;
  uint32_t colours;
  std::string bits;  // the container bits a reading keeps; empty: not checked
};
struct MetafileCase {
  const char *name;
  std::string file;
  size_t dibOffset;
};
struct RangeCase {
  uint32_t width;
  uint32_t height;
  uint32_t least;
  uint32_t most;
};

#include "reader_cases.inc"

}  // namespace documents_test

#endif
