/*
 * Checks that screen warp start-up calls its hook once when one is set, and does nothing without
 * one.
 */
#include "data/screen_warp.h"

#include <gtest/gtest.h>

#include "data/hooks.h"
#include "data/reset.h"
#include "support/testsupport.h"

namespace {

TEST(ScreenWarp, StartUpBuildsTheShockWarpOnceThroughItsHook) {
  gh2test::ResetState state{reset_data_state};
  init_screen_warp();  // without a provider: nothing happens
  static int builds;
  // The static counter would keep its value if the test were repeated.
  builds = 0;
  dataHooks.buildShockWarp = [] { ++builds; };
  init_screen_warp();
  EXPECT_EQ(builds, 1);
}

}  // namespace
