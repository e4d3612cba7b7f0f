/*
 * Runs prepare_figure_entry on a single draw-list entry and checks its side effects: the entry's
 * sprite, the troop marker in the flat queue, the late and top lists, the troop's cry time and the
 * carried light. The inputs are globals such as fog, flags, screen size and the troop's fields.
 * Lists and queues grow with each call, so the loops empty them before calling again. The last
 * test checks the clipping of the light block by itself.
 */
#include "view/figure_entry.h"

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/event_sound.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/thread.h"
#include "units_fixture.h"
#include "view/frame_state.h"
#include "view/light_calls.h"
#include "view/view_inputs.h"

using namespace viewtest;

namespace {

class FigureEntryTest : public UnitsTest {
 protected:
  // One troop of `size` figures from figure 10 on row 3, with a sprite set each; entry 0 is figure
  // 10 at screen (x, y).
  void SetUp() override {
    UnitsTest::SetUp();
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 5; ++i) cells.push_back({1 + i, 3});
    units->add_troop(3, 10, cells);
    for (int i = 0; i < 5; ++i) units->add_set(10 + i, 0, {});
    viewMap = visibilityMaps[0];
    add_draw_entry(DL_FIGURE, 10, 0, 500, 400, 1, 3, cell(1, 3));
  }
};

TEST_F(FigureEntryTest, FigureOnAnUnseenCellGetsNoSpriteAndNoMarkerUnlessTheFogIsOff) {
  plat::flags_set(runFlags, RF_TROOP_MARKERS);
  // The run with the fog off must come last, because the marker checks after the loop read what it
  // queued.
  for (uint32_t fog : {0u, static_cast<uint32_t>(FOG_OFF)}) {
    SCOPED_TRACE(fog);
    fogOfWar = fog;
    flatSpriteQueue.count = 0;
    set_seen(1, 3, false);
    prepare_figure_entry(0);
    const bool shown = fog == FOG_OFF;
    EXPECT_EQ(drawListSprite[0] != nullptr, shown);
    EXPECT_EQ(flatSpriteQueue.count, shown ? 1 : 0);
    // The current troop is set even when the figure is hidden.
    EXPECT_EQ(currentTroop, 3);
  }
  EXPECT_EQ(flatSpriteQueue.kind[0], kTroopMarkerSprite);
  EXPECT_EQ(flatSpriteQueue.image[0], 10);
  EXPECT_EQ(flatSpriteQueue.object[0], 3);
  // The marker sits 10 pixels below the figure's y of 400.
  EXPECT_EQ(flatSpriteQueue.y[0], 410);
}

TEST_F(FigureEntryTest, FlyersAndClimbersAreDeferredAndOnlyGroundFiguresGetMarkers) {
  struct Case {
    uint8_t troopClass, flags;
    bool hoverOwnerZero;
    int late, top, markers;
  };
  // Class 'o' and flag 0x04 both send the figure to the late list, and 0x04 wins over 0x08 when
  // both are set (0x0C). Neither kind of deferred figure gets a marker. Flag 0x40 suppresses the
  // marker too, unless the troop's owner is 0.
  const Case cases[] = {
      {'a', 0, false, 0, 0, 1},    {'o', 0, false, 1, 0, 0},    {'a', 0x04, false, 1, 0, 0},
      {'a', 0x0C, false, 1, 0, 0}, {'a', 0x08, false, 0, 1, 0}, {'a', 0x40, false, 0, 0, 0},
      {'a', 0x40, true, 0, 0, 1},
  };
  plat::flags_set(runFlags, RF_TROOP_MARKERS);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.troopClass << " flags " << int(c.flags));
    lateList.count = topList.count = 0;
    flatSpriteQueue.count = 0;
    troops[3]->troopClass = c.troopClass;
    troops[3]->owner = c.hoverOwnerZero ? 0 : 1;
    figures[10]->figureFlags = c.flags;
    prepare_figure_entry(0);
    EXPECT_EQ(lateList.count, c.late);
    EXPECT_EQ(topList.count, c.top);
    EXPECT_EQ(flatSpriteQueue.count, c.markers);
  }
}

TEST_F(FigureEntryTest, FightingTroopCriesWhenLongSilentAndTheDiceAgree) {
  Troop& t = *troops[3];
  t.state = 3;
  frameStep = 1000;
  plat::srand(5);
  int cries = 0;
  for (int i = 0; i < 200; ++i) {
    // Every round starts with 200 steps of silence, since a cry stamps soundTime with the current
    // step and would keep the next rounds quiet.
    t.soundTime = 800;
    prepare_figure_entry(0);
    cries += t.soundTime == frameStep;
  }
  // Both bounds matter: no cry would mean the dice never agree, 200 would mean they are not asked.
  // The fixed seed makes the run repeatable.
  EXPECT_GT(cries, 0);
  EXPECT_LT(cries, 200);
  t.soundTime = 950;  // only 50 steps ago
  for (int i = 0; i < 50; ++i) prepare_figure_entry(0);
  EXPECT_EQ(t.soundTime, 950);
}

TEST_F(FigureEntryTest, CarriedLightAtNightByTroopSizeAndScreenWidth) {
  plat::flags_set(uiFlags, UF_DARKNESS);
  struct Case {
    int32_t width, height;
    int figuresLeft;
    uint8_t moveFlags;
    int light;  // -1 none
  };
  // Light 7 is the leader's facing 1 plus 6, the sprite direction. It needs the full five figures
  // and clear moveFlags; three figures, or moveFlags 1, give the round light instead. At 640
  // pixels wide there is no light at all.
  const Case cases[] = {{1024, 768, 5, 0, 7},
                        {1024, 768, 3, 0, kRoundLight},
                        {1024, 768, 5, 1, kRoundLight},
                        {800, 600, 5, 0, 7},
                        {640, 480, 5, 0, -1}};
  figures[10]->facing = 1;  // a set of type 5 keeps facing 1 under direction 7
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.figuresLeft << " " << int(c.moveFlags));
    screenWidth = c.width;
    screenHeight = c.height;
    troops[3]->figureCount = static_cast<uint8_t>(c.figuresLeft);
    troops[3]->moveFlags = c.moveFlags;
    passes.lights.clear();
    prepare_figure_entry(0);
    if (c.light < 0) {
      EXPECT_TRUE(passes.lights.empty());
      continue;
    }
    ASSERT_EQ(passes.lights.size(), 1u);
    EXPECT_EQ(passes.lights[0].index, c.light);
  }
  troops[3]->controller = 2;
  passes.lights.clear();
  // The last case left the width at 640, where no troop carries a light. Only at 1024 does the
  // empty list prove that the controller is the reason.
  screenWidth = 1024;
  prepare_figure_entry(0);
  EXPECT_TRUE(passes.lights.empty()) << "another player's troop carries no light";
}

TEST_F(FigureEntryTest, LightBlockIsClippedToTheLightMap) {
  screenWidth = 1024;
  screenHeight = 768;
  struct Case {
    int32_t x, y, dx, dy;
    bool placed;
    LightBlock block;
  };
  // Screen positions scale to a light map of 128 x 128, and the block starts 32 before the result.
  // For x = 1016 that is 127 - 32 = 95, which leaves 128 - 95 = 33 columns; for y = 760 it is 126
  // - 32 = 94, leaving 34 rows. The offsets are added after scaling: 128 + 40 - 32 = 136 lies past
  // the right edge.
  const Case cases[] = {
      {512, 384, 0, 0, true, {32, 32, 0, 0, 63, 63}},   // x * 128 / 1024 - 32 = 32
      {0, 0, 0, 0, true, {0, 0, 32, 32, 31, 31}},       // -32: starts at 0, 32 into the bitmap
      {1016, 760, 0, 0, true, {95, 94, 0, 0, 33, 34}},  // near the far edges
      {-300, 384, 0, 0, false, {}},                     // lx = -69
      {1024, 384, 40, 0, false, {}},                    // lx = 136
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    LightBlock b{};
    EXPECT_EQ(carried_light_block(c.x, c.y, c.dx, c.dy, &b), c.placed);
    // With nothing placed there is no block to compare, only the returned false.
    if (!c.placed) continue;
    EXPECT_EQ(b.col, c.block.col);
    EXPECT_EQ(b.row, c.block.row);
    EXPECT_EQ(b.srcCol, c.block.srcCol);
    EXPECT_EQ(b.srcRow, c.block.srcRow);
    EXPECT_EQ(b.width, c.block.width);
    EXPECT_EQ(b.rows, c.block.rows);
  }
}

}  // namespace
