// A demo battle drawn by the game's own view, as the battle-frame benchmark draws it: the level
// started by the battle start without the menus, the frame drawn in memory. The health bars over
// a flying figure, an arrow stuck in the ground, the rubble a destroyed wall leaves, the light a
// house throws at dusk and the pointer are pixels of that frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "battle/control/world_clock.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/troop_tables.h"
#include "battle_fixture.h"
#include "battlegen/battle_start.h"
#include "battlegen/frame_harness.h"
#include "core/init_globals.h"
#include "data/destructible_rows.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "display/frame_present.h"
#include "platform/window/input.h"
#include "programs/gh2/wire_hooks.h"
#include "render/primitives/primitives_init.h"
#include "support/demo_set.h"
#include "ui/screen/frame_sprites.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

namespace {

constexpr int kArrowObject = 20;         // an arrow stuck in the ground
constexpr int kFirstArrowPicture = 104;  // its effect pictures 104..115
constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kHealthBars = 0x4;
constexpr uint8_t kFliesHigh = 0x04;  // figure flag

class DemoBattleFrame : public gh2test::PlatformTest {
 protected:
  // The frame box's pieces lie in the general heap of the battle that read them.
  gh2test::ResetState state{battletest::reset_game_state, reset_frame_box};

  void SetUp() override {
    ASSERT_TRUE(gh2test::write_demo_set(home.path()));
    wire_game_hooks();
    ASSERT_NE(init_globals(), 0);
    harness = std::make_unique<battlegen::FrameHarness>();
    init_alpha_primitives(565);  // the level in the mode's pixel format
    start(level());
  }
  virtual std::string level() const { return "Grenzland"; }
  void start(const std::string& level) {
    ASSERT_TRUE(battlegen::start_level_battle(("c:\\gh2\\gh2level\\" + level + ".gh2").c_str(), {}));
    battlegen::enter_battle_mode();
    gameMode = GM_BATTLE;
  }
  void TearDown() override {
    battlegen::end_battle();
    harness.reset();
  }

  // The frame at the scroll position, the ground drawn anew.
  std::vector<uint16_t> frame(int32_t x, int32_t y) {
    groundDirty = GD_REDRAW_ALL;
    harness->draw(x, y);
    const uint16_t* p = harness->frame_pixels();
    return {p, p + kWidth * kHeight};
  }
  // Pixels that differ, leaving out the restless ones (the level's animations).
  int differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) const {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] && !restless[i];
    return n;
  }
  // Marks the pixels that change between frames at rest as restless.
  std::vector<uint16_t> settled_frame(int32_t x, int32_t y) {
    const std::vector<uint16_t> first = frame(x, y);
    for (int again = 0; again < 4; ++again) {
      const std::vector<uint16_t> next = frame(x, y);
      for (size_t i = 0; i < first.size(); ++i) restless[i] = restless[i] || next[i] != first[i];
    }
    return first;
  }

  // The first wall piece of the fort: its cell and map object.
  struct Wall {
    int cell = -1, object = 0;
  };
  static Wall fort_wall() {
    for (int cell = 0; cell < mapWidth * mapHeight; ++cell)
      for (int o = mapCells[cell].firstObject; o > 0 && o < mapObjectCount; o = mapObjects[o].next) {
        const int graphic = mapObjects[o].graphicId;
        if (graphic >= 0 && graphic < levelObjectCount && levelObjects[graphic].objId == objset::kTowerWall)
          return {cell, o};
      }
    return {};
  }
  // The scroll position that puts a cell in the middle of the view.
  static int32_t scroll_x(int cell) { return std::max(0, (cell % mapWidth + 7) * 42 - kWidth / 2); }
  static int32_t scroll_y(int cell) { return std::max(0, (cell / mapWidth + 8) * 34 - kHeight / 2); }

  std::vector<bool> restless = std::vector<bool>(kWidth * kHeight, false);
  std::unique_ptr<battlegen::FrameHarness> harness;
};

TEST_F(DemoBattleFrame, AHealthBarAndAnArrowInTheGroundArePixelsOfTheFrame) {
  Figure* figure = nullptr;
  for (int f = 1; f < kFigureSlots && figure == nullptr; ++f) figure = figures[f];
  ASSERT_NE(figure, nullptr) << "the level has its armies";
  // The view gives a bar to the figures that fly (the ground troops carry their markers): this one
  // is lifted into the air.
  figure->figureFlags |= kFliesHigh;
  // The figure's cell (drawn 7 columns and 8 rows from the map's pixel origin) in the view.
  const int col = figure->col.get(), row = figure->row.get();
  const int32_t scrollX = std::max(0, (col + 7) * 42 - kWidth / 2), scrollY = std::max(0, (row + 8) * 34 - kHeight / 2);

  // The health bars: settings bit 2, which the display copies into the render options each frame (the
  // harness draws without the display, so both are set here).
  settingsFlags.fetch_and(~kHealthBars);
  plat::flags_clear(renderOptions, RO_OPTION_BIT2);
  const std::vector<uint16_t> plain = frame(scrollX, scrollY);
  for (int again = 0; again < 4; ++again) {
    const std::vector<uint16_t> next = frame(scrollX, scrollY);
    for (size_t i = 0; i < plain.size(); ++i) restless[i] = restless[i] || next[i] != plain[i];
  }
  ASSERT_LT(std::count(restless.begin(), restless.end(), true), 2000) << "most of the frame holds still";
  settingsFlags.fetch_or(kHealthBars);
  plat::flags_set(renderOptions, RO_OPTION_BIT2);
  const std::vector<uint16_t> bars = frame(scrollX, scrollY);
  EXPECT_GT(differing(bars, plain), 20) << "the health bars over the figures";

  // An arrow in the ground three rows below the figure, as a missile leaves one.
  ASSERT_GT(create_map_object(kArrowObject, 0, 0, 0, kFirstArrowPicture, kCreateAlways, col, row + 3, 0), 0);
  EXPECT_GT(differing(frame(scrollX, scrollY), bars), 10) << "the arrow stuck in the ground";
}

// A wall broken by hits (a catapult's stones, a fire) leaves its rubble on its cell, drawn in place of
// the wall: the frame differs from the standing wall and from the cell with nothing on it.
TEST_F(DemoBattleFrame, ADestroyedFortWallLeavesItsRubbleInTheFrame) {
  const Wall wall = fort_wall();
  ASSERT_GE(wall.cell, 0) << "the fort has its walls";
  const int32_t x = scroll_x(wall.cell), y = scroll_y(wall.cell);
  const std::vector<uint16_t> standing = settled_frame(x, y);

  for (int hit = 0; hit < 8 && damage_cell_objects(-1, wall.cell, 40) > 0; ++hit) {
  }
  ASSERT_EQ(levelObjects[mapObjects[wall.object].graphicId].objId, objset::kRubble) << "destroyed";
  const std::vector<uint16_t> rubble = frame(x, y);
  EXPECT_GT(differing(rubble, standing), 50) << "the wall is gone";

  // The same frame without the object on its cell: what is left over is the rubble's picture.
  le16* link = &mapCells[wall.cell].firstObject;
  while (*link != wall.object) link = &mapObjects[*link].next;
  *link = mapObjects[wall.object].next;
  EXPECT_GT(differing(rubble, frame(x, y)), 50) << "the rubble is drawn";
}

// The interface goes into the frame last: the pointer, drawn where the mouse is, from the set's
// pictures.
TEST_F(DemoBattleFrame, ThePointerIsDrawnIntoTheFrameWhereTheMouseIs) {
  constexpr int32_t kX = 300, kY = 300, kBox = 32;
  // In full screen the frame moves the game mouse by the system pointer's distance from the
  // screen's centre: kept there, the pointer stands where the frame's mouse says.
  const auto frame_with_mouse = [&](int32_t x, int32_t y) {
    groundDirty = GD_REDRAW_ALL;
    EXPECT_TRUE(plat::SetCursorPos(kWidth / 2, kHeight / 2));
    harness->draw(0, 0, x, y + kViewMouseTopOffset);
    const uint16_t* p = harness->frame_pixels();
    return std::vector<uint16_t>(p, p + kWidth * kHeight);
  };
  const std::vector<uint16_t> away = frame_with_mouse(900, 600);
  for (int again = 0; again < 4; ++again) {
    const std::vector<uint16_t> next = frame_with_mouse(900, 600);
    for (size_t i = 0; i < away.size(); ++i) restless[i] = restless[i] || next[i] != away[i];
  }
  const std::vector<uint16_t> here = frame_with_mouse(kX, kY);
  int drawn = 0;
  for (int32_t y = kY - kBox / 2; y < kY + kBox / 2; ++y)
    for (int32_t x = kX - kBox / 2; x < kX + kBox / 2; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
      drawn += here[i] != away[i] && !restless[i];
    }
  EXPECT_GT(drawn, 40) << "the pointer round the mouse";
}

}  // namespace

namespace {

// The practice level, whose village has houses.
class DemoVillageFrame : public DemoBattleFrame {
 protected:
  std::string level() const override { return "0_Uebung"; }

  // The first standing building whose cell names it and whose open state has a picture.
  static int lit_house() {
    for (int i = 0; i < complexCount; ++i) {
      const Complex& k = complexes[i];
      const ObjectDefinition* d = object_definition(k.definition);
      const int anchor = k.anchorRow * mapWidth + k.anchorCol;
      if (d != nullptr && d->parts[1][0].code != kNoBuildingPart && (cellAreas[anchor].complexRef & kComplexNone) == i)
        return i;
    }
    return -1;
  }
};

// At dusk the frame is darkened; a standing house brightens the ground round its picture. The same
// frame with the house's cell naming no building is darker there, and only there.
TEST_F(DemoVillageFrame, AHouseThrowsItsLightAtDusk) {
  const int house = lit_house();
  ASSERT_GE(house, 0) << "the compiled level names each house on its cell";
  const Complex& k = complexes[house];
  const int cell = k.anchorRow * mapWidth + k.anchorCol;
  worldClock.ambient = 0xA0A0A0A0u;  // dusk: dim, yet bright enough for buildings to throw light
  // The battle tools' start turns the fog of war off (every object counts as seen, no light map over
  // the frame); here it is on, with every cell in sight.
  fogOfWar = 0;
  for (uint8_t* seen : visibilityMaps)
    if (seen != nullptr) std::fill(seen, seen + mapWidth * mapHeight, uint8_t{1});
  const int32_t x = scroll_x(cell), y = scroll_y(cell);
  const std::vector<uint16_t> lit = settled_frame(x, y);

  cellAreas[cell].complexRef = kComplexNone;
  const std::vector<uint16_t> unlit = frame(x, y);
  EXPECT_GT(differing(lit, unlit), 200) << "the house's light";
  // The house's place in the view (7 columns and 8 rows from the map's pixel origin).
  const int32_t houseX = (k.anchorCol + 7) * 42 - x, houseY = (k.anchorRow + 8) * 34 - y;
  int far = 0;
  for (size_t i = 0; i < lit.size(); ++i) {
    const int32_t px = static_cast<int32_t>(i % kWidth), py = static_cast<int32_t>(i / kWidth);
    far += lit[i] != unlit[i] && !restless[i] && (std::abs(px - houseX) > 200 || std::abs(py - houseY) > 200);
  }
  EXPECT_EQ(far, 0) << "the light lies round the house";
}

}  // namespace
