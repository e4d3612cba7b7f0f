// The offered drawers: the homing trail on back-buffer pixels, the forked bolt's geometry and
// colours, the colour cycle's texels by phase, and the swirl's orbit.
#include "gfx3d/extra_drawers.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "battle/troops/effect_slot.h"
#include "core/game_clock.h"
#include "effect_fixture.h"
#include "gfx3d/texture.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/render_target.h"

namespace {

using namespace plat::d3d;

// Differs from the trail's white, so any 0xFFFF pixel found on the back buffer belongs to the
// trail.
constexpr uint16_t kBackground = 0x0842;

// The four vertices of one recorded draw. For a bolt segment vertices 0 and 2 form the starting
// short side and 1 and 3 the far one, so averaging each pair gives a point on the segment's middle
// line.
struct Quad {
  D3DTLVERTEX v[4];
  // The ends of the segment the quad covers (the middles of its short sides).
  float x0() const { return (v[0].sx + v[2].sx) / 2; }
  float y0() const { return (v[0].sy + v[2].sy) / 2; }
  float x1() const { return (v[1].sx + v[3].sx) / 2; }
  float y1() const { return (v[1].sy + v[3].sy) / 2; }
};

class ExtraDrawersTest : public gh2test::EffectTest {
 protected:
  void TearDown() override {
    reset_effect_slots();
    // The slots drop their pointers before the base class releases the textures, so none is left
    // pointing at a released texture.
    for (CTexture& t : textureSlots) t.texture = t.surface = nullptr;  // owned by the fixture
    gameClock.Reset();
    EffectTest::TearDown();
  }
  // Fills a slot for the drawers. The target goes into distX and distY as an absolute screen
  // point, not as an offset from the slot: a slot at 100 with its target 300 to the right gets
  // 400.
  static EffectSlot& slot_at(int i, int x, int y, int targetX, int targetY) {
    EffectSlot& s = effectSlots[i];
    s.kind = 30;
    s.x = static_cast<int16_t>(x);
    s.y = static_cast<int16_t>(y);
    s.distX = static_cast<int16_t>(targetX);
    s.distY = static_cast<int16_t>(targetY);
    return s;
  }
  // Turns the draws recorded since the last clear into quads, in drawing order. Each draw has to
  // carry exactly four vertices.
  std::vector<Quad> quads() const {
    std::vector<Quad> out;
    for (const RecordedCall& c : draws()) {
      EXPECT_EQ(c.data.size(), sizeof(Quad::v));
      Quad q;
      std::memcpy(q.v, c.data.data(), sizeof q.v);
      out.push_back(q);
    }
    return out;
  }
  // Makes a texture from texels listed row after row, taking the low byte of each value for Pal8
  // and the low two bytes otherwise. Rows are placed by the pitch, which may exceed the row's own
  // bytes. A short list leaves the remaining texels as created, and the fixture releases the
  // texture after the test.
  Texture* texture(int w, int h, TexFormat format, const std::vector<uint32_t>& texels) {
    Texture* t = nullptr;
    EXPECT_EQ(create_texture(w, h, pixel_format_of(format), &t), 0);
    const int bytes = format == TexFormat::Pal8 ? 1 : 2;
    TextureLock lock;
    t->Lock(&lock);
    for (int i = 0; i < w * h && i < static_cast<int>(texels.size()); ++i)
      std::memcpy(lock.pixels + (i / w) * lock.pitch + (i % w) * bytes, &texels[static_cast<size_t>(i)],
                  static_cast<size_t>(bytes));
    t->Unlock();
    textures.push_back(t);
    return t;
  }
  // Reads one texel back; v starts at 0 so that the upper bytes are clear for one- and two-byte
  // formats alike.
  static uint32_t texel(Texture* t, int x, int y) {
    TextureLock lock;
    t->Lock(&lock);
    uint32_t v = 0;
    std::memcpy(&v, lock.pixels + y * lock.pitch + x * (t->format() == TexFormat::Pal8 ? 1 : 2),
                t->format() == TexFormat::Pal8 ? 1 : 2);
    t->Unlock();
    return v;
  }
};

// ---- Homing trail ----

TEST_F(ExtraDrawersTest, HomingTrailStartsWithTheSlotsVectorAndEndsAtItsTarget) {
  open_display();
  // The slot keeps the address in a 32-bit field, so the block comes from window_alloc and goes
  // through to_addr32 instead of being an ordinary local array.
  float* block = static_cast<float*>(plat::window_alloc(8 * sizeof(float)));
  // The 20 is the x part of the first stretch, which therefore covers x 50 to 70 on row 60.
  const float stored[8] = {0, 0, 0, 20, 0, 0, 0, 0};
  std::memcpy(block, stored, sizeof stored);
  EffectSlot& s = slot_at(3, 100, 100, 400, 300);  // target 300 right, 200 down of the slot
  s.picture = static_cast<int32_t>(plat::to_addr32(block));

  // The trail's course depends on the random generator, so several fixed seeds are tried, each on
  // a freshly filled back buffer.
  for (unsigned seed : {1u, 7u, 99u}) {
    plat::srand(seed);
    fill_back(kBackground);
    plat::dd::Surface* back = dxDispDev->getBackBuffer();
    set_render_target(back->pixels(), back->pitch(), back->width(), back->height());
    begin_3d_pass();
    draw_homing_line(50, 60, 3);
    // This must be checked before the first pixel() call, which would itself end an open pass.
    EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS)) << "the trail closes the pass";

    for (int x = 50; x <= 70; ++x) EXPECT_EQ(pixel(x, 60), 0xFFFF) << "first stretch, x " << x;
    // The trail comes within a step or two of (350, 260) and does not run past it.
    int nearest = 1 << 30;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        // The slot-to-target vector (300, 200) is applied from the start (50, 60), giving (350,
        // 260). White pixels may overshoot that by 20 on either axis, and the nearest one, by its
        // larger axis distance, must be within 20.
        if (pixel(x, y) != 0xFFFF) continue;
        EXPECT_TRUE(x <= 370 && y <= 280) << "past the target at " << x << "," << y << " seed " << seed;
        nearest = std::min(nearest, std::max(std::abs(x - 350), std::abs(y - 260)));
      }
    EXPECT_LE(nearest, 20) << "seed " << seed;
  }
  EXPECT_EQ(std::memcmp(block, stored, sizeof stored), 0) << "the slot's data is left as it was";

  fill_back(kBackground);
  // The first call has a valid slot without data; the second uses an index one past the last slot.
  // The start pixel would be white if either drew.
  s.picture = 0;
  draw_homing_line(50, 60, 3);
  draw_homing_line(50, 60, kEffectSlots);
  EXPECT_EQ(pixel(50, 60), kBackground) << "no data, or no slot: no trail";
  plat::window_free(block);
}

// ---- Forked bolt ----

struct BoltCase {
  const char* what;
  int targetX, targetY;  // from a slot at (400, 300)
};

TEST_F(ExtraDrawersTest, BoltRunsFromTheSlotToItsTargetInAnyDirection) {
  open_display();
  const BoltCase cases[] = {{"right", 900, 300}, {"down", 400, 700}, {"up and left", 100, -100}};
  int allBranchQuads = 0;
  for (const BoltCase& c : cases) {
    for (unsigned seed : {2u, 5u, 11u, 40u}) {
      plat::srand(seed);
      slot_at(8, 400, 300, c.targetX, c.targetY);
      // Clearing the recorder leaves only this bolt's draws for quads() to collect.
      rec().clear();
      // The offsets 30 and 20 are subtracted from both ends: the bolt starts at (400 − 30, 300 −
      // 20) = (370, 280), and its target moves by the same amount. Colour 0 lets the drawer choose
      // the colours.
      draw_forked_bolt(8, 30, 20, 0);
      const std::vector<Quad> qs = quads();
      ASSERT_FALSE(qs.empty()) << c.what;
      const float length = std::hypot(static_cast<float>(c.targetX - 400), static_cast<float>(c.targetY - 300));
      // Unit vector from slot to target. The offsets cancel out because they shift both ends
      // alike.
      const float ax = static_cast<float>(c.targetX - 400) / length, ay = static_cast<float>(c.targetY - 300) / length;
      EXPECT_NEAR(qs[0].x0(), 370, 0.5) << c.what;
      EXPECT_NEAR(qs[0].y0(), 280, 0.5) << c.what;

      // The first quad belongs to the main path, so its colour tells the main path and forks from
      // the dimmer side branches.
      const uint32_t main = qs[0].v[0].color;
      bool reached = false;
      int branchQuads = 0;
      for (const Quad& q : qs) {
        // Sideways distance of the segment's end from the line from start to target.
        const float side = std::fabs((q.x1() - 370) * ay - (q.y1() - 280) * ax);
        if (q.v[0].color == main) {
          // The sideways limit is a fifth of the length plus 2 pixels for rounding: 102 for the
          // bolt to the right, which is 500 long.
          EXPECT_LE(side, length / 5 + 2) << c.what << " seed " << seed;
          reached |=
              std::hypot(q.x1() - static_cast<float>(c.targetX - 30), q.y1() - static_cast<float>(c.targetY - 20)) < 4;
          for (int shift : {0, 8, 16}) {
            EXPECT_GE((main >> shift) & 0xFF, 31u);
            EXPECT_LE((main >> shift) & 0xFF, 127u);
          }
        } else {
          ++branchQuads;
          for (int shift : {0, 8, 16}) {
            EXPECT_GE((q.v[0].color >> shift) & 0xFF, 15u);
            EXPECT_LE((q.v[0].color >> shift) & 0xFF, 31u);
          }
        }
      }
      EXPECT_TRUE(reached) << c.what << " seed " << seed;
      EXPECT_LE(branchQuads, 50 * 8) << c.what;
      allBranchQuads += branchQuads;

      // The main path and its forks are chains of joined segments; the main path and every fork
      // end near the target, the main path's pieces between the forks do not.
      int farEnds = 0;
      const Quad* last = nullptr;
      // True when a segment's end, projected on the line to the target, lies beyond 85% of the
      // length, such as more than 425 of 500.
      auto far_end = [&](const Quad& q) { return ((q.x1() - 370) * ax + (q.y1() - 280) * ay) > 0.85f * length; };
      for (const Quad& q : qs) {
        if (q.v[0].color != main) continue;
        // A gap of over half a pixel between one segment's end and the next one's start means a
        // new chain has begun, so the previous segment closed its chain. Side branches are skipped
        // above because they would break up the chains.
        if (last && std::hypot(q.x0() - last->x1(), q.y0() - last->y1()) > 0.5f && far_end(*last)) ++farEnds;
        last = &q;
      }
      // The last chain has no following segment to reveal its end, so it is counted here. Two to
      // four far ends stand for the main path with one to three forks.
      if (last && far_end(*last)) ++farEnds;
      EXPECT_GE(farEnds, 2) << c.what << " seed " << seed;
      EXPECT_LE(farEnds, 4) << c.what << " seed " << seed;
    }
  }
  // A single bolt may have no side branches, so only the sum over all twelve bolts has to be above
  // zero.
  EXPECT_GT(allBranchQuads, 0) << "side branches grow";
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_SRCBLEND), D3DBLEND_ONE);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_DESTBLEND), D3DBLEND_ONE);
}

TEST_F(ExtraDrawersTest, BoltOfAGivenColourUsesItThroughoutAndABoltOfNoLengthDrawsNothing) {
  open_display();
  textureSlots[45].texture = texture_of(0xFFFF);
  slot_at(1, 100, 100, 500, 400);
  draw_forked_bolt(1, 0, 0, 0x00336699);
  const std::vector<Quad> qs = quads();
  ASSERT_FALSE(qs.empty());
  // A given colour applies to the side branches as well, unlike colour 0, where they are dimmer
  // than the main path.
  for (const Quad& q : qs)
    for (const D3DTLVERTEX& v : q.v) EXPECT_EQ(v.color, 0x00336699u);
  EXPECT_EQ(rec().calls_named("SetTexture").back().args, (std::vector<uint32_t>{0, 1}));

  rec().clear();
  // Slot and target coincide, so there is no direction to draw in; the call after it passes an
  // index below the first slot. Neither may record a draw.
  slot_at(1, 100, 100, 100, 100);
  draw_forked_bolt(1, 0, 0, 0);
  draw_forked_bolt(-1, 0, 0, 0);
  EXPECT_TRUE(draws().empty());
}

// ---- Colour cycle ----

TEST_F(ExtraDrawersTest, ColourCycleRampsEightBitTexelsByPhase) {
  Texture* src = texture(2, 1, TexFormat::Pal8, {0, 128});
  Texture* dst = texture(2, 1, TexFormat::Pal8, {});
  textureSlots[5].texture = src;
  textureSlots[6].texture = dst;
  struct Step {
    int clockTicks;
    uint32_t at0, at128;  // the target texels of source texels 0 and 128
  };
  // Phase 0: sine 0 and its peak; 128 phases on (1920 ticks): the peak and the zero crossing.
  const Step steps[] = {{0, 128, 255}, {1920, 255, 128}, {1934, 255, 128}, {1935, 255, 127}};
  for (const Step& s : steps) {
    gameClock.SetCounters(0, 0, 0, s.clockTicks);
    cycle_texture_colours(5, 6);
    EXPECT_EQ(texel(dst, 0, 0), s.at0) << "ticks " << s.clockTicks;
    EXPECT_EQ(texel(dst, 1, 0), s.at128) << "ticks " << s.clockTicks;
  }
}

TEST_F(ExtraDrawersTest, ColourCycleGreysSixteenBitTexelsInTheTargetsFormat) {
  struct Case {
    const char* what;
    TexFormat target;
    uint32_t targetBefore;
    uint32_t at0, at8;  // source texels with low 5 bits 0 and 8: greys 16 and 31
  };
  // Grey 16 becomes 16, 32, 16 in 5-6-5 (0x8410), because green has one more bit and takes twice
  // the grey; grey 31 likewise gives green 62, hence 0xFFDF and not 0xFFFF.
  const Case cases[] = {{"5-6-5", TexFormat::Rgb565, 0, 0x8410, 0xFFDF},
                        {"5-5-5", TexFormat::Rgb555, 0, 0x4210, 0x7FFF},
                        {"1-5-5-5 keeps alpha", TexFormat::Argb1555, 0x8000, 0xC210, 0xFFFF},
                        {"4-4-4-4 is left", TexFormat::Argb4444, 0x1234, 0x1234, 0x1234}};
  for (const Case& c : cases) {
    reset_extra_drawers();
    // The first texel has full red and green but low five bits of 0, which shows that the upper
    // bits do not affect the grey.
    Texture* src = texture(2, 2, TexFormat::Rgb565, {0xFFE0, 0x0008, 0, 0});
    Texture* dst = texture(2, 2, c.target, std::vector<uint32_t>(4, c.targetBefore));
    textureSlots[5].texture = src;
    textureSlots[6].texture = dst;
    cycle_texture_colours(5, 6);
    EXPECT_EQ(texel(dst, 0, 0), c.at0) << c.what;
    EXPECT_EQ(texel(dst, 1, 0), c.at8) << c.what;
  }
}

TEST_F(ExtraDrawersTest, ColourCycleWritesOnlyWhereBothTexturesFitAndMatch) {
  Texture* wide = texture(4, 1, TexFormat::Pal8, {0, 0, 0, 0});
  Texture* tall = texture(1, 3, TexFormat::Pal8, {7, 7, 7});
  Texture* deep = texture(1, 1, TexFormat::Rgb565, {0x1111});
  textureSlots[1].texture = wide;
  textureSlots[2].texture = tall;
  textureSlots[3].texture = deep;
  // A 4 × 1 source and a 1 × 3 target share one texel, so only (0, 0) is written and the rows
  // below keep their 7.
  cycle_texture_colours(1, 2);
  EXPECT_EQ(texel(tall, 0, 0), 128u);
  EXPECT_EQ(texel(tall, 0, 1), 7u) << "the source has one row";
  cycle_texture_colours(1, 3);
  EXPECT_EQ(texel(deep, 0, 0), 0x1111u) << "8-bit texels do not cycle into 16-bit ones";
  // Slot numbers beyond either end of the table must simply return.
  cycle_texture_colours(1, 999);
  cycle_texture_colours(-1, 2);
}

// ---- Ray swirl ----

// Centres of the swirl's quads, relative to (x, y), turned back by the ellipse's tilt.
std::vector<std::pair<float, float>> orbit(const std::vector<Quad>& qs, int x, int y, float tiltDegrees) {
  const float t = tiltDegrees * std::numbers::pi_v<float> / 180;
  std::vector<std::pair<float, float>> out;
  for (const Quad& q : qs) {
    // These quads are laid out like screen quads: vertices 0 and 1 span the width, 0 and 2 the
    // height.
    const float cx = (q.v[0].sx + q.v[1].sx) / 2 - static_cast<float>(x);
    const float cy = (q.v[0].sy + q.v[2].sy) / 2 - static_cast<float>(y);
    // Rotation by minus the tilt. At 90 degrees a centre at (0, 100) comes back to (100, 0), the
    // end of the long axis.
    out.emplace_back(cx * std::cos(t) + cy * std::sin(t), -cx * std::sin(t) + cy * std::cos(t));
  }
  return out;
}

TEST_F(ExtraDrawersTest, SwirlGlowsCircleOnATurningFlatEllipse) {
  open_display();
  struct Case {
    int counter;
    float tilt;
  };
  // The tilt is a fifth of the counter in degrees: 450 gives 90 and 1000 gives 200.
  for (const Case c : {Case{0, 0}, Case{450, 90}, Case{1000, 200}}) {
    rec().clear();
    draw_ray_swirl(400, 300, c.counter);
    const std::vector<Quad> qs = quads();
    ASSERT_EQ(qs.size(), 25u);
    for (const auto& [ex, ey] : orbit(qs, 400, 300, c.tilt)) {
      // Dividing by the half axes 100 and 50 turns the ellipse into a unit circle, so each glow's
      // centre must have a radius of 1, within 4%.
      const float r = std::hypot(ex / 100, ey / 50);
      EXPECT_NEAR(r, 1.0, 0.04) << "counter " << c.counter << " at " << ex << "," << ey;
    }
    for (const Quad& q : qs) {
      EXPECT_EQ(q.v[1].sx - q.v[0].sx, 64);
      EXPECT_EQ(q.v[0].sy - q.v[2].sy, 64);
      EXPECT_EQ(q.v[0].color >> 24, 0xFFu);
      for (int shift : {0, 8, 16}) {
        EXPECT_GE((q.v[0].color >> shift) & 0xFF, 15u);
        EXPECT_LE((q.v[0].color >> shift) & 0xFF, 20u);
      }
    }
  }
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_DESTBLEND), D3DBLEND_ONE);
}

TEST_F(ExtraDrawersTest, SwirlGlowsKeepTheirStartAndMoveOneToTwoDegreesACount) {
  open_display();
  // Draws the swirl at a counter and returns each glow's angle in degrees. Dividing by the half
  // axes first gives the angle along the ellipse's circle, which advances evenly, unlike the angle
  // seen on the screen.
  auto angles = [this](int counter) {
    rec().clear();
    draw_ray_swirl(0, 0, counter);
    std::vector<float> out;
    for (const auto& [ex, ey] : orbit(quads(), 0, 0, 0))
      out.push_back(std::atan2(ey / 50, ex / 100) * 180 / std::numbers::pi_v<float>);
    return out;
  };
  const std::vector<float> first = angles(0);
  EXPECT_EQ(angles(0), first) << "drawn again from the same start";
  const std::vector<float> later = angles(4);  // same tilt, 4 counts on
  bool bothWays[2] = {false, false};
  for (size_t k = 0; k < first.size(); ++k) {
    // Brings the difference into −180 to 180, so a glow going from 179 to −177 counts as 4 degrees
    // and not −356.
    float turn = std::remainder(later[k] - first[k], 360.0f);
    // Four counts at one to two degrees make 4 to 8 degrees; the slack of 1.5 allows 2.5 to 9.5.
    EXPECT_GE(std::fabs(turn), 4 * 1.0 - 1.5) << k;
    EXPECT_LE(std::fabs(turn), 4 * 2.0 + 1.5) << k;
    bothWays[turn > 0] = true;
  }
  EXPECT_TRUE(bothWays[0] && bothWays[1]) << "glows turn either way round";
}

}  // namespace
