// Shared steps of the tests of row A's palette, quarter-blend and raster-half drawers.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "blit_fixture.h"
#include "reference_drawer.h"
#include "render/blit/sprite_draw_table.h"

namespace blittest {

// Draws the bytes (held exactly) through `drawer`.
void draw_with(SpriteDrawer drawer, int x, int y, const std::vector<uint8_t>& bytes, uint32_t param = 0);

// A random clip rectangle, position and appended-sprite flag for a target of 64 x 40; the drawn
// target is installed with it.
struct RandomDraw {
  int left, top, right, bottom, x, y;
  bool skipAppended;
  ReferenceTarget reference(FramedTarget& expected) const;
};
RandomDraw random_draw(std::mt19937& rng, FramedTarget& drawn);

}  // namespace blittest
