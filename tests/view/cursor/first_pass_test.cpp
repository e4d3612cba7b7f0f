/*
 * Checks the first drawing pass over the battle's draw list, which draws some entries at once,
 * queues others as flat sprites or puts them off to the late list, and also ages objects on the
 * map. A test adds a map object together with its draw entry, runs draw_first_pass and looks at
 * the picture, the lists and the object's parameters. Pictures are compared whole with a reference
 * drawn at the expected place. The lists and the picture keep their contents between passes, so a
 * test with several cases calls next_frame before each one; objects on the map are not removed by
 * it.
 */
#include <algorithm>

#include "base/shared_flags.h"
#include "battle/troops/effect_slot.h"
#include "core/ambient_sounds.h"
#include "core/game_clock.h"
#include "display/frame_present.h"
#include "gfx3d/effect_colours.h"
#include "pass_fixture.h"
#include "view/figure_entry.h"
#include "view/first_pass_effects.h"
#include "view/frame_passes.h"
#include "view/pass_sprites.h"

using namespace cursortest;

namespace {

class FirstPassTest : public PassTest {
 protected:
  void SetUp() override {
    PassTest::SetUp();
    // The pass looks up sight through viewMap. The test of open parts rewrites this same map to
    // hide and show the cells.
    viewMap = visibilityMaps[0];
  }
  // A drawList entry for a new object of `kind` on cell (col, row) at screen (300, 200).
  int entry(int kind, int graphic, uint8_t p1 = 0, int col = 4, int row = 4) {
    // The object and its draw entry share this index, which is returned so that a test can read
    // back what the pass changed in the object.
    const int index = units->add_object(col, row, static_cast<uint8_t>(kind), graphic, p1);
    add_draw_entry(static_cast<int16_t>(kind), static_cast<int16_t>(graphic), static_cast<int16_t>(index), 300, 200,
                   col, row, cell(col, row));
    return index;
  }
  void next_frame() {
    drawList.count = 0;
    flatSpriteQueue.count = 0;
    lateList.count = 0;
    clear_picture();
  }
};

TEST_F(FirstPassTest, RingsCountDownAndGoWhenTheyRunOut) {
  struct Case {
    uint8_t p1;
    int id;
    bool stays;
  };
  // The ring shown is p1 held to at most 9, and p1 then drops by one: 12 shows ring 9 and leaves
  // 11. A ring stays for 1 and for 127. It goes at 0 and from 128 up, where the byte would be
  // negative if read as signed.
  for (const Case& c : {Case{5, 5, true}, Case{12, 9, true}, Case{1, 1, true}, Case{0, 0, false}, Case{127, 9, true},
                        Case{128, 9, false}, Case{255, 9, false}}) {
    SCOPED_TRACE(int{c.p1});
    next_frame();
    const int index = entry(3, 0, c.p1);
    draw_first_pass();
    ASSERT_EQ(flatSpriteQueue.count, 1);
    EXPECT_EQ(flatSpriteQueue.kind[0], kRingSprite);
    EXPECT_EQ(flatSpriteQueue.object[0], c.id);
    EXPECT_EQ(flatSpriteQueue.x[0], 300);
    EXPECT_EQ(on_map(3, 4, 4), c.stays);
    if (c.stays) {
      EXPECT_EQ(units->object(index).params[0], c.p1 - 1);
      // A ring that stays is taken off the cell here, or the next case's on_map check would find
      // this one.
      remove_map_object(4, 4, index, kRemoveByIndex);
    }
  }
}

TEST_F(FirstPassTest, AFlashGrowsByThreeAndIsGoneWithinSevenFrames) {
  init_effect_colours();
  const int index = entry(15, 0xFFFF, 0);
  std::vector<int> sizes;
  // The same draw entry serves for every pass. The limit of 10 ends the loop if the flash never
  // leaves the map.
  for (int frame = 0; frame < 10 && on_map(15, 4, 4); ++frame) {
    draw_first_pass();
    sizes.push_back(units->object(index).params[0]);
  }
  // The seventh step would make 21 but is held at 20, and in that same pass the object goes. Its
  // last size can still be read through its index.
  EXPECT_EQ(sizes, (std::vector<int>{3, 6, 9, 12, 15, 18, 20}));
  EXPECT_FALSE(on_map(15, 4, 4));
}

TEST_F(FirstPassTest, IndexesOutsideTheirTablesDrawNothing) {
  // These members exist so that a wrong index could show up as a picture. Kind 12 on slot 7, for
  // example, would find member 500 if the slot's own kind were not compared.
  open_art({{500, {8, 8, 0, 0}}, {16848, {8, 8, 0, 0}}});
  units->add_obj_rows(2);
  effectSlots[7].kind = 11;  // a live slot of another kind
  effectSlots[7].step = 500;
  plat::flags_set(renderOptions, 0x2000);  // kind 0 see-through
  struct Case {
    int kind, graphic;
    uint8_t p1;
  };
  // The indexes lie just outside their ranges or further off: kEffectSlots is one past the last
  // slot, and graphic 2 is one past the two object rows. For kind 17 the low four bits of p1 are a
  // direction, so 22 asks for direction 6, while 15 has nothing in the high bits.
  const Case cases[] = {
      {8, -1, 0},  {8, kEffectSlots, 0}, {12, -1, 0}, {12, kEffectSlots, 0}, {12, 7, 0}, {87, 0, 0},
      {87, -3, 0}, {17, 0, 22},          {17, 0, 31}, {17, 0, 15},           {0, 2, 0},  {0, -1, 0},
      {28, 2, 0},  {28, 9, 0},           {34, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " graphic " << c.graphic << " p1 " << int{c.p1});
    next_frame();
    entry(c.kind, c.graphic, c.p1);
    draw_first_pass();
    EXPECT_TRUE(blank());
    EXPECT_EQ(flatSpriteQueue.count, 0);
  }
}

TEST_F(FirstPassTest, ArtGraphicsSitWhereTheirKindPutsThem) {
  const Shape shape{10, 6, 3, 2};
  open_art({{500, shape},
            {16848, shape},
            {16849, shape},
            {16888, shape},
            {18045, shape},
            {18044, shape},
            {18017, shape},
            {18012, shape},
            {10017, shape},
            {30208, shape}});
  effectSlots[7].kind = 12;
  effectSlots[7].step = 500;
  struct Case {
    const char* what;
    int kind, graphic;
    uint8_t p1;
    int row, member, x, y;
  };
  // The bridge members fit 16848 + 10 * direction + stage - 1, with the stage in the high four
  // bits of p1: 20 is stage 1 in direction 4, so 16888. Barricades stand 21 pixels further right
  // on even rows than on odd ones.
  const Case cases[] = {
      {"an effect picture", 12, 7, 0, 4, 500, 340, 160},
      {"a bridge begun, direction 0", 17, 0, 16, 4, 16848, 345, 215},
      {"a bridge further on", 17, 0, 32, 4, 16849, 345, 215},
      {"a bridge begun, direction 4", 17, 0, 20, 4, 16888, 260, 240},
      {"a barricade on an even row", 34, 0, 5, 4, 18045, 342, 220},
      {"a barricade on an odd row", 34, 0, 3, 3, 18044, 321, 220},
      {"a fence at its height", 45, 0, 12, 4, 18017, 300 + 21 + 3 - 5, 200 + 20 + 2 - 3},
      {"a fence rising", 47, 0, 3, 4, 18012, 300 + 21 + 3 - 5, 200 + 20 + 2 - 3},
      {"a marker", 46, 0, 0, 4, 10017, 305, 166},
      {"a gate tower", 37, 0, 3, 4, 30208, 300 + 21 + 3, 200 - 80 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this check a missing member could give a blank reference, which would match a pass
    // that drew nothing.
    ASSERT_NE(art_sprite(c.member), nullptr);
    next_frame();
    entry(c.kind, c.graphic, c.p1, 4, c.row);
    draw_first_pass();
    EXPECT_EQ(picture, reference(art_sprite(c.member), c.x, c.y));
  }
}

TEST_F(FirstPassTest, TallPartsAreDeferredAndScreenSpritesQueued) {
  // Twenty ticks make one step, so the clock stands at step 6. The fire with p1 3 then shows
  // picture (3 + 6) % 8 = 1 of its eight.
  gameClock.AddTicks(20 * 6);
  frameStep = gameClock.GetStepCount();
  entry(4, 0);
  entry(29, 0);
  entry(88, 0);
  entry(89, 1);
  entry(90, 1);
  entry(24, 1, 3);
  entry(24, 2, 3);  // a fire without a picture only sounds
  draw_first_pass();
  // The late list holds positions in the draw list, not object indexes: the first three entries
  // are the ones put off.
  EXPECT_EQ(std::vector<int16_t>(lateList.entry, lateList.entry + lateList.count), (std::vector<int16_t>{0, 1, 2}));
  ASSERT_EQ(flatSpriteQueue.count, 3);
  EXPECT_EQ(flatSpriteQueue.kind[0], 89);
  EXPECT_EQ(flatSpriteQueue.kind[1], 90);
  EXPECT_EQ(flatSpriteQueue.kind[2], kFireSprite);
  EXPECT_EQ(flatSpriteQueue.object[2], 1398 + 8 + (3 + 6) % 8);
  EXPECT_EQ(ambienceCounters[ROW_FIRE], 10);
  EXPECT_EQ(currentEntry, -1);
}

TEST_F(FirstPassTest, DyingFiguresPlayTheirAnimationToTheLastFrame) {
  units->add_troop(2, 10, {{4, 4}});
  units->add_set(10, 0, {5, 3, 36});
  // The entry is added directly, since a dying figure's graphic is its figure number, here 10, and
  // no map object is made for it.
  add_draw_entry(11, 10, 0, 300, 200, 4, 4, cell(4, 4));
  std::vector<int> phases;
  for (int i = 0; i < 4; ++i) {
    draw_first_pass();
    phases.push_back(figures[10]->animFrame);
  }
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 2, 2}));
  EXPECT_NE(drawListSprite[0], nullptr);
  EXPECT_FALSE(blank());
}

TEST_F(FirstPassTest, IntactBuildingsWithHitPointsGetAHealthBar) {
  units->add_obj_rows(1);  // 10 x 10, hot spot (5, 9)
  plat::flags_set(runFlags, RF_TROOP_MARKERS);
  plat::flags_set(renderOptions, 0x8000);
  struct Case {
    uint16_t hp, maxHp;
    uint8_t state;
    int aux;  // -1: no bar
  };
  // The bar's length is 9 * hp / maxHp rounded down, so 500 of 1000 gives 4. A maximum of 0 gives
  // the full 9 with no division, while no hit points or state 4 gives no bar.
  for (const Case& c : {Case{500, 1000, 0, 4}, Case{1000, 1000, 2, 9}, Case{7, 0, 0, 9}, Case{0, 1000, 0, -1},
                        Case{500, 1000, 4, -1}}) {
    SCOPED_TRACE(testing::Message() << c.hp << "/" << c.maxHp << " state " << int{c.state});
    next_frame();
    const int b = units->add_building({{4, 4}}, c.state, 0);
    units->building(b).maxHp = c.maxHp;
    const int index = entry(0, 0);
    // The new object is turned into a building part: graphicId now names the building and extra
    // holds its hit points. The draw entry's graphic remains the object row to draw, so the two
    // numbers must be kept apart.
    units->object(index).type = 25;
    units->object(index).graphicId = static_cast<int16_t>(b);
    units->object(index).extra = static_cast<int16_t>(c.hp);
    drawList.graphic[0] = 0;
    draw_first_pass();
    if (c.aux < 0) {
      EXPECT_EQ(flatSpriteQueue.count, 0);
      continue;
    }
    ASSERT_EQ(flatSpriteQueue.count, 1);
    EXPECT_EQ(flatSpriteQueue.kind[0], kBuildingBarSprite);
    EXPECT_EQ(flatSpriteQueue.image[0], c.aux);
    EXPECT_EQ(flatSpriteQueue.object[0], index);
    EXPECT_EQ(flatSpriteQueue.y[0], 200 + 5 + 9 - 10);
  }
}

TEST_F(FirstPassTest, OpenPartsAreDrawnWhereTheyAreSeen) {
  units->add_obj_rows(1);
  struct Case {
    bool seen;
    uint32_t fog;
    bool drawn;
  };
  // An unseen part is left out unless bit 0x8 of fogOfWar is set, which has it drawn without
  // sight.
  for (const Case& c : {Case{true, 0, true}, Case{false, 0, false}, Case{false, 0x8, true}}) {
    SCOPED_TRACE(testing::Message() << c.seen << " fog " << c.fog);
    next_frame();
    for (int i = 0; i < mapCellCount; ++i) visibilityMaps[0][i] = c.seen ? 1 : 0;
    fogOfWar = c.fog;
    entry(28, 0);
    draw_first_pass();
    EXPECT_EQ(!blank(), c.drawn);
  }
}

}  // namespace
