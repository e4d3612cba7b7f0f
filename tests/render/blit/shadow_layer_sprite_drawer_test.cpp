/*
 * Tests the drawers that render only a sprite's shadow layer: one for type 0 sprites, which reads
 * a ground picture, and one for each pixel format for type 2 sprites, which blends over the
 * target. Small built sprites pin exact colours for each selector and level, uncut and cut at a
 * side edge. Random sprites are then compared with the plain reference drawers. The type 0 drawer
 * finds its ground through the global renderTarget, so that pointer has to be set before each
 * draw.
 */
#include "render/blit/shadow_layer_sprite_drawer.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "random_typed_sprites.h"
#include "reference_rows_cd.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

class ShadowLayerSpriteDrawer : public BlitTest {
 protected:
  // Draws through the type 0 drawer of row C over `ground`, which must outlive the call.
  void draw_shadow(int x, int y, const std::vector<uint8_t>& bytes, FramedTarget& ground) {
    // The pointer stays set after the call.
    renderTarget.groundBuffer = ground.origin();
    const ExactBytes exact(bytes);
    draw_shadow_layer_sprite(x, y, exact.sprite(), 0);
  }
  // Draws through the type 2 drawer of the current format and leaves the ground pointer as it is.
  void draw_type2(int x, int y, const std::vector<uint8_t>& bytes) {
    const ExactBytes exact(bytes);
    (is565() ? draw_shadow_layer_quarter_blend_sprite_565 : draw_shadow_layer_quarter_blend_sprite_555)(
        x, y, exact.sprite(), 0);
  }
};

// Over white each result shows the kept share directly: selector 55 is level 8, so 31 becomes 15
// and 63 becomes 31, which is 0x7bef in 565.
TEST_P(ShadowLayerSpriteDrawer, ShadowRunsOverWhiteGround) {
  // Indexed by selector - 48. Selector 63 has no entry because it is plain black.
  const uint16_t fills565[] = {0xef7d, 0xdefb, 0xce79, 0xb5d6, 0xad75, 0x94d2, 0x8450, 0x7bef,
                               0x5b2b, 0x52ca, 0x4248, 0x39e7, 0x2144, 0x18e3, 0x0861};
  const uint16_t fills555[] = {0x77bd, 0x6f7b, 0x6739, 0x5ad6, 0x56b5, 0x4a52, 0x4210, 0x3def,
                               0x2d6b, 0x294a, 0x2108, 0x1ce7, 0x1084, 0x0c63, 0x0421};
  for (int s = 48; s <= 63; ++s) {
    // Literal runs take the truncated sums where fills take the tables at 49, 50 and 52.
    uint16_t fillWant = 0;
    if (s < 63) fillWant = is565() ? fills565[s - 48] : fills555[s - 48];
    uint16_t literalWant = fillWant;
    // Level 14 truncated: red 15 + 7 + 3 = 25 and green 31 + 15 + 7 = 53 make 0xceb9, while the
    // fill's table gives 0xdefb.
    if (s == 49) literalWant = is565() ? 0xceb9 : 0x6739;
    if (s == 50) literalWant = is565() ? 0xbe37 : 0x5ef7;
    if (s == 52) literalWant = is565() ? 0x9d33 : 0x4e73;
    for (const bool literal : {false, true}) {
      if (literal && s == 63) continue;  // a block run
      SCOPED_TRACE(testing::Message() << (literal ? "literal " : "fill ") << s);
      FramedTarget ground(12, 2, 3);
      ground.fill(white());
      // Its background differs from the white ground, so shading the target by mistake would give
      // other colours.
      FramedTarget t(12, 2, static_cast<uint32_t>(s));
      t.install();
      // The first column right of the sprite, which covers 2..7.
      const uint16_t before = t.at(8, 0);
      SpriteBuilder b(6, 1);
      if (literal) {
        // The colour bytes differ, yet one value is expected in every column: shadow runs use no
        // palette colour.
        b.literal(static_cast<uint8_t>(s), {1, 2, 3, 4, 5, 6});
      } else {
        b.fill(6, 0x10, static_cast<uint8_t>(s));
      }
      draw_shadow(2, 0, b.bytes(), ground);
      for (int x = 2; x < 8; ++x) EXPECT_EQ(t.at(x, 0), literal ? literalWant : fillWant) << "x " << x;
      EXPECT_EQ(t.at(8, 0), before);
    }
  }
}

// Selectors below 48 belong to the sprite itself, so the target, guard included, must stay as it
// was.
TEST_P(ShadowLayerSpriteDrawer, OnlyTheShadowLayerIsDrawn) {
  FramedTarget ground(40, 2, 3);
  FramedTarget t(40, 2, 4);
  t.install();
  const std::vector<uint16_t> before = t.all();
  SpriteBuilder b(40, 1, 0, 0, 2);
  for (int s = 1; s < 48; ++s) {
    // Odd selectors are drawn as fills and even ones as literals, each one pixel wide.
    if (s % 2 != 0) {
      b.fill(1, 0x20, static_cast<uint8_t>(s));
    } else {
      b.literal(static_cast<uint8_t>(s), {0x20});
    }
  }
  draw_shadow(0, 0, b.bytes(), ground);
  EXPECT_EQ(t.all(), before);
}

// Block pixels blend with the ground pixel under them, and only when level bit 5 is set.
TEST_P(ShadowLayerSpriteDrawer, BlockPixelsBlendWithTheGround) {
  // Black block colours leave only the ground's share in the result. Colours are two bytes wide,
  // hence the even offsets.
  for (int i = 0; i < 8; ++i) set_colour(1, 15, 2 * i, 0);
  struct Case {
    uint8_t level;
    // Low bits 2, 6, 10 and 14 keep three quarters, half, a quarter and none of the white ground:
    // 0x22 gives 15 + 7 = 22 in red. 0x0e and 0x1e lack bit 5, and 0x21 has it but its level of 1
    // draws nothing.
    int want565, want555;  // -1: untouched
  } cases[] = {{0x22, 0xb5d6, 0x5ad6}, {0x26, 0x7bef, 0x3def}, {0x2a, 0x39e7, 0x1ce7}, {0x2e, 0, 0},
               {0x0e, -1, -1},         {0x1e, -1, -1},         {0x21, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level 0x" << std::hex << int{c.level});
    FramedTarget ground(8, 1, 3);
    ground.fill(white());
    FramedTarget t(8, 1, 5);
    t.install();
    const uint16_t before = t.at(2, 0);
    // The level under test is in column 2, the one that is checked; its neighbours hold levels
    // that draw nothing.
    draw_shadow(0, 0, SpriteBuilder(4, 1, 0, 0, 1).block({0x21, 0x0e, c.level, 0x00}, {0, 2, 4, 6}).bytes(), ground);
    const int want = is565() ? c.want565 : c.want555;
    EXPECT_EQ(t.at(2, 0), want < 0 ? before : want);
  }
}

// Uncut, a later shadow replaces an earlier one; cut at a side edge, shadows darken the target.
TEST_P(ShadowLayerSpriteDrawer, OverlappingShadowsByCut) {
  const uint16_t halfWhite = is565() ? 0x7bef : 0x3def;
  const uint16_t quarterWhite = is565() ? 0x39e7 : 0x1ce7;
  struct Case {
    const char* what;
    int first, second;  // x of the two 6-pixel sprites; the clip is [2, 14)
    int overlap;        // a column both cover
    // Uncut, both sprites halve the white ground, so column 6 ends at half. Cut, the second halves
    // what the first left in column 3: 31 to 15 to 7 in red.
    uint16_t want;
  } cases[] = {{"uncut", 3, 5, 6, halfWhite}, {"both cut", 0, -1, 3, quarterWhite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget ground(16, 1, 3);
    ground.fill(white());
    FramedTarget t(16, 1);
    // Cut shadows read the target, so it must start white for a quarter of white to come out.
    t.fill(white());
    t.install(2, 0, 14, 1);
    const std::vector<uint8_t> shadow = SpriteBuilder(6, 1).fill(6, 0, 55).bytes();
    draw_shadow(c.first, 0, shadow, ground);
    draw_shadow(c.second, 0, shadow, ground);
    EXPECT_EQ(t.at(c.overlap, 0), c.want);
  }
}

// A block run cut by the left edge: its visible pixels blend with their own ground pixels; a shadow
// run cut there shades the target pixels themselves.
TEST_P(ShadowLayerSpriteDrawer, CutRowsShadeTheTargetAndBlendBlocksWithTheGround) {
  for (int i = 0; i < 4; ++i) set_colour(0, 15, 2 * i, 0);
  FramedTarget ground(8, 2, 3);
  ground.fill(white());
  FramedTarget t(8, 2);
  // Black, so that a shadow run wrongly shaded from the white ground would show.
  t.fill(0);
  t.install(2, 0, 8, 2);
  draw_shadow(0, 0,
              SpriteBuilder(4, 2).row().block({0x2e, 0x2e, 0x27, 0x2f}, {0, 2, 4, 6}).row().fill(4, 0, 55).bytes(),
              ground);
  EXPECT_EQ(t.at(1, 0), 0);  // outside the clip: the guard check below covers it too
  // Sprite column 2 has level 7, half black and half white ground.
  EXPECT_EQ(t.at(2, 0), is565() ? 0x7bef : 0x3def);
  EXPECT_EQ(t.at(3, 0), 0);
  EXPECT_EQ(t.at(2, 1), 0);  // half of the black target, not of the white ground
}

// Covers an uncut and a cut draw, because a cut shadow run shades the target and could be drawn
// without any ground.
TEST_P(ShadowLayerSpriteDrawer, WithoutGroundPictureNothingIsDrawn) {
  FramedTarget t(8, 2);
  t.install();
  const std::vector<uint16_t> before = t.all();
  renderTarget.groundBuffer = nullptr;
  const ExactBytes exact(SpriteBuilder(4, 1).fill(2, 0, 55).block({0x2f, 0x2f, 0x2f, 0x2f}, {0, 0, 0, 0}).bytes());
  draw_shadow_layer_sprite(0, 0, exact.sprite(), 0);
  // One column to the left, so the sprite crosses the clip's left edge.
  draw_shadow_layer_sprite(-1, 0, exact.sprite(), 0);
  EXPECT_EQ(t.all(), before);
}

TEST_P(ShadowLayerSpriteDrawer, AgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 5650 : 5550);
  for (int iteration = 0; iteration < 300; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_sprite(rng, 150, 24, 3);
    // Seeded apart from the target, so that reading the wrong picture changes the result.
    FramedTarget ground(64, 40, static_cast<uint32_t>(1000 + iteration));
    // Must have the ground's size, because the reference uses one index for both pictures.
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const int left = std::uniform_int_distribution<int>(0, 20)(rng);
    const int top = std::uniform_int_distribution<int>(0, 10)(rng);
    const int right = std::uniform_int_distribution<int>(left + 1, 64)(rng);
    const int bottom = std::uniform_int_distribution<int>(top + 1, 40)(rng);
    drawn.install(left, top, right, bottom);
    const int x = std::uniform_int_distribution<int>(-40, 90)(rng);
    const int y = std::uniform_int_distribution<int>(-20, 50)(rng);
    draw_shadow(x, y, sprite, ground);
    const ReferenceTarget ref{&expected.at(0, 0), 64 + 2 * FramedTarget::kGuard, left, top, right, bottom, false};
    // Takes the ground's pixel (0, 0), to match the origin of `expected`.
    reference_draw_shadow_layer(ref, &ground.at(0, 0), is565(), x, y, sprite.data());
    ASSERT_EQ(drawn.all(), expected.all())
        << "clip " << left << "," << top << "," << right << "," << bottom << " at " << x << "," << y;
  }
}

// Bit 5 lets a run be drawn and bits 2-3 choose the blend code. 0x3f and 0xfc both give code 3, so
// the other bits must not matter.
TEST_P(ShadowLayerSpriteDrawer, QuarterBlendDrawsSelectorsWithBit5) {
  struct Case {
    uint8_t selector;
    int overBlack565, overWhite565, overBlack555;  // -1: untouched
  } cases[] = {
      {0x20, 0x39e7, 0xefbd, 0x1ce7},
      {0x24, 0x7bef, 0xf7de, 0x3def},
      {0x28, 0xb5d6, 0xefbd, 0x5ad6},
      {0x2c, 0xffff, 0xffff, 0x7fff},
      {0x3f, 0xffff, 0xffff, 0x7fff},
      {0xfc, 0xffff, 0xffff, 0x7fff},
      {0x0c, -1, -1, -1},
      {0x1c, -1, -1, -1},
      {0x10, -1, -1, -1},
  };
  const uint16_t colourWhite = white();
  // Fills bank 4, slice 9 with white at the byte offsets used by both kinds of run below.
  for (int b = 0; b < 8; ++b) set_colour(4, 9, 2 * b, colourWhite);
  for (const Case& c : cases) {
    for (const bool literal : {false, true}) {
      for (const bool overWhite : {false, true}) {
        // The table has no values for white below in 555.
        if (overWhite && !is565()) continue;
        for (const int x : {2, -1}) {  // uncut, and cut at the left edge
          SCOPED_TRACE(testing::Message()
                       << "selector 0x" << std::hex << int{c.selector} << std::dec << (literal ? " literal" : " fill")
                       << (overWhite ? " over white" : "") << " at " << x);
          const uint16_t below = overWhite ? colourWhite : 0;
          FramedTarget t(10, 1);
          t.fill(below);
          t.install();
          // The slice is the low five bits, as in Placement::sprite_slice, so 0x80 | 9 still means
          // slice 9.
          SpriteBuilder s(4, 1, 0, 0, 4, 0x80 | 9);
          if (literal) {
            s.literal(c.selector, {0, 2, 4, 6});
          } else {
            s.fill(4, 6, c.selector);
          }
          draw_type2(x, 0, s.bytes());
          const int want = is565() ? (overWhite ? c.overWhite565 : c.overBlack565) : c.overBlack555;
          // Column x + 3 is the sprite's last and is visible at both positions; x + 4 is the first
          // one past it.
          EXPECT_EQ(t.at(x + 3, 0), want < 0 ? below : want);
          EXPECT_EQ(t.at(x + 4, 0), below);
        }
      }
    }
  }
}

TEST_P(ShadowLayerSpriteDrawer, QuarterBlendAgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 5651 : 5551);
  for (int iteration = 0; iteration < 300; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_typed_sprite(rng, 150, 24, 3, 2);
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const int left = std::uniform_int_distribution<int>(0, 20)(rng);
    const int right = std::uniform_int_distribution<int>(left + 1, 64)(rng);
    // Only the side edges vary; the top and bottom of the clip are those of the picture, which the
    // range of y still crosses.
    drawn.install(left, 0, right, 40);
    renderTarget.groundBuffer = nullptr;  // not read by this drawer
    const int x = std::uniform_int_distribution<int>(-40, 90)(rng);
    const int y = std::uniform_int_distribution<int>(-20, 50)(rng);
    draw_type2(x, y, sprite);
    const ReferenceTarget ref{&expected.at(0, 0), 64 + 2 * FramedTarget::kGuard, left, 0, right, 40, false};
    // A null partner makes the reference blend over the target itself, so later sprites of a chain
    // mix with earlier ones.
    reference_draw_quarter_blend(ref, nullptr, is565(), x, y, sprite.data(),
                                 [](uint8_t s) { return (s & 0x20) != 0 ? (s >> 2) & 3 : -1; });
    ASSERT_EQ(drawn.all(), expected.all()) << "clip " << left << "," << right << " at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ShadowLayerSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
