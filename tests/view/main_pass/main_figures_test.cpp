// Figures in the main pass: body, outline, markers, model effects, torch light, covered records.
#include "battle/troops/troop_records.h"
#include "gfx3d/light_map.h"
#include "main_pass_fixture.h"
#include "render/blit/sprite_draw_table.h"
#include "view/frame_passes.h"
#include "view/hooks.h"
#include "view/level_inputs.h"
#include "view/main_pass_kinds.h"
#include "view/model_effects.h"
#include "view/view_inputs.h"

namespace main_figures_test {

using namespace mainpasstest;

namespace {

// The figures of a troop are numbered on from its leader, so 11 is the follower on the second
// cell, (5, 4).
constexpr int kTroop = 3, kLeader = 10, kSecond = 11;

class MainFiguresTest : public MainPassTest {
 protected:
  void SetUp() override {
    MainPassTest::SetUp();
    open_art({10050, 10053});
    units->add_obj_rows(1, 1);
    body = units->obj_row(0).frames[0].get<const RleSprite>();
    units->add_troop(kTroop, kLeader, {{4, 4}, {5, 4}});
    // A strength above 1 is what lets the flight marker appear; FlightAndReloadMarkers lowers it
    // to 1 to see the marker go.
    troops[kTroop]->fullStrength = 2;
  }
  Troop& troop() { return *troops[kTroop]; }
  Figure& figure(int f = kLeader) { return *figures[f]; }
  // One figure entry at (300, 200) with the body sprite unless told otherwise; the pass run.
  void draw(int f = kLeader, bool withSprite = true) {
    // List and recorder both start empty, so a test can call draw() again and see just the newest
    // pass. flatSpriteQueue is not cleared here, so the tests that count its records do that
    // themselves.
    drawList.count = 0;
    rec = DrawRecorder{};
    const int e = entry(DL_FIGURE, static_cast<int16_t>(f), 0, 4, 4, 300, 200);
    drawListSprite[e] = withSprite ? body : nullptr;
    draw_main_pass();
  }
  const RleSprite* body = nullptr;
};

TEST_F(MainFiguresTest, OutlineOfTargetAndSelectedTroops) {
  const OutlineColours colours = outline_colours();
  // Halving a 5-6-5 channel keeps to its own bits: red 31 becomes 15, or 0x7800, and green 63
  // becomes 31, or 0x03E0. The target colour is thus full green with half red and half blue.
  EXPECT_EQ(colours.target, 0x07E0 | 0x7800 | 0x000F);
  EXPECT_EQ(colours.selected, 0xF800 | 0x03E0);
  EXPECT_EQ(colours.passive, 0x001F | 0x7800 | 0x03E0);
  // Static storage lets the hook read the current case's value without a capture.
  static int32_t selection = 0;
  viewHooks.testSelection = [](int32_t t) { return t == kTroop ? selection : -1; };
  struct Case {
    const char* what;
    int target, selected, active, groupLeader, listed;
    int outline;  // 0 none, 1 target, 2 selected, 3 passive
  };
  // Being the target outranks being selected: the second case meets both conditions and gets
  // outline 1. With activeTroop at -1 a selected troop gets the passive colour instead of the
  // selected one.
  const Case cases[] = {
      {"nobody's", -1, -1, 0, -1, 0, 0},
      {"the target", kTroop, kTroop, 0, -1, 1, 1},
      {"selected while a troop is active", -1, kTroop, 0, -1, 0, 2},
      {"selected while none is", -1, kTroop, -1, -1, 0, 3},
      {"in the selected group", -1, 7, 0, 9, 0, 2},
      {"in the selection list", -1, 7, -1, -1, 2, 3},
      {"not in the selection list", -1, 7, 0, -1, -2, 0},
  };
  // The group leader sits in the upper 16 bits, where the case with leader 9 finds its match.
  troop().groupLink = 9 << 16 | 0xFFFF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    targetTroop = c.target, selectedTroop = c.selected, activeTroop = c.active;
    selectedGroupLeader = c.groupLeader;
    selection = c.listed;
    draw();
    const std::vector<DrawCall> sprites = rec.of("sprite"), outlines = rec.of("recoloured");
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].row, SDT_ROW_DEFAULT);
    EXPECT_TRUE(sprites[0].secondHalf);
    ASSERT_EQ(outlines.size(), c.outline != 0 ? 1u : 0u);
    if (c.outline == 0) continue;
    const uint16_t expected[] = {0, colours.target, colours.selected, colours.passive};
    EXPECT_EQ(outlines[0].param, expected[c.outline]);
    EXPECT_EQ(outlines[0].image, body);
    EXPECT_EQ(outlines[0].x, 300);
  }
}

TEST_F(MainFiguresTest, FlightAndReloadMarkers) {
  struct Case {
    const char* what;
    int figure, fullStrength;
    uint8_t state, reload;
    int marker;  // 0 none
  };
  // The flight marker shows for a follower too, while the reload marker is the leader's alone and
  // shows at reload 2 but not at 1.
  const Case cases[] = {
      {"a fleeing troop", kSecond, 2, B_FLUCHT_2, 0, 10050}, {"a fleeing single figure", kLeader, 1, B_FLUCHT_2, 0, 0},
      {"a reloading leader", kLeader, 2, B_NIX, 2, 10053},   {"a leader at reload 1", kLeader, 2, B_NIX, 1, 0},
      {"a reloading follower", kSecond, 2, B_NIX, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    troop().fullStrength = static_cast<uint8_t>(c.fullStrength);
    troop().state = c.state;
    figure(c.figure).reload = c.reload;
    draw(c.figure);
    const std::vector<DrawCall> sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), c.marker != 0 ? 2u : 1u);
    if (c.marker == 0) continue;
    // The body is drawn first and the marker second, so the marker lies over it.
    EXPECT_EQ(sprites[1].image, art(c.marker));
    // The body's top centre, plus the marker's hot spot, raised by its height.
    const int top = 300 - sprite_hot_x(*body) + sprite_width(*body) / 2, head = 200 - sprite_hot_y(*body);
    EXPECT_EQ(sprites[1].x, top + 2);
    EXPECT_EQ(sprites[1].y, head + 3 - 6);
  }
}

TEST_F(MainFiguresTest, FadedFiguresUseTheLevelRowAndFlyersAreLeftToLaterPasses) {
  figure().figureFlags = 0x40;
  draw();
  ASSERT_EQ(rec.of("sprite").size(), 1u);
  EXPECT_EQ(rec.of("sprite")[0].row, SDT_ROW_LEVEL);
  EXPECT_EQ(rec.of("sprite")[0].param, 12u);
  // Either flag alone is enough to leave the recorder empty.
  for (uint8_t flags : {uint8_t{0x04}, uint8_t{0x08}}) {
    figure().figureFlags = flags;
    draw();
    EXPECT_TRUE(rec.calls.empty());
  }
}

TEST_F(MainFiguresTest, FigureWithoutSpriteIsAModelOrACoveredRecordWhileTheFogIsOff) {
  figure().classLetter = 0xF1;
  draw(kLeader, false);
  ASSERT_EQ(rec.of("model").size(), 1u);
  EXPECT_EQ(rec.of("model")[0].model, 7);
  EXPECT_EQ(rec.of("model")[0].modelColour, 0xFEFFFFFFu);
  EXPECT_FLOAT_EQ(rec.of("model")[0].scale, 2.0f);

  figure().classLetter = 'a';
  // FOG_OFF must come last, because the check after the loop reads the record that this round
  // leaves in the queue.
  for (uint32_t fog : {0u, static_cast<uint32_t>(FOG_OFF)}) {
    SCOPED_TRACE(fog);
    fogOfWar = fog;
    flatSpriteQueue.count = 0;
    draw(kLeader, false);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(flatSpriteQueue.count, fog == FOG_OFF ? 1 : 0);
  }
  EXPECT_EQ(flatSpriteQueue.kind[0], kLeader);
}

TEST_F(MainFiguresTest, ModelEffectsTorchLightAndCoveringCells) {
  // Its address is all the test compares, so the contents stay unset.
  uint8_t round[1];
  lightBitmap = round;
  troop().rangedKind = 27;
  figure().animKind = 8;
  figure().animFrame = 2;
  mapCells[cell(4, 4)].graphic = 0x8000;
  troopEffects[1].effectValue = 300;
  struct Case {
    const char* what;
    uint32_t ref;
    uint8_t marks;
    int models;
    bool rest;  // the torch light and the covered record follow
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, true},
      {"an effect reference", 19u << 24 | 1, 0, 1, true},
      {"a possessed figure without references", 0, kFigurePossessed, 1, false},
      {"status bit 4 alone", 0, 0x10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reference holds the effect id in its top byte and the troopEffects index below: 19 << 24
    // | 1 names effect 19 with entry 1, whose value is 300. Zero means no reference.
    troop().effectRefs[3] = c.ref;
    // A possessed figure can move an idle troop into the fight, so each case starts with the troop
    // already fighting.
    troop().state = B_KAMPF;
    // Status bit 4 draws no model by itself, yet like possession it leaves out the light and the
    // covered record.
    figure().figureMarks = c.marks;
    flatSpriteQueue.count = 0;
    draw();
    EXPECT_EQ(rec.of("model").size(), static_cast<size_t>(c.models));
    const std::vector<DrawCall> lights = rec.of("light");
    ASSERT_EQ(lights.size(), c.rest ? 1u : 0u);
    EXPECT_EQ(flatSpriteQueue.count, c.rest ? 1 : 0);
    if (!c.rest) continue;
    EXPECT_EQ(lights[0].param, 3u * 128);
    EXPECT_EQ(lights[0].image, round);
  }
}

}  // namespace
}  // namespace main_figures_test
