// The frame's queue of screen sprites over a fake queue, with one troop and figure of our own:
// marker colours, sizes and bars; texture keys and the blend a row inherits; rings, deployment
// markers, fire and building bars.
#include "gfx3d/sprite_queue.h"

#include <vector>

#include <gtest/gtest.h>

#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "display/frame_present.h"
#include "drawer_fixture.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"

namespace {

using namespace plat::d3d;

// One queue entry in the order the tests write it. In type 3 rows aux is the figure and id the
// troop; fire rows carry their graphic in id and building bars their amount in aux.
struct Row {
  uint16_t type, aux, id;
  int16_t x, y;
};
// Keeps the rows as parallel columns, the shape SpriteQueueView hands out. Index i means the same
// row in all five, so they must stay equally long.
struct FakeQueue {
  std::vector<uint16_t> type, aux, id;
  std::vector<int16_t> x, y;
  int timer = 0;
};
// Lives outside the fixture so that the hook lambdas can reach it without capturing anything.
FakeQueue queue;

constexpr int kTroop = 3, kFigure = 10;

class SpriteQueueTest : public gh2test::DrawerTest {
 protected:
  void SetUp() override {
    DrawerTest::SetUp();
    queue = FakeQueue{};
    // The view points straight into the vectors, so the rows must not change while a draw is
    // running.
    gfx3dHooks.spriteQueue = [](SpriteQueueView* out) {
      *out = SpriteQueueView{static_cast<int>(queue.type.size()),
                             queue.type.data(),
                             queue.aux.data(),
                             queue.id.data(),
                             queue.x.data(),
                             queue.y.data()};
      return true;
    };
    gfx3dHooks.troopEffectTimer = [](int troop) { return troop == kTroop ? queue.timer : 0; };
    // The global tables point at members of this fixture, which is why TearDown clears the slots
    // before the fixture goes away.
    troops[kTroop] = &troop;
    figures[kFigure] = &figure;
    figureMotions[kFigure] = &motion;
    troop.hitPoints = 100;
    figure.hp = 100;
  }
  void TearDown() override {
    troops[kTroop] = nullptr;
    figures[kFigure] = nullptr;
    figureMotions[kFigure] = nullptr;
    // The option bits are global too; left set, they would add bars in whichever test runs next.
    renderOptions = 0;
    DrawerTest::TearDown();
  }
  static void rows(std::initializer_list<Row> rs) {
    // Replaces all the rows but carries the timer over, so a test may set it before or after the
    // rows.
    queue = FakeQueue{{}, {}, {}, {}, {}, queue.timer};
    for (const Row& r : rs) {
      queue.type.push_back(r.type);
      queue.aux.push_back(r.aux);
      queue.id.push_back(r.id);
      queue.x.push_back(r.x);
      queue.y.push_back(r.y);
    }
  }
  // Draws the queue; its primitives.
  std::vector<std::vector<D3DTLVERTEX>> drawn() {
    rec().clear();
    draw_sprite_queue();
    return primitives();
  }
  // The source blend in force at each DrawPrimitive.
  std::vector<int64_t> blends_at_draws() const {
    std::vector<int64_t> out;
    // Stays −1 until a source blend is set, so a draw made before that can be told apart. The loop
    // replays the calls in order and notes the latest blend at each draw.
    int64_t blend = -1;
    for (const RecordedCall& c : system.recorder->calls()) {
      if (c.name == "SetRenderState" && c.args[0] == D3DRENDERSTATE_SRCBLEND) blend = c.args[1];
      if (c.name == "DrawPrimitive") out.push_back(blend);
    }
    return out;
  }
  // Corners 0 and 1 are the left and right ends of one edge, so half their distance is the
  // sprite's half width.
  static float half(const std::vector<D3DTLVERTEX>& q) { return (q[1].sx - q[0].sx) / 2; }

  Troop troop{};
  Figure figure{};
  FigureMotion motion{};
};

// hpL goes into the troop's hitPoints, the full value that the figure's hp is measured against.
struct HealthCase {
  int hp, hpL;
  uint32_t colour;
  float barLength;
};

// Ten of 100 already counts as empty: full red and no bar. Hit points above the full value count
// as full, and a full value of 0 gives the empty result. At 55 of 100 the colour lies between the
// ends, red 0x38 of 0x7F and green 0x2B of 0x4F, with 21 of 38 pixels.
TEST_F(SpriteQueueTest, MarkerColourAndHealthBarFollowTheFiguresShareOfItsHitPoints) {
  const HealthCase cases[] = {
      {100, 100, 0x4F004F00, 38}, {10, 100, 0x4F7F0000, 0}, {1, 100, 0x4F7F0000, 0},  {55, 100, 0x4F382B00, 21},
      {150, 100, 0x4F004F00, 38}, {5, 0, 0x4F7F0000, 0},    {-3, 100, 0x4F7F0000, 0},
  };
  open();
  troop.side = 3;
  rows({{3, kFigure, kTroop, 400, 300}});
  for (const HealthCase& c : cases) {
    figure.hp = static_cast<int16_t>(c.hp);
    troop.hitPoints = static_cast<uint16_t>(c.hpL);
    // Without bars the glow itself carries the health colour. With them the glow takes the side's
    // colour and the health colour moves to the bar.
    renderOptions = 0;
    auto prims = drawn();
    ASSERT_EQ(prims.size(), 1u) << "hp " << c.hp << ": no bars without the option";
    EXPECT_EQ(prims[0][0].color, c.colour) << "hp " << c.hp << " of " << c.hpL;

    renderOptions = RO_OPTION_BIT2;
    prims = drawn();
    ASSERT_EQ(prims.size(), 3u) << "glow, health bar, bracket";
    EXPECT_EQ(prims[0][0].color, 0x4F4F4F00u) << "side 3's colour";
    EXPECT_FLOAT_EQ(prims[1][1].sx - prims[1][0].sx, c.barLength) << "hp " << c.hp;
    EXPECT_EQ(prims[1][0].color, c.colour);
  }
}

// Side 11 still has its own colour and 12 is the first without. The figure is at full health, so
// the fallback shows as 0x4F004F00.
TEST_F(SpriteQueueTest, SidesBeyondTheColourTableTakeTheHealthColour) {
  open();
  renderOptions = RO_OPTION_BIT2;
  rows({{3, kFigure, kTroop, 400, 300}});
  const struct {
    uint8_t side;
    uint32_t colour;
  } cases[] = {{0, 0x4F0F0F00}, {9, 0x4F00004F}, {11, 0x4F4F004F}, {12, 0x4F004F00}, {13, 0x4F004F00}};
  for (const auto& c : cases) {
    troop.side = c.side;
    // at() throws if nothing was drawn, where [] would read past the end.
    EXPECT_EQ(drawn().at(0)[0].color, c.colour) << "side " << int{c.side};
  }
}

// The cases sit on the edges: 69 still gives 24, 70 jumps to 35, and from 359 on the size holds at
// 85. Class 255 keeps 24 even at timer 200.
TEST_F(SpriteQueueTest, MarkerGrowsWithTheEffectTimerExceptForFiguresOfClass255) {
  open();
  rows({{3, kFigure, kTroop, 400, 300}});
  const struct {
    int timer;
    uint8_t classLetter;
    float half;
  } cases[] = {{0, 0, 24}, {69, 0, 24}, {70, 0, 35}, {359, 0, 85}, {360, 0, 85}, {5000, 0, 85}, {200, 255, 24}};
  for (const auto& c : cases) {
    queue.timer = c.timer;
    figure.classLetter = c.classLetter;
    const auto prims = drawn();
    ASSERT_FALSE(prims.empty());
    EXPECT_FLOAT_EQ(half(prims[0]), c.half) << "timer " << c.timer;
  }
  renderOptions = RO_OPTION_BIT2;
  figure.classLetter = 255;
  EXPECT_EQ(drawn().size(), 1u) << "class 255 gets no bars";
  // The first row names a troop the fixture never registers, the second a figure that does not
  // exist. Either one alone makes the row draw nothing.
  rows({{3, kFigure, 7, 400, 300}, {3, 3000, kTroop, 400, 300}});
  EXPECT_TRUE(drawn().empty()) << "no such troop or figure";
}

TEST_F(SpriteQueueTest, ExtraBarsStackTwoRowsApartAndStretchTheBracket) {
  open();
  renderOptions = RO_OPTION_BIT2 | RO_OPTION_BIT3;
  troop.staminaValue = 10;
  motion.stamina = 250;       // 384 x 250 / 500, cut to 50
  troop.reserved182[0] = 25;  // melee recovery
  // Countdown bars show the time already passed: 25 − 5 leaves 20, measured against ten times the
  // recovery value, 250. The special bar works alike, with 60 − 30 = 30 against 600.
  figure.meleeCooldown = 5;   // 384 x 20 / 250 = 30
  troop.reserved182[1] = 60;  // reload time, but no ranged weapon
  troop.troopClass = 36;      // a caster
  troop.castTime = 60;
  figure.actionTimer = 30;  // 384 x 30 / 600 = 19
  rows({{3, kFigure, kTroop, 400, 300}});
  auto prims = drawn();
  ASSERT_EQ(prims.size(), 6u) << "glow, health, stamina, melee, special, bracket";
  // The bars start at the lower edge of the glow, half its size below the row's y. Each is one
  // pixel high with one free row beneath it.
  const float top = 300 + 24;
  const float lengths[4] = {38, 50, 30, 19};
  for (int b = 0; b < 4; ++b) {
    const auto& bar = prims[static_cast<size_t>(1 + b)];
    EXPECT_FLOAT_EQ(bar[0].sx, 400 - 24) << "bar " << b;
    EXPECT_FLOAT_EQ(bar[0].sy, top + 2.0f * static_cast<float>(b)) << "bar " << b;
    EXPECT_FLOAT_EQ(bar[2].sy, top + 2.0f * static_cast<float>(b) + 1) << "bar " << b;
    EXPECT_FLOAT_EQ(bar[1].sx - bar[0].sx, lengths[b]) << "bar " << b;
  }
  const auto& bracket = prims[5];
  EXPECT_FLOAT_EQ(bracket[1].sy, top + 1 + 8) << "o = 2 + 2 x 3 extra bars";
  EXPECT_FLOAT_EQ(bracket[2].sx, 400 - 24 + 38);

  // Countdowns longer than their full values give empty bars, never ones drawn backwards.
  troop.rangedKind = 2;
  figure.reload = 90;
  figure.meleeCooldown = 40;
  figure.actionTimer = 200;
  prims = drawn();
  ASSERT_EQ(prims.size(), 7u);
  // Primitives 3 to 5 are the three countdown bars, after the glow, health and stamina. All three
  // timers exceed their full values (90 of 60, 40 of 25, 200 of 60), so the time passed would be
  // negative and is held at 0.
  for (size_t b : {3u, 4u, 5u}) EXPECT_FLOAT_EQ(prims[b][1].sx - prims[b][0].sx, 0) << "bar " << b;
}

// A building bar sets no blend of its own and takes whatever the row before it left, so the order
// of the rows changes how it looks.
TEST_F(SpriteQueueTest, RowsBindOnlyWhenTheirKeyChangesAndBarsKeepTheBlendBeforeThem) {
  open();
  plant_graphic(1400, 5, gh2test::kRedTexel, TextureSizes{32, 16, 0, 0});
  rows({{4, 9, 0, 100, 100}});
  drawn();
  EXPECT_EQ(blends_at_draws().at(0), D3DBLEND_ONE) << "a bar at the start is additive";

  rows({{2, 0, 1400, 200, 200}, {4, 9, 0, 100, 100}});
  drawn();
  EXPECT_EQ(blends_at_draws().at(1), D3DBLEND_SRCALPHA) << "a bar after fire is alpha-blended";

  rows({{2, 0, 1400, 200, 200}, {2, 0, 1400, 300, 200}});
  const auto prims = drawn();
  ASSERT_EQ(prims.size(), 2u);
  // Counts texture and state changes from the first draw on. The second row has the same type and
  // graphic, so its key matches and nothing should be set between the draws.
  size_t afterFirstDraw = 0;
  bool seen = false;
  for (const RecordedCall& c : system.recorder->calls()) {
    if (c.name == "DrawPrimitive") seen = true;
    if (seen && (c.name == "SetTexture" || c.name == "SetRenderState")) ++afterFirstDraw;
  }
  EXPECT_EQ(afterFirstDraw, 0u) << "the same fire again binds nothing and sets no blend";
  // The 32 × 16 graphic is centred on x and stands on y: 200 ± 16 across, and from 200 up to 184.
  EXPECT_FLOAT_EQ(prims[0][0].sx, 184);
  EXPECT_FLOAT_EQ(prims[0][1].sx, 216);
  EXPECT_FLOAT_EQ(prims[0][0].sy, 200) << "v = 0 at y";
  EXPECT_FLOAT_EQ(prims[0][0].tv, 0);
  EXPECT_FLOAT_EQ(prims[0][2].sy, 184) << "up to y - h";

  rows({{2, 0, 1397, 200, 200},
        {2, 0, 1438, 200, 200},
        {4, 0, 0, 100, 100},
        {5, 0, 9, 100, 100},
        {0, 0, 9, 100, 100},
        {91, 0, 9, 100, 100}});
  EXPECT_TRUE(drawn().empty()) << "fire outside 1398..1437, an empty bar and unknown types draw nothing";
}

// Deployment markers are shifted 20 pixels right and 20 up from their row, so (200, 200) is
// centred on (220, 180) and its corner lies 32 further out. Types 89 and 90 differ in colour.
TEST_F(SpriteQueueTest, RingsDeploymentMarkersAndBuildingBarsTakeTheirPlacesAndColours) {
  open();
  rows({{1, 0, 9, 100, 100}, {89, 0, 0, 200, 200}, {90, 0, 0, 300, 300}, {4, 18, 0, 400, 400}});
  const auto prims = drawn();
  ASSERT_EQ(prims.size(), 5u) << "ring, two markers, the bar and its grey ends";
  EXPECT_FLOAT_EQ(half(prims[0]), 32);
  EXPECT_EQ(prims[0][0].color, 0x70008F00u);
  EXPECT_FLOAT_EQ(prims[1][0].sx, 220 - 32);
  EXPECT_FLOAT_EQ(prims[1][0].sy, 180 - 32);
  EXPECT_EQ(prims[1][0].color, 0x70000070u);
  EXPECT_EQ(prims[2][0].color, 0x70700000u);
  EXPECT_FLOAT_EQ(prims[3][1].sx, 400 + 64) << "18 x 32 / 9";
  EXPECT_FLOAT_EQ(prims[3][2].sy, 401);
  EXPECT_EQ(prims[3][0].color, 0x4F004F00u);
  ASSERT_EQ(prims[4].size(), 4u);
  // Nine units of aux make 32 pixels, so the 64-pixel bar has its middle at 432, where the third
  // grey vertex stands.
  EXPECT_FLOAT_EQ(prims[4][2].sx, 432);
  EXPECT_EQ(prims[4][0].color, 0x7F7F7F7Fu);
  // The colour operation must be back at modulate when the queue is done, because later drawing
  // inherits the stage state.
  EXPECT_EQ(system.recorder->last_stage_state(0, D3DTSS_COLOROP), D3DTOP_MODULATE) << "stage 0 restored";
}

}  // namespace
