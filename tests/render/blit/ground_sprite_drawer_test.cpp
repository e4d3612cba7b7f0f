/*
 * Tests the two drawers that blend a sprite with a separate ground picture and write the result to
 * the render target. Ground and target are filled from different seeds, so a drawer that read the
 * target instead of the ground would give wrong pixels. Fixed cases cover the weights and the
 * clipping; random sprites are compared with the shadow layer drawer and with a plain reference.
 * The last test checks the draw table entries that lead to these drawers and their neighbours.
 */
#include "render/blit/ground_sprite_drawer.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "random_typed_sprites.h"
#include "reference_rows_cd.h"
#include "render/blit/level_sprite_drawer.h"
#include "render/blit/shadow_layer_sprite_drawer.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

using GroundSpriteDrawer = BlitTest;

void draw_over(FramedTarget& ground, void (*drawer)(int32_t, int32_t, const RleSprite*, uint32_t), int x, int y,
               const std::vector<uint8_t>& bytes) {
  // Only the address of pixel (0, 0) is handed over, with no pitch, so the tests give the ground
  // the same size as the installed target. The pointer stays set after the call and must not be
  // used once `ground` is gone.
  renderTarget.groundBuffer = ground.origin();
  const ExactBytes exact(bytes);
  drawer(x, y, exact.sprite(), 0);
}

TEST_P(GroundSpriteDrawer, ShadowOfSelector55HalvesTheGroundWhateverTheTargetHeld) {
  FramedTarget ground(8, 1, 3);
  FramedTarget t(8, 1, 4);
  t.install();
  draw_over(ground, draw_ground_shadow_sprite, 1, 0, SpriteBuilder(5, 1).fill(5, 0x22, 55).bytes());
  // Clears the lowest bit of each channel, so that the shift can't push it into the top of the
  // channel below. In 5-6-5, 0xffff becomes 0xf7de and then 0x7bef.
  const uint32_t mask = is565() ? 0xf7de : 0x7bde;
  for (int x = 1; x < 6; ++x) EXPECT_EQ(t.at(x, 0), (ground.at(x, 0) & mask) >> 1) << x;
}

// The type 0 spare entry draws what row C's type 0 drawer draws.
TEST_P(GroundSpriteDrawer, ShadowDrawerMatchesRowC) {
  std::mt19937 rng(GetParam() ? 5656 : 5556);
  for (int iteration = 0; iteration < 100; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_sprite(rng, 80, 20, 2);
    FramedTarget ground(48, 32, static_cast<uint32_t>(500 + iteration));
    FramedTarget spare(48, 32, static_cast<uint32_t>(iteration));
    // `spare` and `rowC` share a seed and so start equal, which lets the whole buffers be
    // compared, guard included. The ground gets another seed.
    FramedTarget rowC(48, 32, static_cast<uint32_t>(iteration));
    const int left = std::uniform_int_distribution<int>(0, 12)(rng);
    const int right = std::uniform_int_distribution<int>(left + 1, 48)(rng);
    // The ranges reach past the 48 x 32 target on purpose: sprites get cut at its edges, and some,
    // such as those at x 60, miss it entirely.
    const int x = std::uniform_int_distribution<int>(-30, 70)(rng);
    const int y = std::uniform_int_distribution<int>(-10, 40)(rng);
    spare.install(left, 0, right, 32);
    draw_over(ground, draw_ground_shadow_sprite, x, y, sprite);
    // install() decides which buffer the next draw writes to, so it has to come between the two
    // draws.
    rowC.install(left, 0, right, 32);
    draw_over(ground, draw_shadow_layer_sprite, x, y, sprite);
    ASSERT_EQ(spare.all(), rowC.all());
  }
}

TEST_P(GroundSpriteDrawer, QuarterBlendRunsBlendOverTheGround) {
  // With 5-6-5 white, half is 0x7bef and quarter is 0x39e7. Their sum is 0xb5d6, but OR gives
  // 0x7bef again, because the quarter's bits are all set in the half already.
  const uint16_t c = white();  // 75 %: half(c) + quarter(c), which an OR of the two terms would not give
  set_colour(6, 3, 0x08, c);
  // `q` clears the two lowest bits of each channel, as `h` clears one, so that a shift by 2 stays
  // within the channel.
  const uint32_t h = is565() ? 0xf7de : 0x7bde, q = is565() ? 0xe79c : 0x739c;
  const auto half = [h](uint32_t v) { return (v & h) >> 1; };
  const auto quarter = [q](uint32_t v) { return (v & q) >> 2; };
  struct Case {
    const char* what;
    uint8_t selector;
    int count;
    int x;  // the clip is [0, 16)
  } cases[] = {
      {"50 % fill", 0x24, 6, 2},
      {"25 % fill of odd length", 0x21, 5, 2},
      {"75 % fill", 0x28, 4, 2},
      {"75 % fill cut at the left", 0x28, 4, -1},
      {"opaque fill cut at the right", 0x2c, 5, 13},
      {"no bit 5", 0x0c, 4, 2},
  };
  for (const Case& k : cases) {
    for (const bool literal : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.what << (literal ? " (literal)" : ""));
      FramedTarget ground(16, 1, 3);
      ground.fill(white());
      FramedTarget t(16, 1, 4);
      t.install();
      // A copy taken before drawing; the pixels the sprite doesn't draw are compared with it. The
      // copy has its own buffer, so the drawer can't reach it.
      const FramedTarget before = t;
      // The run's colour is the one set above, in bank 6 and slice 3, which match the 6 and the
      // low bits of 0x80 | 3.
      SpriteBuilder s(k.count, 1, 0, 0, 6, 0x80 | 3);
      if (literal) {
        s.literal(k.selector, std::vector<uint8_t>(static_cast<size_t>(k.count), 0x08));
      } else {
        s.fill(k.count, 0x08, k.selector);
      }
      draw_over(ground, draw_ground_quarter_blend_sprite, k.x, 0, s.bytes());
      const uint32_t g = white();
      uint32_t want = 0;
      // Bits 2 and 3 of the selector give the sprite's weight in quarters, less one: 0x21 gives 0
      // (25 %), 0x24 gives 1 (50 %), 0x28 gives 2 (75 %) and 0x2c gives 3 (opaque).
      switch ((k.selector >> 2) & 3) {
        case 0: want = quarter(c) + half(g) + quarter(g); break;
        case 1: want = half(c) + half(g); break;
        case 2: want = half(c) + quarter(c) + quarter(g); break;
        default: want = c;
      }
      for (int x = 0; x < 16; ++x) {
        // Bit 5 must be set for a run to draw at all: 0x0c has the weight bits of an opaque run
        // but leaves the target alone. The loop stays in [0, 16), so a run of 5 at 13 is expected
        // on 13 to 15.
        const bool drawn = (k.selector & 0x20) != 0 && x >= k.x && x < k.x + k.count;
        EXPECT_EQ(t.at(x, 0), drawn ? want : before.at(x, 0)) << "x " << x;
      }
    }
  }
}

TEST_P(GroundSpriteDrawer, WithoutGroundPictureNothingIsDrawn) {
  FramedTarget t(8, 1);
  t.install();
  const std::vector<uint16_t> before = t.all();
  // Both drawers must return without writing when there is no ground. Selectors 55 and 0x2c do
  // draw when one is set, as the tests above show, so an unchanged target is due to the null
  // pointer.
  renderTarget.groundBuffer = nullptr;
  const ExactBytes type0(SpriteBuilder(4, 1).fill(4, 0, 55).bytes());
  const ExactBytes type2(SpriteBuilder(4, 1, 0, 0, 0, 0x80).fill(4, 0, 0x2c).bytes());
  draw_ground_shadow_sprite(1, 0, type0.sprite(), 0);
  draw_ground_quarter_blend_sprite(1, 0, type2.sprite(), 0);
  EXPECT_EQ(t.all(), before);
}

TEST_P(GroundSpriteDrawer, QuarterBlendAgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 5657 : 5557);
  for (int iteration = 0; iteration < 300; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_typed_sprite(rng, 150, 24, 3, 2);
    FramedTarget ground(64, 40, static_cast<uint32_t>(1000 + iteration));
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const int left = std::uniform_int_distribution<int>(0, 20)(rng);
    const int right = std::uniform_int_distribution<int>(left + 1, 64)(rng);
    drawn.install(left, 0, right, 40);
    const int x = std::uniform_int_distribution<int>(-40, 90)(rng);
    const int y = std::uniform_int_distribution<int>(-20, 50)(rng);
    draw_over(ground, draw_ground_quarter_blend_sprite, x, y, sprite);
    // The stride here is in pixels, 64 + 2 * 8 = 80, unlike pitch_bytes(), which would be 160.
    const ReferenceTarget ref{&expected.at(0, 0), 64 + 2 * FramedTarget::kGuard, left, 0, right, 40, false};
    reference_draw_quarter_blend(ref, &ground.at(0, 0), is565(), x, y, sprite.data(),
                                 [](uint8_t s) { return (s & 0x20) != 0 ? (s >> 2) & 3 : -1; });
    ASSERT_EQ(drawn.all(), expected.all()) << "clip " << left << "," << right << " at " << x << "," << y;
  }
}

// A plain TEST, since the table is the same for both formats; it runs once, without the fixture.
// Of the paired entries, the even one serves 5-5-5 and the odd one 5-6-5, as +4 and +5 of the
// shadow layer row show. Where one drawer handles both formats, it appears in both.
TEST(RowsCAndDDrawTable, EntriesAndUnreachableSpareEntries) {
  EXPECT_EQ(spriteDrawTable[SDT_ROW_SHADOW_LAYER + 0], &draw_shadow_layer_sprite);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_SHADOW_LAYER + 1], &draw_shadow_layer_sprite);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_SHADOW_LAYER + 4], &draw_shadow_layer_quarter_blend_sprite_555);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_SHADOW_LAYER + 5], &draw_shadow_layer_quarter_blend_sprite_565);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_LEVEL + 0], &draw_level_sprite);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_LEVEL + 1], &draw_level_sprite);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_LEVEL + 4], &draw_level_quarter_blend_sprite);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_LEVEL + 5], &draw_level_quarter_blend_sprite);
  EXPECT_EQ(spriteDrawTable[kSpriteDrawGroundType0], &draw_ground_shadow_sprite);
  EXPECT_EQ(spriteDrawTable[kSpriteDrawGroundType2], &draw_ground_quarter_blend_sprite);
  for (uint32_t flags = 0; flags < 16; ++flags) {
    // An int counter, because a uint8_t would wrap from 255 to 0 and the loop would never end. All
    // 16 * 256 = 4096 combinations have to give a slot within the bounds.
    for (int type = 0; type < 256; ++type) {
      const int slot = sprite_draw_slot(flags, static_cast<uint8_t>(type));
      ASSERT_TRUE(slot >= 0 && slot < kSpriteDrawSlots) << flags << " " << type;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, GroundSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
