// process.cpp (Linux) -- the command line rebuilt from /proc/self/cmdline.
#include "platform/process.h"

#include <cstdio>
#include <cstring>

#include "platform/linux/commandline.h"

namespace platform {
namespace {

void AppendQuoted(const char *arg, size_t length, std::string *line) {
  bool quote = length == 0 || std::memchr(arg, ' ', length) || std::memchr(arg, '\t', length);
  if (quote) line->push_back('"');
  size_t backslashes = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = arg[i];
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote escape; elsewhere they are literal.
    line->append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line->push_back(c);
  }
  // Trailing backslashes are doubled only when a closing quote follows them.
  line->append(quote ? backslashes * 2 : backslashes, '\\');
  if (quote) line->push_back('"');
}

}  // namespace

// Splits the block at each zero byte. The loop stops at length, so the final zero of
// /proc/self/cmdline adds no empty argument.
std::string JoinWindowsArguments(const char *block, size_t length) {
  std::string line;
  size_t start = 0;
  while (start < length) {
    const void *end = std::memchr(block + start, '\0', length - start);
    // With no zero byte left, the rest of the block is the last argument.
    size_t argLength = end ? static_cast<size_t>(static_cast<const char *>(end) - block) - start : length - start;
    if (start != 0) line.push_back(' ');
    AppendQuoted(block + start, argLength, &line);
    start += argLength + 1;
  }
  return line;
}

std::string ProcessCommandLine() {
  FILE *in = std::fopen("/proc/self/cmdline", "rb");
  if (!in) return "";
  std::string block;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) block.append(chunk, got);
  std::fclose(in);
  return JoinWindowsArguments(block.data(), block.size());
}

}  // namespace platform
