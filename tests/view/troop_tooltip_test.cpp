/*
 * Checks when the troop card is drawn, how it fades in and where it lands. The tests set the hover
 * words and the mouse directly, call draw_troop_tooltip, and read what two replaced hooks
 * recorded: the card drawn into the panel surface and the blit of that panel to the screen. The
 * fade level lives on between calls and moves with the ticks passed, here a fixed 10 for each
 * draw.
 */
#include "view/troop_tooltip.h"

#include <vector>

#include "base/screen_mode.h"
#include "battle/troops/hooks.h"
#include "display/hooks.h"
#include "gfx3d/model_list.h"
#include "platform/ddraw/ddraw.h"
#include "units_fixture.h"
#include "view/hooks.h"
#include "view/level_inputs.h"

using namespace viewtest;

namespace {

// The fields are not in the order of the blit hook's parameters, where the pixels come before
// pitch and alpha, so the recording lambda reorders them.
struct Blit {
  int32_t x, y, width, height, pitch, alpha;
  const uint8_t* pixels;
};
// These records are at file scope because the hook lambdas capture nothing. They outlive a test,
// so SetUp empties them.
std::vector<Blit> blits;
std::vector<std::pair<int32_t, int32_t>> cards;  // troop, figure
int32_t ticks = 10;

// Troop 2 (figures 10, 11) and troop 3 (figure 20) of player 0 on a 1024 x 768 screen, with a
// 310 x 90 panel surface; the card drawer and the blit are recorded.
class TooltipTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    screenWidth = 1024;
    screenHeight = 768;
    units->add_troop(2, 10, {{1, 1}, {2, 1}});
    units->add_troop(3, 20, {{5, 5}});
    plat::dd::SurfaceDesc d;
    d.width = 310;
    d.height = 90;
    d.format = plat::dd::Format::Rgb565;
    ASSERT_EQ(plat::dd::create_surface(d, &panel), plat::dd::DD_OK);
    panelSurface = panel;
    blits.clear();
    cards.clear();
    ticks = 10;
    viewHooks.drawUnitCard = [](int32_t t, int32_t f, plat::dd::Surface*, int32_t, int32_t) {
      cards.push_back({t, f});
    };
    viewHooks.blitKeyedSprite16 = [](int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* p, int32_t pitch,
                                     int32_t alpha) {
      blits.push_back({x, y, w, h, pitch, alpha, p});
    };
    troopsHooks.passTicks = [] { return ticks; };
    point_at(2, 10, 500, 300);
  }
  void TearDown() override {
    // The global pointer is cleared before the release so that it never refers to a released
    // surface.
    panelSurface = nullptr;
    plat::dd::release_surface(panel);
    UnitsTest::TearDown();
  }
  void point_at(int32_t troop, int32_t figure, int32_t x, int32_t y) {
    hoverTroop = troop;
    hoverFigure = figure;
    displayHooks.viewMouse[0] = x;
    displayHooks.viewMouse[1] = y;
  }

  gh2test::ResetState hooks{reset_troops_hooks, reset_display_hooks};
  plat::dd::Surface* panel = nullptr;
};

TEST_F(TooltipTest, CardFadesInAndStartsOverForAnotherTroop) {
  std::vector<int32_t> levels;
  for (int i = 0; i < 8; ++i) draw_troop_tooltip();
  point_at(2, 11, 500, 300);  // another figure of the same troop goes on
  draw_troop_tooltip();
  point_at(3, 20, 500, 300);
  draw_troop_tooltip();
  for (const Blit& b : blits) levels.push_back(b.alpha);
  // Ten ticks add 40 to the level. Eight draws give 0, 40 and so on up to 240, then 280 is cut to
  // 255. The other figure of troop 2 stays at 255, and troop 3 starts at 0.
  EXPECT_EQ(levels, (std::vector<int32_t>{0, 40, 80, 120, 160, 200, 240, 255, 255, 0}));
  EXPECT_EQ(tooltipTroop, 3);
  ASSERT_EQ(cards.size(), 10u);
  EXPECT_EQ(cards[8], (std::pair<int32_t, int32_t>{2, 11}));
  EXPECT_EQ(blits[0].pixels, panel->pixels());
  // The pitch is that of the whole panel, 310 pixels x 2 bytes = 620, although only 150 pixels of
  // each row are shown.
  EXPECT_EQ(blits[0].pitch, 620);
  EXPECT_EQ(blits[0].width, 150);
  EXPECT_EQ(blits[0].height, 90);
}

// The three draws reach 80. The draw without a troop makes no blit and leaves the level alone, so
// the fourth blit has 80 + 40 = 120.
TEST_F(TooltipTest, NoTroopUnderTheMouseKeepsTheLevelForTheSameTroop) {
  for (int i = 0; i < 3; ++i) draw_troop_tooltip();
  point_at(-1, -1, 500, 300);
  draw_troop_tooltip();
  point_at(2, 10, 500, 300);
  draw_troop_tooltip();
  ASSERT_EQ(blits.size(), 4u);
  EXPECT_EQ(blits[3].alpha, 120);
}

TEST_F(TooltipTest, CardStaysOnTheScreenBesideTheMouse) {
  struct Case {
    int32_t mouseX, mouseY, x, y;
  };
  // The card starts 16 pixels right of the mouse, and x is kept within 0 and 1024 - 150 = 874: 860
  // + 16 = 876 becomes 874, and -40 + 16 = -24 becomes 0.
  const Case cases[] = {{500, 300, 516, 300}, {1023, 767, 874, 686}, {-40, -20, 0, 0}, {860, 686, 874, 686}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouseX << "," << c.mouseY);
    blits.clear();
    point_at(2, 10, c.mouseX, c.mouseY);
    draw_troop_tooltip();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].x, c.x);
    EXPECT_EQ(blits[0].y, c.y);
  }
}

TEST_F(TooltipTest, SomeTroopsShowNoCard) {
  struct Case {
    const char* what;
    void (*arrange)(TooltipTest&);
    bool shown;
  };
  // Flag 0x40 hides the card only together with a foreign owner; either one alone still shows it.
  const Case cases[] = {
      {"a destroyed troop", [](TooltipTest&) { troops[2]->figureCount = 0; }, false},
      {"no troop", [](TooltipTest&) { hoverTroop = 900; }, false},
      {"a troop without a card", [](TooltipTest&) { troops[2]->subClass = 255; }, false},
      {"a faded figure of another player", [](TooltipTest&) { figures[10]->figureFlags = 0x40, troops[2]->owner = 1; },
       false},
      {"a faded figure of the local player", [](TooltipTest&) { figures[10]->figureFlags = 0x40; }, true},
      {"a figure of another player", [](TooltipTest&) { troops[2]->owner = 1; }, true},
      {"no panel", [](TooltipTest&) { panelSurface = nullptr; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases change shared troop data, so the old values are kept here and put back after the
    // checks; otherwise one case would decide the next.
    const uint8_t owner = troops[2]->owner, subClass = troops[2]->subClass, count = troops[2]->figureCount;
    blits.clear();
    cards.clear();
    c.arrange(*this);
    draw_troop_tooltip();
    EXPECT_EQ(blits.size(), c.shown ? 1u : 0u);
    // A hidden card must not be drawn into the panel either, so both records stay empty.
    EXPECT_EQ(cards.size(), c.shown ? 1u : 0u);
    troops[2]->owner = owner, troops[2]->subClass = subClass, troops[2]->figureCount = count;
    figures[10]->figureFlags = 0;
    point_at(2, 10, 500, 300);
    panelSurface = panel;
  }
}

}  // namespace
