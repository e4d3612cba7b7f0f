#include "view/regiment_preview.h"

#include <functional>

#include "base/shared_flags.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "units_fixture.h"
#include "view/frame_state.h"

using namespace viewtest;

namespace {

constexpr uint16_t kBlack = 0;

int red_of(uint16_t p) { return pixelFormat565 ? p >> 11 : (p >> 10) & 0x1F; }
int blue_of(uint16_t p) { return p & 0x1F; }

class RegimentPreviewTest : public UnitsTest {
 protected:
  // A one-figure troop (its place is the target cell itself) whose ghost is a grey 10 x 10 sprite.
  void one_figure_troop() {
    const uint16_t grey = pixelFormat565 ? 0x8410 : 0x4210;
    for (uint32_t i = 0; i < battlegen::kTileBanks * kPaletteBankBytes / 2; ++i) paletteBanks[i] = grey;
    units->add_troop(3, 10, {{2, 2}});
    units->add_set(10, 0, {2, 1, 6});
    troops[3]->moveFlags = 1;
  }
  // The ghost's pixel: its hot spot (5, 9) lies at the place's screen position.
  uint16_t ghost_pixel(int col, int row, int rise = 0) {
    const int32_t x = (col + 8) * 42 - (row % 2 != 0 ? 21 : 0) - ((row - 2 + 7) % 2 != 0 ? 21 : 0);
    const int32_t y = (row + 6) * 34 - rise;
    return harness->frame_pixel(x, y - 4);
  }
  // Draws inside a frame at scroll (0, 0) over a black frame; the ground stays undrawn.
  void in_frame(const std::function<void()>& draw) {
    harness->poison(kBlack);
    passes.atFrameEnd = draw;
    harness->draw(0, 0);
    passes.atFrameEnd = nullptr;
  }
  void preview(int col, int row) {
    in_frame([=] { draw_regiment_preview(3, 0, 0, col, row); });
  }
};

TEST_F(RegimentPreviewTest, GhostTintFollowsTheCostOfThePlaceInBothPixelFormats) {
  for (bool rgb565 : {true, false}) {
    SCOPED_TRACE(rgb565 ? "5-6-5" : "5-5-5");
    open_map(16, 12, {1024, 768, rgb565});
    one_figure_troop();
    preview(4, 4);
    const uint16_t plain = ghost_pixel(4, 4);
    EXPECT_NE(plain, kBlack) << "a faint ghost on open ground";
    mapCells[cell(4, 4)].terrain = 25;  // impassable to everyone
    preview(4, 4);
    const uint16_t red = ghost_pixel(4, 4);
    EXPECT_NE(red, plain);
    EXPECT_GT(red_of(red), blue_of(red));
  }
}

TEST_F(RegimentPreviewTest, WallRaisesABlueGhostForFormationTroopsOnly) {
  for (bool rgb565 : {true, false}) {
    SCOPED_TRACE(rgb565 ? "5-6-5" : "5-5-5");
    open_map(16, 12, {1024, 768, rgb565});
    one_figure_troop();
    mapCells[cell(4, 4)].terrain = 19;  // a wall of no building: cover 170
    troops[3]->moveFlags = 0;
    troops[3]->figureCount = 1;
    preview(4, 4);
    const uint16_t blue = ghost_pixel(4, 4, 170);
    EXPECT_NE(blue, kBlack) << "raised by the wall's cover";
    EXPECT_EQ(ghost_pixel(4, 4), kBlack);
    EXPECT_GT(blue_of(blue), red_of(blue));
    troops[3]->moveFlags = 1;  // a block mover gets the red ghost where it stands
    preview(4, 4);
    EXPECT_GT(red_of(ghost_pixel(4, 4)), blue_of(ghost_pixel(4, 4)));
  }
}

TEST_F(RegimentPreviewTest, PlacesOffTheMapAndModelFiguresAreSkipped) {
  one_figure_troop();
  preview(-1, 4);
  preview(4, 40);
  figures[10]->classLetter = 240;
  preview(4, 4);
  EXPECT_EQ(ghost_pixel(4, 4), kBlack);
}

TEST_F(RegimentPreviewTest, GroupPreviewPlacesEachRegimentByItsLeadersDistance) {
  one_figure_troop();
  units->add_troop(4, 20, {{5, 2}});
  units->add_set(20, 0, {2, 1, 6});
  troops[4]->moveFlags = 1;
  troops[3]->groupLink = 3 << 16 | 4;
  troops[4]->groupLink = 3 << 16 | 0xFFFF;
  in_frame([] { draw_group_preview(4, 0, 0, 4, 4); });
  EXPECT_NE(ghost_pixel(4, 4), kBlack);
  EXPECT_NE(ghost_pixel(7, 4), kBlack);
  troops[4]->groupLink = 3 << 16 | 3;  // a broken chain that loops still ends
  in_frame([] { draw_group_preview(4, 0, 0, 4, 4); });
  troops[3]->figureCount = 0;
  in_frame([] { draw_group_preview(3, 0, 0, 4, 4); });
  EXPECT_EQ(ghost_pixel(4, 4), kBlack) << "a dead troop shows nothing";
}

}  // namespace
