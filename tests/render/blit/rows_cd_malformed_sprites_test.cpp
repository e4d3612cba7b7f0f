// Whatever the sprite bytes, the shadow-layer, level and ground-buffer drawers write nothing outside
// the clip rectangle and read nothing beyond the sprite's declared bytes.
#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "random_typed_sprites.h"
#include "reference_rows_cd.h"
#include "render/blit/ground_sprite_drawer.h"
#include "render/blit/level_sprite_drawer.h"
#include "render/blit/shadow_layer_sprite_drawer.h"
#include "render/primitives/render_target.h"

namespace blittest {
namespace {

using RowsCDMalformedSprites = BlitTest;

// Draws damaged sprites of both encodings and compares each pixel outside the clip, guard
// included, with a copy taken before the draw. Colours inside the clip are not checked.
TEST_P(RowsCDMalformedSprites, NeverWriteOutsideTheClip) {
  struct Drawer {
    const char* name;
    void (*draw)(int32_t, int32_t, const RleSprite*, uint32_t);
    // Picks the generator, so that the damage starts from a sprite of the encoding the drawer
    // expects.
    bool type2;
  } drawers[] = {
      {"row C type 0", draw_shadow_layer_sprite, false},
      {"row C type 2",
       is565() ? draw_shadow_layer_quarter_blend_sprite_565 : draw_shadow_layer_quarter_blend_sprite_555, true},
      {"row D type 0", draw_level_sprite, false},
      {"row D type 2", draw_level_quarter_blend_sprite, true},
      {"ground type 0", draw_ground_shadow_sprite, false},
      {"ground type 2", draw_ground_quarter_blend_sprite, true},
  };
  // One generator runs through all the drawers, so adding or reordering entries changes the
  // sprites that later ones get.
  std::mt19937 rng(GetParam() ? 1565 : 1555);
  for (const Drawer& d : drawers) {
    for (int iteration = 0; iteration < 400; ++iteration) {
      SCOPED_TRACE(testing::Message() << d.name << " " << iteration);
      std::vector<uint8_t> sprite = d.type2 ? random_typed_sprite(rng, 140, 12, 3, 2) : random_sprite(rng, 140, 12, 3);
      mutate(rng, sprite);
      // Runs after mutate, so that the bytes cover the sizes the damaged sprite now declares.
      extend_to_declared_extent(sprite);
      const ExactBytes exact(sprite);
      // The same size as the target, so both pictures have one stride.
      FramedTarget ground(48, 24, static_cast<uint32_t>(iteration + 7));
      FramedTarget t(48, 24, static_cast<uint32_t>(iteration));
      const int left = std::uniform_int_distribution<int>(0, 16)(rng);
      const int top = std::uniform_int_distribution<int>(0, 8)(rng);
      const int right = std::uniform_int_distribution<int>(left + 1, 48)(rng);
      const int bottom = std::uniform_int_distribution<int>(top + 1, 24)(rng);
      t.install(left, top, right, bottom);
      // Set in each iteration, because the ground picture of the previous one no longer exists.
      renderTarget.groundBuffer = ground.origin();
      const std::vector<uint16_t> before = t.all();
      d.draw(std::uniform_int_distribution<int>(-30, 70)(rng), std::uniform_int_distribution<int>(-20, 40)(rng),
             exact.sprite(), static_cast<uint32_t>(rng()));
      for (int y = -FramedTarget::kGuard; y < 24 + FramedTarget::kGuard; ++y) {
        for (int x = -FramedTarget::kGuard; x < 48 + FramedTarget::kGuard; ++x) {
          if (x >= left && x < right && y >= top && y < bottom) continue;
          // The copy has 48 + 2 * 8 = 64 pixels in a row, so pixel (-8, -8) is its element 0.
          ASSERT_EQ(t.at(x, y), before[static_cast<size_t>((y + 8) * 64 + x + 8)]) << x << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RowsCDMalformedSprites, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
