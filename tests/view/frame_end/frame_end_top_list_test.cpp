// The frame end's walks over topList and its covered figures: ring markers counting down, flying
// figures with their shadows and bobbing bars, the outlines of a selected battle group, and the
// silhouettes of covered figures.
#include <vector>

#include "base/shared_flags.h"
#include "battle/troops/troop_records.h"
#include "core/game_clock.h"
#include "display/frame_present.h"
#include "frame_end_fixture.h"
#include "render/blit/sprite_draw_table.h"
#include "view/hooks.h"
#include "view/level_inputs.h"
#include "view/main_pass_kinds.h"
#include "view/view_inputs.h"

using namespace frameendtest;
using mainpasstest::DrawCall;
using mainpasstest::late;
using mainpasstest::LateCall;
using mainpasstest::rec;

namespace {

constexpr int kTroop = 3, kLeader = 10, kOther = 4, kOtherLeader = 20;

class TopListTest : public FrameEndTest {};

// The height of the bobbing for the current clock count: it climbs from 0 to 5 and falls back
// within ten counts, so a remainder of 7 gives 10 - 7 = 3. It matches the drawn frame as long as
// the clock has not moved since run().
int bob() {
  const int m = gameClock.GetFrameCount2() % 10;
  return m < 5 ? m : 10 - m;
}

TEST_F(TopListTest, RingMarkerShrinksItsBarAndGoesWhenItRunsOut) {
  struct Case {
    int countdown;
    int bar;       // the bar of the first frame
    bool removed;  // in that frame
    int countdownAfter;
  };
  // The countdown byte acts as a signed number that is tested before it is lowered: 128 and 255
  // mean -128 and -1, so like 0 they have run out, while 127 is the highest that stays. The frame
  // that removes the marker still draws it and still counts down, which takes 0 round to 255.
  const Case cases[] = {
      {0, 9, true, 255},    {128, 0, true, 127}, {255, 0, true, 254},
      {127, 0, false, 126}, {12, 8, false, 11},  {11, 9, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countdown);
    // top_entry() appends, so without this the marker of the row before would be drawn again.
    clear_lists();
    const int object = units->add_object(4, 4, 3, 0, static_cast<uint8_t>(c.countdown));
    top_entry(3, 0, static_cast<int16_t>(object), 300, 200);
    run();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(bar_of(sprites[0].image), c.bar);
    EXPECT_EQ(sprites[0].x, 300);
    EXPECT_EQ(sprites[0].y, 210);
    EXPECT_EQ(late.of("remove").size(), c.removed ? 1u : 0u);
    EXPECT_EQ(units->object(object).params[0], c.countdownAfter);
  }
}

TEST_F(TopListTest, RingMarkerFromTwelveIsDrawnThirteenTimes) {
  const int object = units->add_object(4, 4, 3, 0, 12);
  std::vector<int> bars;
  // The limit of 20 ends the loop should the marker never be removed. Counting from 12 down to 0
  // takes 13 frames, the last of which both draws and removes it.
  for (int frame = 0; frame < 20 && late.of("remove").empty(); ++frame) {
    clear_lists();
    top_entry(3, 0, static_cast<int16_t>(object), 300, 200);
    run();
    bars.push_back(bar_of(rec.of("sprite").at(0).image));
  }
  EXPECT_EQ(bars, (std::vector<int>{8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST_F(TopListTest, FlyingFigureCastsItsShadowAndBarByItsAltitude) {
  Troop& t = units->add_troop(kTroop, kLeader, {{4, 4}});
  t.fullStrength = 2;
  // Bars need this option; HealthBarsWaitForTheirOption runs without it.
  plat::flags_set(renderOptions, RO_OPTION_BIT2);
  const RleSprite* body = figure_sprite(40, 60);
  struct Case {
    const char* what;
    int altitude, hp, perFigure;
    int bar;  // -1 none
  };
  // Bar 0 is a full one and 9 the emptiest, used from a tenth of the hit points downwards, while
  // 11 % still gives 8. With 0 hit points per figure there is no share to work out and no bar
  // appears.
  const Case cases[] = {
      {"on the ground, full", 0, 100, 100, 0}, {"on the ground, 11 %", 0, 11, 100, 8},    {"a tenth", 0, 10, 100, 9},
      {"no hit points", 0, 0, 100, 9},         {"no hit points per figure", 0, 5, 0, -1}, {"high up", 41, 100, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_lists();
    t.hitPoints = static_cast<uint16_t>(c.perFigure);
    figures[kLeader]->hp = static_cast<int16_t>(c.hp);
    figures[kLeader]->altitude = static_cast<uint8_t>(c.altitude);
    top_entry(DL_FIGURE, kLeader, 0, 300, 400, body);
    run();
    // Whole-number halving: altitude 41 gives 20, so the shadow falls at (280, 420). The bar uses
    // twice the half, 40 and not 41, and so lies at 400 + 40 + 10 = 450 less the bobbing.
    const int half = c.altitude / 2;
    const std::vector<DrawCall> shadows = rec.of("tinted");
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].x, 300 - half);
    EXPECT_EQ(shadows[0].y, 400 + half);
    EXPECT_EQ(shadows[0].param, 0x80000u);
    std::vector<DrawCall> bars;
    // The body is recorded as a sprite as well; bar_of() gives a negative number for it, which
    // keeps it out.
    for (const DrawCall& s : rec.of("sprite"))
      if (bar_of(s.image) >= 0) bars.push_back(s);
    ASSERT_EQ(bars.size(), c.bar >= 0 ? 1u : 0u);
    if (c.bar < 0) continue;
    EXPECT_EQ(bar_of(bars[0].image), c.bar);
    EXPECT_EQ(bars[0].x, 300);
    EXPECT_EQ(bars[0].y, 400 + 2 * half - bob() + 10);
  }
}

TEST_F(TopListTest, HealthBarsWaitForTheirOption) {
  Troop& t = units->add_troop(kTroop, kLeader, {{4, 4}});
  // With hit points set a bar would be possible, so its absence is down to the option.
  t.hitPoints = 100;
  figures[kLeader]->hp = 100;
  top_entry(DL_FIGURE, kLeader, 0, 300, 400, figure_sprite(40, 60));
  run();
  EXPECT_EQ(rec.of("tinted").size(), 1u);
  for (const DrawCall& s : rec.of("sprite")) EXPECT_EQ(bar_of(s.image), -1);
}

TEST_F(TopListTest, BothTroopsOfTheSelectedGroupAreOutlined) {
  Troop& a = units->add_troop(kTroop, kLeader, {{4, 4}});
  Troop& b = units->add_troop(kOther, kOtherLeader, {{5, 4}});
  // Both links carry troop 3, the selected group's leader, in the upper 16 bits. The lower 16 name
  // the other troop in the first link and hold 0xFFFF in the second.
  a.groupLink = (kTroop << 16) | kOther;
  b.groupLink = (kTroop << 16) | 0xFFFF;
  selectedTroop = kTroop;
  selectedGroupLeader = kTroop;
  const RleSprite* body = figure_sprite(40, 60);
  const OutlineColours colours = outline_colours();
  struct Case {
    const char* what;
    int active, target;
    uint16_t colour;
  };
  // The group shares one colour: with troop 3 active, troop 4 gets the selected colour too, and
  // with no troop active both turn passive.
  const Case cases[] = {{"a troop active", kTroop, -1, colours.selected}, {"none active", -1, -1, colours.passive}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    activeTroop = c.active;
    targetTroop = c.target;
    clear_lists();
    top_entry(DL_FIGURE, kLeader, 0, 300, 400, body);
    top_entry(DL_FIGURE, kOtherLeader, 0, 350, 400, body);
    run();
    const std::vector<DrawCall> outlines = rec.of("recoloured");
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].x, 300);
    EXPECT_EQ(outlines[1].x, 350);
    for (const DrawCall& o : outlines) EXPECT_EQ(o.param, c.colour);
    for (const DrawCall& s : rec.of("sprite")) {
      // The shadow is a drawing call of its own, so the body comes from the row without one.
      EXPECT_EQ(s.row, SDT_ROW_SHADOWLESS);
      EXPECT_TRUE(s.secondHalf);
    }
  }
}

TEST_F(TopListTest, TargetOutlineWinsAndStrangersGetNone) {
  units->add_troop(kTroop, kLeader, {{4, 4}});
  units->add_troop(kOther, kOtherLeader, {{5, 4}});
  // Troop 7 is neither of the two on the map, so troop 4 has no reason for an outline, and troop 3
  // has one just for being the target.
  activeTroop = 7;
  targetTroop = kTroop;
  const RleSprite* body = figure_sprite(40, 60);
  top_entry(DL_FIGURE, kLeader, 0, 300, 400, body);
  top_entry(DL_FIGURE, kOtherLeader, 0, 350, 400, body);
  run();
  const std::vector<DrawCall> outlines = rec.of("recoloured");
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].x, 300);
  EXPECT_EQ(outlines[0].param, outline_colours().target);
}

TEST_F(TopListTest, CoveredFiguresShowAsSilhouettesOfTheirTroopsColour) {
  Troop& a = units->add_troop(kTroop, kLeader, {{4, 4}});
  units->add_troop(kOther, kOtherLeader, {{5, 5}});
  units->add_set(kLeader, 0, {});
  units->add_set(kOtherLeader, 0, {});
  a.groupLink = 0;
  // Selected while no troop is active gives the passive colour; the other troop's silhouette is
  // 0xFFFF.
  selectedTroop = kTroop;
  activeTroop = -1;
  figures[kLeader]->pixelX = 3, figures[kLeader]->pixelY = 2;
  figures[kOtherLeader]->pixelX = 0, figures[kOtherLeader]->pixelY = 0;
  frameScrollX = 100, frameScrollY = 50;
  add_covered_figure(4, 4, kLeader);
  add_covered_figure(5, 5, kOtherLeader);
  run();
  const std::vector<DrawCall> shapes = rec.of("recoloured");
  ASSERT_EQ(shapes.size(), 2u);
  // The cell's position less the scroll and the figure's own pixel offset: 462 - 100 - 3 + 33 =
  // 392 across and 374 - 50 - 2 - 37 = 285 down. Cell (5, 5) is in an odd row, which moves it half
  // a column of 42, or 21, to the left.
  EXPECT_EQ(shapes[0].x, 11 * 42 - 100 - 3 + 33);
  EXPECT_EQ(shapes[0].y, 11 * 34 - 50 - 2 - 37);
  EXPECT_EQ(shapes[0].param, outline_colours().passive);
  EXPECT_EQ(shapes[1].x, 12 * 42 - 21 - 100 + 33);
  EXPECT_EQ(shapes[1].y, 12 * 34 - 50 - 37);
  EXPECT_EQ(shapes[1].param, 0xFFFFu);

  // Bit 0x08 suppresses the silhouette. The queue is emptied first so that nothing left from the
  // frame before can be drawn.
  figures[kOtherLeader]->figureFlags = 0x08;
  flatSpriteQueue.count = 0;
  add_covered_figure(5, 5, kOtherLeader);
  run();
  EXPECT_TRUE(rec.of("recoloured").empty());
}

}  // namespace
