// Rain and snow over a fake world clock (the hooks' arrays and intensity) and a small map: what
// is drawn, how the particles fall, land, splash and respawn, and that whole-screen scrolls change
// nothing on screen.
#include "gfx3d/precipitation.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "battle/troops/hooks.h"
#include "battle/troops/map_records.h"
#include "battle/troops/map_tables.h"
#include "drawer_fixture.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "platform/sys/crt_rand.h"

namespace {

using namespace plat::d3d;
using gh2test::kBlue565;
using gh2test::kGreen565;
using gh2test::kRed565;

// Holds the particle state as plain values, so copying it takes a snapshot and assigning
// FakeClock{} clears it.
struct FakeClock {
  int32_t x[kPrecipitationParticles], height[kPrecipitationParticles], y[kPrecipitationParticles];
  uint8_t kind[kPrecipitationParticles];
  int intensity = 0, ticks = 0;
  uint8_t terrainClass = 0;
};
// It has to live at namespace scope, because the hook lambdas capture nothing and can reach it
// only by name.
FakeClock clock;

class PrecipitationTest : public gh2test::DrawerTest {
 protected:
  void SetUp() override {
    DrawerTest::SetUp();
    clock = FakeClock{};
    gfx3dHooks.precipitation = [] { return clock.intensity; };
    // The hook hands out pointers into clock, so the moves the drawers make land there and the
    // tests read them back. The order is x, height, y, kind, unlike the argument order of
    // particle().
    gfx3dHooks.precipitationArrays = [](PrecipitationArrays* out) {
      *out = PrecipitationArrays{clock.x, clock.height, clock.y, clock.kind};
      return true;
    };
    gfx3dHooks.screenToHexTerrain = [](int, int) { return clock.terrainClass; };
    troopsHooks.passTicks = [] { return clock.ticks; };
  }
  void TearDown() override {
    // mapCells points into this fixture's vector, which dies with the fixture, so the pointer has
    // to go first.
    mapCells = nullptr;
    mapWidth = mapHeight = 0;
    reset_troops_hooks();
    DrawerTest::TearDown();
  }
  // A map of one terrain.
  void map_of(int8_t terrain, int width, int height) {
    cells.assign(static_cast<size_t>(width * height), MapCell{});
    for (MapCell& c : cells) c.terrain = terrain;
    mapCells = cells.data();
    mapWidth = width;
    mapHeight = height;
  }
  static void particle(int i, int x, int y, int height, uint8_t kind) {
    clock.x[i] = x;
    clock.y[i] = y;
    clock.height[i] = height;
    clock.kind[i] = kind;
  }
  // Owns the memory behind mapCells, so it must not be resized between map_of() and the draw
  // calls.
  std::vector<MapCell> cells;
};

using Weather = void (*)(int, int, int);

TEST_F(PrecipitationTest, NoIntensityDrawsAndMovesNothing) {
  open();
  for (int i = 0; i < 10; ++i) particle(i, 100 + i, 200, 300, 0);
  const FakeClock before = clock;
  clock.ticks = 3;
  for (Weather w : {draw_rain, draw_snow}) {
    w(0, 0, 0);
    EXPECT_TRUE(draws().empty());
    EXPECT_TRUE(std::equal(clock.height, clock.height + 10, before.height));
    EXPECT_TRUE(std::equal(clock.kind, clock.kind + 10, before.kind));
  }
  // Intensity is above zero now, so an empty frame can come only from the hook returning false.
  clock.intensity = 10;
  gfx3dHooks.precipitationArrays = [](PrecipitationArrays*) { return false; };
  draw_rain(0, 0, 0);
  EXPECT_TRUE(draws().empty()) << "no particle arrays: nothing";
}

TEST_F(PrecipitationTest, ScrollingByAWholeScreenLeavesEveryParticleInItsScreenPlace) {
  open();
  clock.intensity = 40;
  clock.ticks = 1;
  // The places run past the 800 x 600 screen on several sides, for example x = -400 for particle 0
  // and 1152 for particle 16, so the wrap is tested with negative input too.
  for (int i = 0; i < 40; ++i)
    particle(i, (i * 97) % 1600 - 400, (i * 53) % 1200 - 300, 300 + i, static_cast<uint8_t>(i % 3));
  const FakeClock start = clock;
  // Both the particle state and the random seed are put back before each run, so the scroll is the
  // sole difference between the frames compared.
  for (Weather w : {draw_rain, draw_snow}) {
    std::vector<std::vector<std::vector<D3DTLVERTEX>>> frames;
    for (int screens : {0, 1, 3}) {
      clock = start;
      rec().clear();
      plat::srand(5);
      w(0, 37 + 800 * screens, 11 + 600 * screens);
      frames.push_back(primitives());
    }
    // One primitive per particle is required before the comparison, as the index p is used to
    // match the same particle in different frames.
    ASSERT_EQ(frames[0].size(), 40u);
    for (size_t f = 1; f < frames.size(); ++f)
      for (size_t p = 0; p < frames[0].size(); ++p)
        for (int v = 0; v < 3; ++v) {
          EXPECT_FLOAT_EQ(frames[f][p][v].sx, frames[0][p][v].sx) << "particle " << p;
          EXPECT_FLOAT_EQ(frames[f][p][v].sy, frames[0][p][v].sy) << "particle " << p;
        }
  }
}

// splash is the kind expected right after landing, and firstSlot the texture slot of the first of
// three splash pictures. In the table the slot is 36 more than the kind: 1 gives 37 and 11 gives
// 47.
struct LandingCase {
  const char* what;
  int8_t terrain;
  int mapSide;
  int scroll;
  uint8_t splash;
  int firstSlot;
};

TEST_F(PrecipitationTest, ADropAtHeightZeroLandsSplashesForThreeFramesAndRespawns) {
  const LandingCase cases[] = {
      {"on land", 0, 40, 0, 1, 37},
      {"on water", 10, 40, 0, 11, 47},
      {"far off the map, clamped to a water border cell", 12, 3, 5000, 11, 47},
  };
  open();
  for (const LandingCase& c : cases) {
    plant_slot(36, 0xFFFF);
    plant_slot(c.firstSlot, gh2test::kRedTexel);
    plant_slot(c.firstSlot + 1, gh2test::kGreenTexel);
    plant_slot(c.firstSlot + 2, gh2test::kBlueTexel);
    map_of(c.terrain, c.mapSide, c.mapSide);
    clock.intensity = 1;
    // With no ticks passed the fall step is 0, so the drop lands because of its height alone.
    clock.ticks = 0;
    clock.terrainClass = 255;
    // Adding the scroll's remainder keeps the drop at screen point (400, 300). For a scroll of
    // 5000 the remainders are 200 and 200, so it is placed at (600, 500).
    particle(0, 400 + c.scroll % 800, 300 + c.scroll % 600, 0, 0);

    rec().clear();
    draw_rain(0, c.scroll, c.scroll);
    EXPECT_EQ(draws().size(), 1u) << c.what << ": the streak is drawn in the landing frame";
    EXPECT_EQ(clock.kind[0], c.splash) << c.what;
    const uint16_t colours[3] = {kRed565, kGreen565, kBlue565};
    for (int frame = 0; frame < 3; ++frame) {
      // The back buffer is blanked first, so the pixel read below can't be left over from the
      // previous splash picture.
      fill_back(0);
      rec().clear();
      draw_rain(0, c.scroll, c.scroll);
      EXPECT_EQ(draws().size(), 1u) << c.what << ", splash " << frame;
      EXPECT_EQ(pixel(400, 302), colours[frame]) << c.what << ", splash " << frame;
    }
    rec().clear();
    draw_rain(0, c.scroll, c.scroll);
    EXPECT_TRUE(draws().empty()) << c.what << ": nothing in the respawn frame";
    EXPECT_EQ(clock.kind[0], 255) << c.what << ": the terrain class under the new place";
    EXPECT_GE(clock.height[0], 300);
    EXPECT_LE(clock.height[0], 600);
  }
}

TEST_F(PrecipitationTest, RainFallsByItsStepWithTheIntensityLimitedToTheArrays) {
  open();
  clock.intensity = 5000;
  clock.ticks = 1;
  // A height of 100 is far above the step of 4, so no particle lands and the heights can all be
  // compared with 96.
  for (int i = 0; i < kPrecipitationParticles; ++i) particle(i, i % 800, i % 600, 100, 0);
  draw_rain(0, 0, 0);
  EXPECT_EQ(draws().size(), static_cast<size_t>(kPrecipitationParticles));
  EXPECT_TRUE(std::all_of(clock.height, clock.height + kPrecipitationParticles, [](int h) { return h == 96; }))
      << "t x 1500 / 500 + t = 4";
}

TEST_F(PrecipitationTest, SlowSnowStillFallsByTwoAndSwaysOnFromAnyPhase) {
  open();
  clock.intensity = 150;
  clock.ticks = 1;
  // Phases 0 to 99 all occur, and particles 100 to 149 repeat the first fifty.
  for (int i = 0; i < 150; ++i) particle(i, 300, 200, 100, static_cast<uint8_t>(i % 100));
  clock.kind[7] = 255;  // a rain state left over from a weather change
  clock.height[9] = 2;  // reaches the ground this frame
  draw_snow(0, 0, 0);
  // Particle 9 lands in this frame and is still counted, so a flake is drawn in the frame that
  // respawns it.
  EXPECT_EQ(draws().size(), 150u);
  EXPECT_EQ(clock.height[0], 98) << "(1 x 150 / 500 + 1) / 2 = 0 becomes 2";
  EXPECT_EQ(clock.kind[0], 1);
  EXPECT_EQ(clock.kind[99], 0) << "the phase wraps to 0 at 100";
  EXPECT_EQ(clock.kind[7], 1) << "an unknown phase counts as 0";
  EXPECT_EQ(clock.kind[9], 0) << "respawned";
  EXPECT_GE(clock.height[9], 300);
  const auto flake = primitives()[0];
  // The expected y uses height 100, not the 98 left after the call, so the flake is drawn where it
  // was before this frame's fall.
  EXPECT_FLOAT_EQ(flake[1].sx, 300 + 10 + 9) << "phase 0 sways 10 right; size 200 x 16 / 600 + 4 = 9";
  EXPECT_FLOAT_EQ(flake[0].sy, 200 - 100 + 9);
}

}  // namespace
