/*
 * Tests the two map-sized work surfaces, the terrain minimap and the minimap with troops, from
 * creation through painting and copying to release. Their state lives in globals: the map size and
 * dxDispDev must be set before create_map_work_surfaces, which fills in the pixel pointers and the
 * common pitch. While those pointers are null, painting and copying do nothing.
 */
#include "display/map_surfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/troops/map_tables.h"
#include "dxdriver_fixture.h"
#include "platform/testing/dialog_recorder.h"

using dxtest::DriverTest;

namespace {

// A map five cells wide and three high, so a row of 16-bit pixels (10 bytes) is padded to a pitch
// of 12; the display in its game mode.
class MapSurfaces : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    mapWidth = 5;
    mapHeight = 3;
  }
  void TearDown() override {
    // The surfaces go first, while the driver that made them still exists; dxDispDev is cleared
    // before the base fixture ends.
    release_map_work_surfaces();
    dxDispDev = nullptr;
    mapWidth = mapHeight = 0;
    DriverTest::TearDown();
  }
  // Cell 4, 2 lies at byte 2 * 12 + 4 * 2 = 32 for a pitch of 12.
  static uint16_t at(const uint8_t* pixels, int col, int row) {
    uint16_t v;
    std::memcpy(&v, pixels + row * mapSurfacePitch + col * 2, 2);
    return v;
  }
  // Takes all 36 bytes of the three rows, padding included, so a stray write behind a row shows up
  // too.
  static std::vector<uint8_t> copy(const uint8_t* pixels) {
    return {pixels, pixels + static_cast<size_t>(mapSurfacePitch) * 3};
  }
};

}  // namespace

TEST_F(MapSurfaces, WithoutADisplayNoSurfaceIsMadeAndPaintingDoesNothing) {
  // The missing display is reported by the return code alone; no box appears.
  EXPECT_EQ(create_map_work_surfaces(), plat::dd::DDERR_INVALIDOBJECT);
  EXPECT_EQ(mapSurfacePixels, nullptr);
  EXPECT_EQ(cellColourMap, nullptr);
  EXPECT_EQ(mapSurfacePitch, 0);
  paint_cell_colour(0, 0, 1);
  paint_troop_minimap(0, 0, 1);
  copy_troop_minimap();
  EXPECT_TRUE(plat::dialog_message_boxes().empty()) << "nothing to report without a display";
}

TEST_F(MapSurfaces, TwoMapSizedSurfacesShareOnePitchAndTakeOnlyTheirOwnCells) {
  dxDispDev = &open(1);
  ASSERT_EQ(create_map_work_surfaces(), 0);
  ASSERT_NE(mapSurfacePixels, nullptr);
  ASSERT_NE(cellColourMap, nullptr);
  EXPECT_NE(mapSurfacePixels, cellColourMap);
  EXPECT_EQ(mapSurfacePitch, 12);
  EXPECT_EQ(mapSurface->width(), 5);
  EXPECT_EQ(cellColourSurface->height(), 3);

  // Clearing both surfaces makes the comparisons of whole buffers depend on the painted cells
  // only.
  std::memset(cellColourMap, 0, static_cast<size_t>(mapSurfacePitch) * 3);
  std::memset(mapSurfacePixels, 0, static_cast<size_t>(mapSurfacePitch) * 3);
  paint_cell_colour(4, 2, 0x1234);
  const std::vector<uint8_t> painted = copy(cellColourMap);
  // Column 5 of row 0 would fall on byte 10, inside the padding, where only the full copy can
  // reveal it.
  for (auto [c, r] : {std::pair{5, 0}, {-1, 0}, {0, 3}, {0, -1}}) paint_cell_colour(c, r, 0xFFFF);
  EXPECT_EQ(copy(cellColourMap), painted) << "cells off the map change nothing";
  EXPECT_EQ(at(cellColourMap, 4, 2), 0x1234);

  // Every pass starts the minimap with troops from the terrain minimap.
  paint_troop_minimap(1, 1, 0x0F0F);
  copy_troop_minimap();
  EXPECT_EQ(copy(mapSurfacePixels), painted);
  paint_troop_minimap(1, 1, 0x0F0F);
  paint_troop_minimap(5, 1, 0xFFFF);
  EXPECT_EQ(at(mapSurfacePixels, 1, 1), 0x0F0F);
  EXPECT_EQ(at(cellColourMap, 1, 1), 0) << "the terrain minimap keeps its own picture";
}

TEST_F(MapSurfaces, MakingThemAgainReleasesTheOldOnesAndReleasingForgetsThem) {
  dxDispDev = &open(1);
  ASSERT_EQ(create_map_work_surfaces(), 0);
  // Counted from here, remaking releases the two old surfaces, and the final release brings the
  // total to four.
  const int released = fake.surfacesReleased;
  mapWidth = 7;
  ASSERT_EQ(create_map_work_surfaces(), 0);
  EXPECT_EQ(fake.surfacesReleased, released + 2);
  EXPECT_EQ(mapSurface->width(), 7);
  // Seven pixels take 14 bytes, padded to 16.
  EXPECT_EQ(mapSurfacePitch, 16);

  release_map_work_surfaces();
  EXPECT_EQ(fake.surfacesReleased, released + 4);
  EXPECT_EQ(mapSurface, nullptr);
  EXPECT_EQ(mapSurfacePixels, nullptr);
  EXPECT_EQ(cellColourMap, nullptr);
  EXPECT_EQ(mapSurfacePitch, 0);
}

TEST_F(MapSurfaces, AFailedLockIsAnsweredWithItsError) {
  dxDispDev = &open(1);
  // The surfaces can be created but not locked. The lock's error is returned and both pointers
  // stay null, so the calls at the end have to leave without touching pixels.
  fake.fail["LockSurface"] = plat::dd::DDERR_SURFACELOST;
  EXPECT_EQ(create_map_work_surfaces(), plat::dd::DDERR_SURFACELOST);
  EXPECT_EQ(mapSurfacePixels, nullptr);
  EXPECT_EQ(cellColourMap, nullptr);
  paint_cell_colour(0, 0, 1);
  copy_troop_minimap();
}
