// The effect pass's sprites and quads: missile shadows, dots at the screen's edge, the textures of
// the textured missiles, the Direct3D-only kinds without Direct3D and the checked indexes.
#include "effect_pass_fixture.h"
#include "render/blit/sprite_draw_table.h"

namespace mainpasstest {
namespace {

using EffectMissiles = EffectPassTest;

// Draws missile, dot, shot and animation slots and checks which sprite, quad or frame pixel each
// one leaves. The fixture starts without Direct3D, so tests of textured quads call use_3d(true)
// first and register the textures they expect. Sprites and quads are read back from the recorder,
// the dots from the 16-bit frame in pixels. For the plain missile, word 1 is the height: at 30 the
// sprite is at y 145 and its shadow at (285, 160).
TEST_F(EffectMissiles, AMissileShadowLiesHalfItsHeightLeftAndBelow) {
  for (int h : {0, 10, 30}) {
    SCOPED_TRACE(h);
    reset_draw_recorder();
    slot(4, 1, 300, 200, {{1, h}}, 2);
    draw_effect_slots();
    const auto sprites = rec.of("sprite"), shadows = rec.of("tinted");
    ASSERT_EQ(sprites.size(), 1u);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(sprites[0].x, 300);
    EXPECT_EQ(sprites[0].y, 200 - 25 - h);
    EXPECT_EQ(shadows[0].x, sprites[0].x - h / 2);
    EXPECT_EQ(shadows[0].y, sprites[0].y + h / 2);
    EXPECT_EQ(shadows[0].param, 0x80000u);
    // The global keeps the shadow's parameter after the draw, so it can be compared once the pass
    // is over.
    EXPECT_EQ(spriteParam, 0x80000u);
  }
}

TEST_F(EffectMissiles, AMissileSpriteOutsideTheTableOrOffScreenIsNotDrawn) {
  // The data word is an index into the effect sprites and must lie from 0 to kEffectSprites - 1.
  // At the left edge x -10 is still drawn and -11 is not.
  struct Case {
    int32_t data;
    int x;
    bool drawn;
  } cases[] = {{0, 300, true}, {-1, 300, false}, {kEffectSprites, 300, false}, {0, -11, false}, {0, -10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    reset_draw_recorder();
    slot(0, 1, c.x, 200, {}, c.data);
    draw_effect_slots();
    EXPECT_EQ(rec.of("sprite").size(), c.drawn ? 1u : 0u);
  }
}

TEST_F(EffectMissiles, ADotReachingTheLastColumnOrRowIsNotDrawn) {
  // A dot is 3 by 3 pixels with its top 25 above the slot's y, and it has to fit whole. From x
  // 1021 it fills columns 1021 to 1023 and is drawn; from 1022 it would need column 1024 and is
  // dropped. In the same way y 25 gives row 0, while 24 gives row -1.
  struct Case {
    int x, y;
    bool drawn;
  } cases[] = {{100, 125, true}, {1024 - 3, 125, true}, {1024 - 2, 125, false},    {0, 25, true},
               {-1, 125, false}, {100, 24, false},      {100, 768 - 3 + 25, true}, {100, 768 - 2 + 25, false}};
  for (int kind : {3, 10}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << kind << " " << c.x << "," << c.y);
      // The pass writes straight into this buffer, so dots of the case before would spoil the
      // count.
      std::fill(pixels.begin(), pixels.end(), 0);
      slot(0, kind, c.x, c.y);
      draw_effect_slots();
      // Dots that are left out may start off the screen, so the position is clamped to keep the
      // lookup inside the buffer: x -1 reads column 0.
      const int drawnX = std::min(std::max(c.x, 0), 1023), drawnY = std::min(std::max(c.y - 25, 0), 767);
      EXPECT_EQ(pixel(drawnX, drawnY) != 0, c.drawn);
      if (c.drawn) {
        EXPECT_EQ(pixel(c.x + 2, c.y - 25 + 2), 0xFFE0);
      }
      // Counting the whole frame also catches pixels written in the wrong place, such as a dot
      // wrapped onto the next row.
      EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFE0), c.drawn ? 9 : 0);
    }
  }
}

TEST_F(EffectMissiles, TexturedMissilesTakeTheirTexturesScaleAndShadow) {
  use_3d(true);
  // Kind 5 cycles through six textures by the frame counter, 1058 + frame % 6, so frame 5 takes
  // 1063 and frame 6 is back at 1058. The other kinds take one fixed texture, and kind 18 differs
  // in scale and shadow too.
  struct Case {
    int kind, frames, texture;
    float scale;
    int shadow;
  } cases[] = {{5, 0, 1058, 32, 1067}, {5, 1, 1059, 32, 1067},  {5, 5, 1063, 32, 1067},  {5, 6, 1058, 32, 1067},
               {4, 3, 1064, 32, 1067}, {19, 3, 1064, 32, 1067}, {18, 0, 1065, 128, 1066}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at frame " << c.frames);
    reset_draw_recorder();
    // All ten textures are registered, so a wrong choice shows up as a wrong image and not as a
    // missing quad.
    for (int id = 1058; id <= 1067; ++id) cache(id, 64);
    while (gameClock.GetFrameCount2() % 6 != c.frames % 6) gameClock.CountFrame();
    slot(0, c.kind, 300, 300, {{1, 20}, {3, 10}, {9, 90}});
    draw_effect_slots();
    const auto quads = rec.of("glow");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].image, cache_texture_of(c.texture));
    EXPECT_FLOAT_EQ(quads[0].glow.scale, c.scale);
    EXPECT_EQ(quads[1].image, cache_texture_of(c.shadow));
    EXPECT_FLOAT_EQ(quads[1].glow.scale, 64);
    EXPECT_EQ(quads[1].x, 300 + 25 - 10);
    EXPECT_EQ(quads[1].y, 300 - 25 - 10);
    // The shadow stays unturned although the direction word is 90.
    EXPECT_FLOAT_EQ(quads[1].glow.angleY, 0);
  }
}

TEST_F(EffectMissiles, TheDirect3dOnlyKindsDrawNothingWithout3d) {
  for (int kind : {4, 5, 18, 19, 23, 43, 54, 55}) {
    SCOPED_TRACE(kind);
    reset_draw_recorder();
    // Every texture the kinds could ask for in this range is present, so what keeps them from
    // drawing is the option and not a missing image.
    for (int id = 1000; id <= 1070; ++id) cache(id, 64);
    rec.slotTextures = {55, 100};
    reset_late_recorder();
    slot(0, kind, 300, 300, {{13, 1}, {11, 1}, {12, 1}, {3, 10}}, 5);
    draw_effect_slots();
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(late.of("open pass").empty());
  }
}

TEST_F(EffectMissiles, TheSoftwareKindsNeverOpenThePass) {
  use_3d(true);
  open_art({10064, 10065, 5});
  Troop& t = units->add_troop(3, 1, {{4, 4}});
  t.missileFlags = 0;
  // Direct3D is on here, yet these kinds leave the pass unopened. The owner in word 10 exists, so
  // the shot of kind 8 has what it needs to be drawn.
  for (int kind : {1, 3, 8, 10, 53}) {
    SCOPED_TRACE(kind);
    reset_late_recorder();
    slot(0, kind, 300, 300, {{10, 3}, {13, 4}}, 5);
    draw_effect_slots();
    EXPECT_TRUE(late.of("open pass").empty());
    // The closing call is recorded even when the pass was not opened.
    EXPECT_FALSE(late.of("close pass").empty());
  }
}

TEST_F(EffectMissiles, TheShotTakesItsVariantSpriteAndNeedsItsOwner) {
  open_art({10064, 10065});
  Troop& t = units->add_troop(3, 1, {{4, 4}});
  // Flag value 0 picks member 10065 and 1 picks 10064. A member of -1 marks the owners that are no
  // present troop, for which no sprite is drawn.
  struct Case {
    int owner;
    uint8_t flags;
    int member;
  } cases[] = {{3, 0, 10065}, {3, 1, 10064}, {-1, 0, -1}, {5, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    reset_draw_recorder();
    t.missileFlags = c.flags;
    slot(0, 8, 300, 300, {{10, c.owner}});
    draw_effect_slots();
    const auto sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), c.member < 0 ? 0u : 1u);
    if (c.member >= 0) {
      EXPECT_EQ(sprites[0].image, art(c.member));
    }
  }
}

TEST_F(EffectMissiles, AnimationsCheckTheirFrameCountAndTheOwnersMap) {
  open_sfx({1, 2, 3});
  units->add_troop(3, 1, {{4, 4}});
  // The frame is p4 % p13, so 1 and 4 out of 3 both give frame 1, which is member 2. A count of 0
  // must be caught before the remainder is taken; the sprite is then left out but the light stays.
  // A column of -1 or 16 or a row of 12 is outside the map and costs only the light.
  struct Case {
    int p4, p13, col, row;
    int member;
    bool light;
  } cases[] = {{1, 3, 2, 2, 2, true},   {4, 3, 2, 2, 2, true},   {1, 0, 2, 2, -1, true},
               {1, 3, -1, 2, 2, false}, {1, 3, 16, 2, 2, false}, {1, 3, 2, 12, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p4 << " % " << c.p13 << " at " << c.col << "," << c.row);
    reset_draw_recorder();
    slot(0, 2, 300, 300, {{3, 10}, {4, c.p4}, {6, c.col}, {7, c.row}, {10, 3}, {13, c.p13}});
    draw_effect_slots();
    const auto sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), c.member < 0 ? 0u : 1u);
    if (c.member >= 0) {
      EXPECT_EQ(sprites[0].image, sfx(c.member));
    }
    EXPECT_EQ(rec.of("light").size(), c.light ? 1u : 0u);
  }
}

TEST_F(EffectMissiles, AMissingCacheTextureSkipsTheQuad) {
  use_3d(true);
  // Just the missile's own texture is present. Its shadow texture 1067 and the images of the other
  // two slots are missing, so three slots leave a single quad.
  cache(1064, 64);
  slot(0, 4, 300, 300, {{3, 10}});
  slot(1, 43, 300, 300, {}, 7);
  slot(2, 55, 300, 300, {}, 7);
  draw_effect_slots();
  const auto quads = rec.of("glow");
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].image, cache_texture_of(1064));
}

TEST_F(EffectMissiles, TurningQuadsSetTheirRotationBack) {
  use_3d(true);
  struct Case {
    int kind;
    float scale;
  } cases[] = {{43, 64}, {54, 256}, {55, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    reset_draw_recorder();
    cache(7 + 999, 32);
    rec.slotTextures = {55};
    slot(0, c.kind, 300, 300, {}, 7);
    draw_effect_slots();
    const auto quads = rec.of("glow");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].glow.scale, c.scale);
    if (c.kind == 43) {
      EXPECT_FLOAT_EQ(quads[0].glow.angleZ, 3.1415f);
    }
    // The quad state is shared by everything drawn after it, so an angle left behind would turn
    // the next quads as well.
    EXPECT_FLOAT_EQ(spriteQuadState.angleZ, 0);
  }
}

}  // namespace
}  // namespace mainpasstest
