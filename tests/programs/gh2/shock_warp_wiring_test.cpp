/*
 * Checks that setting up the screen warp through the wired hooks builds twelve frames, the last
 * with a non-zero kWarpX entry at row 25, column 30.
 */
#include <gtest/gtest.h>

#include "data/reset.h"
#include "data/screen_warp.h"
#include "gfx3d/reset.h"
#include "gfx3d/warp_frames.h"
#include "programs/gh2/wire_hooks.h"
#include "support/testsupport.h"

namespace {

TEST(ShockWarpWiring, StartUpBuildsTheTwelveShockFrames) {
  gh2test::ResetState state{reset_data_state, reset_gfx3d_state};
  wire_game_hooks();
  init_screen_warp();
  EXPECT_EQ(warpFrameCount, 12);
  EXPECT_NE(warpFrames[11][25 * kWarpGrid + 30][kWarpX], 0);
}

}  // namespace
