// The effect pass's parts and particles: centre and parts on both paths, software particle pixels
// and embers, the hit mark, smoke sprites, and the turning bolts above their owner.
#include <cmath>

#include "effect_pass_fixture.h"
#include "render/blit/sprite_draw_table.h"

namespace mainpasstest {
namespace {

// Checks effects made of several parts or particles, in the recorder and in the software frame.
// make_particles takes a block from the pool and notes it in owned, and addr turns its pointer
// into the 32-bit value a slot's data word holds. A test adjusts single particles, writes the
// slot, then draws. TearDown gives the blocks back after the test body, before the base class is
// taken down, so they stay valid for every draw.
class EffectParticles : public EffectPassTest {
 protected:
  // n particles from the pool, all alive, at (x0 + 10 i, height 4, ground y 300).
  Particle* make_particles(int n, int x0 = 100) {
    auto* p = static_cast<Particle*>(alloc_particles(nullptr, 0, static_cast<size_t>(n) * sizeof(Particle)));
    EXPECT_NE(p, nullptr);
    for (int i = 0; i < n; ++i) {
      // The block is reset first, so fields not set below do not depend on what the pool memory
      // held before.
      p[i] = Particle{};
      p[i].x = static_cast<int16_t>(x0 + 10 * i), p[i].y = 4, p[i].z = 300, p[i].life = 10;
    }
    owned.push_back(p);
    return p;
  }
  void TearDown() override {
    for (Particle* p : owned) free_particles(nullptr, 0, p);
    EffectPassTest::TearDown();
  }
  static int32_t addr(const void* p) { return static_cast<int32_t>(plat::to_addr32(p)); }
  std::vector<Particle*> owned;
};

TEST_F(EffectParticles, CentreAndPartsOnBothPaths) {
  open_sfx({31, 33});
  auto* parts = static_cast<uint8_t*>(alloc_particles(nullptr, 0, 24));
  ASSERT_NE(parts, nullptr);
  // Each part is six 16-bit words, 12 bytes, which makes 24 for the two. The first two words are
  // its map position and the third is added to the base member: 31 + 2 = 33.
  const int16_t words[2][6] = {{150, 160, 0, 0, 0, 0}, {170, 180, 2, 0, 0, 0}};
  std::memcpy(parts, words, sizeof(words));
  frameScrollX = 10, frameScrollY = 20;
  for (bool d3 : {false, true}) {
    SCOPED_TRACE(d3);
    reset_draw_recorder();
    cache(1030, 16);
    cache(1032, 32);
    use_3d(d3);
    // An angle is left in the shared quad state on purpose: the quads must still come out with
    // angle 0.
    spriteQuadState.angleZ = 1;
    slot(0, 15, 0, 0, {{2, 2}, {5, 0}, {6, 110}, {7, 120}}, addr(parts));
    draw_effect_slots();
    struct Want {
      int x, y, member, texture;
      // Taking off the scroll (10, 20) moves the centre from (110, 120) to (100, 100) and the
      // parts to (140, 140) and (160, 160). The texture number is the member plus 999, and the
      // scale is the texture's size.
      float scale;
    } want[] = {{100, 100, 31, 1030, 16}, {140, 140, 31, 1030, 16}, {160, 160, 33, 1032, 32}};
    const auto calls = rec.of(d3 ? "glow" : "sprite");
    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(calls[i].x, want[i].x);
      EXPECT_EQ(calls[i].y, want[i].y);
      if (d3) {
        EXPECT_EQ(calls[i].image, cache_texture_of(want[i].texture));
        EXPECT_FLOAT_EQ(calls[i].glow.scale, want[i].scale);
        EXPECT_FLOAT_EQ(calls[i].glow.angleZ, 0);
      } else {
        EXPECT_EQ(calls[i].image, sfx(want[i].member));
        EXPECT_EQ(calls[i].row, SDT_ROW_SHADOWLESS);
      }
    }
  }
  free_particles(nullptr, 0, parts);
}

TEST_F(EffectParticles, SoftwareParticlesAreYellowPixelsOnTheScreen) {
  Particle* p = make_particles(4);
  p[1].life = 0;   // dead: no pixel
  p[2].x = -5;     // off the left edge
  p[3].life = -3;  // a dying particle still shows
  frameScrollX = 50, frameScrollY = 100;
  slot(0, 24, 0, 0, {{13, 4}}, addr(p));
  draw_effect_slots();
  // The pixel's row is the ground y less half the height 4, less 25, less the scroll: 300 - 2 - 25
  // - 100 = 173. The columns are 100 - 50 = 50 and 130 - 50 = 80.
  EXPECT_EQ(pixel(50, 300 - 2 - 25 - 100), 0xFFE0);
  EXPECT_EQ(pixel(80, 300 - 2 - 25 - 100), 0xFFE0);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFE0), 2);
}

TEST_F(EffectParticles, DyingEmbersOfKind25TakeTheirSprites) {
  open_sfx({10021, 10033, 10012});
  Particle* p = make_particles(4);
  // At life -7 a rate of 1 moves the member on by 12, from 10021 to 10033. Life -50 is the last
  // that still shows a sprite, and -51 shows none.
  struct Case {
    int life, rate, member;
  } cases[] = {{-7, 0, 10021}, {-7, 1, 10033}, {-50, 0, 10012}, {-51, 0, -1}};
  for (int i = 0; i < 4; ++i)
    p[i].life = static_cast<int16_t>(cases[i].life), p[i].rate = static_cast<uint8_t>(cases[i].rate);
  for (bool d3 : {false, true}) {
    SCOPED_TRACE(d3);
    reset_draw_recorder();
    use_3d(d3);
    slot(0, 25, 0, 0, {{13, 4}}, addr(p));
    draw_effect_slots();
    EXPECT_EQ(sfx_members({10021, 10033, 10012}), (std::vector<int>{10021, 10033, 10012}));
    EXPECT_EQ(rec.of("sprite")[0].y, 300 - 2 - 25);
    // Direct3D adds one call for the particles, while the embers remain sprites on both paths.
    EXPECT_EQ(rec.of("particles").size(), d3 ? 1u : 0u);
  }
}

TEST_F(EffectParticles, AHitMarkIsCentredAboveItsPoint) {
  open_art({16259});
  Particle* p = make_particles(2);
  slot(0, 17, 300, 300, {{3, 0}, {12, -1}, {13, 2}}, addr(p));
  draw_effect_slots();
  const auto sprites = rec.of("sprite");
  ASSERT_EQ(sprites.size(), 1u);
  // The point (300, 300) puts the mark's corner at (298, 260).
  EXPECT_EQ(sprites[0].x, 300 + 2 - 4);
  EXPECT_EQ(sprites[0].y, 300 + 3 - 3 - 40);
  const auto drawn = rec.of("particles");
  // Both particles go out in a single call, besides the mark's sprite.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].y, 50);
}

TEST_F(EffectParticles, SmokeDrawsOneSpriteAParticleWithout3d) {
  open_art({17970});
  Particle* p = make_particles(3, 0);
  slot(0, 16, 0, 0, {{6, 200}, {7, 100}, {13, 3}}, addr(p));
  draw_effect_slots();
  const auto sprites = rec.of("sprite");
  ASSERT_EQ(sprites.size(), 3u);
  // Here particle positions count from the point in words 6 and 7. The third particle has x 20, so
  // it lands at 220, and at y 100 - 25 + 300 - 2 = 373.
  EXPECT_EQ(sprites[2].x, 200 + 20);
  EXPECT_EQ(sprites[2].y, 100 - 25 + 300 - 2);
}

TEST_F(EffectParticles, TurningBoltsNeedTheirOwnersFirstFigure) {
  units->add_troop(2, 1, {{4, 4}});
  // Troop 2 exists, -1 is no troop and slot 6 is empty, so just the first owner gets its three
  // bolts.
  for (int owner : {2, -1, 6}) {
    SCOPED_TRACE(owner);
    reset_draw_recorder();
    slot(0, 11, 0, 0, {{6, 3}, {10, owner}});
    draw_effect_slots();
    const auto bolts = rec.of("bolt");
    ASSERT_EQ(bolts.size(), owner == 2 ? 3u : 0u);
    for (const DrawCall& b : bolts) {
      // The starting point lies within 42 pixels of the corner for the owner's cell (4, 4): x from
      // 462 to 504 and y from 340 to 382.
      EXPECT_GE(b.x, 11 * 42);
      EXPECT_LE(b.x, 11 * 42 + 42);
      EXPECT_GE(b.y, 10 * 34);
      EXPECT_LE(b.y, 10 * 34 + 42);
      const int dx = b.x1 - b.x, dy = b.y1 - b.y;
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 16.0, 1.5);  // length 1 + 5 * 3, both steps truncated
      EXPECT_GE(b.row, 0);
      EXPECT_LE(b.row, 2);
    }
  }
}

}  // namespace
}  // namespace mainpasstest
