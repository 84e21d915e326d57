// name_pattern.cpp (Linux) -- Windows' wildcard rule for directory searches.
//
// Windows rewrites a search pattern into the file system's own wildcards
// before matching, keeping the old DOS meanings:
//   "?"                        any one character, but at a "." or at the end
//                              of the name it matches nothing (so "a??" finds "a");
//   "*." ending the pattern    any characters up to and including the name's
//                              last ".", nothing after it (so "*." finds the
//                              names without a dot);
//   "." before "*" or "?"      a "." or, at the end of the name, nothing (so
//                              "*.*" finds every name, dotted or not);
//   "*"                        any run of characters;
//   anything else              itself, regardless of letter case.
#include "common/platform/linux/name_pattern.h"

#include <cstring>

namespace common {
namespace {

using Token = NamePattern::Token;
using PatternToken = NamePattern::PatternToken;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::vector<PatternToken> Tokenise(const std::string &pattern) {
  std::vector<PatternToken> tokens;
  if (pattern == "*" || pattern == "*.*") return {{Token::kAnyRun, 0}};
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    bool last = i + 1 == pattern.size();
    char next = last ? '\0' : pattern[i + 1];
    if (c == '?') {
      tokens.push_back({Token::kAnyOne, 0});
    } else if (c == '*') {
      tokens.push_back({Token::kAnyRun, 0});
    } else if (c == '.' && last && i > 0 && pattern[i - 1] == '*') {
      tokens.back().kind = Token::kRunToLastDot;
    } else if (c == '.' && (next == '*' || next == '?')) {
      tokens.push_back({Token::kDotOrEnd, 0});
    } else {
      tokens.push_back({Token::kLiteral, Upper(c)});
    }
  }
  return tokens;
}

class Matcher {
 public:
  Matcher(const std::vector<PatternToken> &tokens, const char *name)
      : tokens_(tokens), name_(name), length_(std::strlen(name)) {
    const char *dot = std::strrchr(name, '.');
    lastDot_ = dot ? static_cast<size_t>(dot - name) : length_;
    // Short patterns and names, the usual ones, keep their answers on the stack.
    const size_t cells = (tokens.size() + 1) * (length_ + 1);
    if (cells <= sizeof nearby_) {
      std::memset(nearby_, kUnknown, cells);
      memo_ = nearby_;
    } else {
      far_.assign(cells, kUnknown);
      memo_ = far_.data();
    }
  }
  Matcher(const Matcher &) = delete;
  Matcher &operator=(const Matcher &) = delete;

  bool Matches() { return MatchFrom(0, 0); }

 private:
  static constexpr int8_t kUnknown = -1;

  // Whether tokens from t on match the name from position i on. Each pair is
  // decided once, so patterns with many stars stay cheap.
  bool MatchFrom(size_t t, size_t i) {
    int8_t &known = memo_[t * (length_ + 1) + i];
    if (known != kUnknown) return known != 0;
    bool result = Decide(t, i);
    known = result ? 1 : 0;
    return result;
  }

  bool Decide(size_t t, size_t i) {
    if (t == tokens_.size()) return i == length_;
    const PatternToken &token = tokens_[t];
    switch (token.kind) {
      case Token::kLiteral:
        return i < length_ && Upper(name_[i]) == token.literal && MatchFrom(t + 1, i + 1);
      case Token::kAnyOne:
        if (i == length_ || name_[i] == '.') {
          size_t after = t;
          while (after < tokens_.size() && tokens_[after].kind == Token::kAnyOne) ++after;
          return MatchFrom(after, i);
        }
        return MatchFrom(t + 1, i + 1);
      case Token::kAnyRun:
        for (size_t j = i; j <= length_; ++j)
          if (MatchFrom(t + 1, j)) return true;
        return false;
      case Token::kRunToLastDot: {
        size_t limit = (lastDot_ < length_ && lastDot_ >= i) ? lastDot_ + 1 : length_;
        for (size_t j = i; j <= limit; ++j)
          if (MatchFrom(t + 1, j)) return true;
        return false;
      }
      case Token::kDotOrEnd:
        if (i == length_) return MatchFrom(t + 1, i);
        return name_[i] == '.' && MatchFrom(t + 1, i + 1);
    }
    return false;
  }

  const std::vector<PatternToken> &tokens_;
  const char *name_;
  size_t length_;
  size_t lastDot_;
  int8_t nearby_[1024];
  std::vector<int8_t> far_;
  int8_t *memo_;
};

}  // namespace

NamePattern::NamePattern(const std::string &pattern) : tokens_(Tokenise(pattern)) {}

bool NamePattern::Matches(const char *name) const {
  // "*" and "*.*" take every name, with nothing to work out.
  if (tokens_.size() == 1 && tokens_[0].kind == Token::kAnyRun) return true;
  return Matcher(tokens_, name).Matches();
}

}  // namespace common
