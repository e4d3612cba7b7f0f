/*
 * Turns field steps into finished animations: each builder clears the tables once, then for every
 * frame fills the working field and stores it before the next frame overwrites it.
 */
#include "gfx3d/warp_builders.h"

#include <climits>
#include <cstdint>

#include "gfx3d/warp_fields.h"
#include "gfx3d/warp_frames.h"

namespace {

constexpr int kShockRadii[kWarpMaxFrames] = {4, 5, 6, 8, 10, 13, 16, 19, 22, 26, 30, 35};

// The product is formed in 64 bits and then divided towards zero: p = 10 gives shares of 1, 2, 5,
// 7, 10 and 12.
int strength_share(int p, int numerator, int denominator) {
  const int64_t v = static_cast<int64_t>(p) * numerator / denominator;
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

void build_shock_warp() {
  begin_warp_build(kWarpMaxFrames);
  for (int k = 0; k < kWarpMaxFrames; ++k) {
    shock_warp_field(10, kShockRadii[k]);
    store_warp_frame(k);
  }
}

void build_swirl_warp(int step, int p) {
  constexpr int kShares[6][2] = {{1, 6}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}};
  begin_warp_build(6);
  for (int k = 0; k < 6; ++k) {
    swirl_warp_field(step, strength_share(p, kShares[k][0], kShares[k][1]));
    smooth_warp_field(step);
    store_warp_frame(k);
  }
}

void build_noise_warp(int amplitude) {
  constexpr int kStep = 3;
  begin_warp_build(6);
  for (int k = 0; k < 6; k += 2) {
    noise_warp_field(kStep, amplitude);
    smooth_warp_field(kStep);
    store_warp_frame(k);
  }
  constexpr int kBetween[3][3] = {{0, 2, 1}, {2, 4, 3}, {4, 0, 5}};
  for (const auto& f : kBetween) {
    // The random frames must be stored by now, since the blend reads stored frames and overwrites
    // the field.
    blend_warp_frames(f[0], f[1]);
    store_warp_frame(f[2]);
  }
}
