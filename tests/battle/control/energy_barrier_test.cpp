/*
 * Calls raise_energy_barrier on a 30 by 30 map and judges it by what it leaves behind. The fixture
 * walks the object list of each map cell and turns the barrier objects back into pixel positions
 * and link vectors. The tests compare these with the ring's geometry, with the terrain written
 * under it and with the returned count. Rings that lie partly or wholly off the map are covered as
 * well.
 */
#include "battle/control/energy_barrier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect_fixture.h"

namespace {

struct Segment {
  int x, y;    // map pixel without margin
  int dx, dy;  // the vector back to the previous point
};

class EnergyBarrierTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(30, 30, 256);
  }
  // The barrier segments in the order they were made.
  static std::vector<Segment> segments() {
    std::vector<Segment> out;
    for (int row = 0; row < mapHeight; ++row)
      for (int col = 0; col < mapWidth; ++col)
        for (int i = mapCells[row * mapWidth + col].firstObject; i > 0; i = mapObjects[i].next) {
          const MapObject& o = mapObjects[i];
          if (o.type != 12 || o.graphicId != kBarrierGraphic) continue;
          // Odd rows are shifted left by half a cell, 21 of 42 pixels. Params 1 and 2 hold the
          // offset from there.
          const int x = 42 * col - ((row & 1) ? 21 : 0) + o.params[1];
          const int y = 34 * row + o.params[2];
          // The cast to 16 unsigned bits keeps sign bits out of the shift. The low byte is dx and
          // the high byte dy, each signed: 0xF60A gives dx 10 and dy -10.
          const int extra = static_cast<uint16_t>(o.extra.get());
          out.push_back({x, y, static_cast<int8_t>(extra & 0xff), static_cast<int8_t>(extra >> 8)});
        }
    return out;
  }
  int terrain_cells(int terrain) const {
    int n = 0;
    for (const MapCell& c : cells) n += c.terrain == terrain;
    return n;
  }
};

TEST_F(EnergyBarrierTest, ARadiusOfThreeMakesSevenSegmentsAbout100PixelsApartOnItsRing) {
  const int count = raise_energy_barrier(15, 14, 3);
  const std::vector<Segment> made = segments();
  ASSERT_EQ(made.size(), 7u);
  EXPECT_EQ(count, 7 + 1000) << "every ring point lies on the map";
  const int x0 = 42 * 15, y0 = 34 * 14;
  for (const Segment& s : made) {
    const double r = std::hypot(s.x - x0, s.y - y0);
    // A radius of 3 cells is 3 * 42 = 126 pixels; the tolerance covers rounding to whole pixels.
    EXPECT_NEAR(r, 126, 1.5);
    // Seven even points on this ring stand 2 * 126 * sin(180 / 7 degrees), about 109 pixels,
    // apart.
    const double gap = std::hypot(s.dx, s.dy);
    EXPECT_GT(gap, 95);
    EXPECT_LT(gap, 115);
  }
  // Each ring cell became terrain 17; the centre did not.
  EXPECT_GT(terrain_cells(kBarrierTerrain), 12);
  EXPECT_NE(cell(15, 14).terrain, kBarrierTerrain);
  for (const Segment& s : made) {
    // Undoes the pixel formula of segments(): the 21 pixels of an odd row are added back before
    // the division by 42.
    const int row = s.y / 34;
    const int col = (s.x + ((row & 1) ? 21 : 0)) / 42;
    EXPECT_EQ(cell(col, row).terrain, kBarrierTerrain);
  }
}

TEST_F(EnergyBarrierTest, SmallAndLargeRadiiGiveDefinedRings) {
  struct Case {
    int radius;
    int segments;
    bool terrain;
  } cases[] = {
      {-2, 0, false},                    // no ring
      {0, 0, false},                     // no ring
      {1, 2, true},                      // narrower than the spacing: two segments on opposite sides
      {2, 4, true},   {5000, 0, false},  // taken as 1000 cells: the ring lies off the map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    make_effect_map(30, 30, 256);
    const int count = raise_energy_barrier(15, 15, c.radius);
    EXPECT_EQ(static_cast<int>(segments().size()), c.segments);
    EXPECT_EQ(terrain_cells(kBarrierTerrain) > 0, c.terrain);
    EXPECT_EQ(count, c.terrain ? c.segments + 1000 : 0);
  }
}

TEST_F(EnergyBarrierTest, PointsOffTheMapAreSkipped) {
  // The centre is the corner cell, so much of the ring has negative coordinates. The part of the
  // count beyond the segments then stays below the 1000 of a full ring.
  const int count = raise_energy_barrier(0, 0, 3);
  const int made = static_cast<int>(segments().size());
  EXPECT_GT(made, 0);
  EXPECT_LT(made, 7);
  EXPECT_GT(count, made);
  EXPECT_LT(count, made + 1000);
}

}  // namespace
