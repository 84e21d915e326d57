// name_pattern.h (Linux) -- the rule by which a Windows directory search
// matches names against the wildcards of a pattern's last component,
// regardless of letter case. The library's directory search and the tool's
// both compile this one file, so a pattern finds the same names in each.
#ifndef COMMON_PLATFORM_LINUX_NAME_PATTERN_H
#define COMMON_PLATFORM_LINUX_NAME_PATTERN_H

#include <cstdint>
#include <string>
#include <vector>

namespace common {

class NamePattern {
 public:
  explicit NamePattern(const std::string &pattern);
  // Whether a directory entry's name (no directory part) matches.
  bool Matches(const char *name) const;

  enum class Token : uint8_t { kLiteral, kAnyOne, kAnyRun, kRunToLastDot, kDotOrEnd };
  struct PatternToken {
    Token kind;
    char literal;  // upper-cased, for kLiteral
  };

 private:
  std::vector<PatternToken> tokens_;
};

}  // namespace common

#endif
