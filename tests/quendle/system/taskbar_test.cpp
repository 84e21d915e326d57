#include <gtest/gtest.h>

#include "quendle.h"

namespace {

// The test thread owns no window (and Wine here has no display to make one):
// every export gives its "no window" answer without touching another window.
TEST(TaskBar, WithoutAWindowOfTheThreadNothingIsShown) {
  EXPECT_EQ(FindHiddenTopWindow(), 0);
  EXPECT_EQ(IsTaskVisible(), 0);
  EXPECT_EQ(SetTaskVisible(1), 0);
  EXPECT_EQ(SetTaskVisible(0), 0);
}

}  // namespace
