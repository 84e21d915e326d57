#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include "platform/linux/commandline.h"
#endif

namespace {

#ifndef _WIN32

struct CommandLineCase {
  std::string block;  // the arguments, each ended by a zero byte
  const char *line;
};

#include "commandline_cases.inc"

// Linux rebuilds the command line from the argument vector; Windows hands it
// over as the program received it, so there is nothing to rebuild there.
TEST(CommandLineQuoting, WritesArgumentsAsTheWindowsRuntimeReadsThem) {
  for (const CommandLineCase &c : kCommandLineCases)
    EXPECT_EQ(platform::JoinWindowsArguments(c.block.data(), c.block.size()), c.line);
  EXPECT_EQ(platform::JoinWindowsArguments("", 0), "");
  EXPECT_EQ(platform::JoinWindowsArguments("last\0unterminated", 17), "last unterminated");
}

#endif

}  // namespace
