// The two late passes over lateList, but for the effect objects: countdown marks, dead figures,
// health bars and bodies, blue-tinted ground, the upper halves of outsiders, battlements.
#include <memory>
#include <vector>

#include "base/shared_flags.h"
#include "battle/troops/troop_records.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "display/frame_present.h"
#include "late_pass_fixture.h"
#include "platform/sys/addrwin.h"
#include "render/blit/sprite_draw_table.h"
#include "testdata/sprite_encoder.h"
#include "view/frame_passes.h"
#include "view/late_pass.h"

namespace late_pass_test {

using namespace mainpasstest;

namespace {

constexpr int kTroop = 3, kLeader = 10;

// late_entry() replaces both lists with one held-back entry, and run() may then be called
// repeatedly on it. The recorders start afresh in each run(), so a test sees the calls of the last
// run only.
class LatePassesTest : public LatePassTest {
 protected:
  // A figure sprite of the size, hot spot at half its height.
  const RleSprite* figure_sprite(int width, int height) {
    testdata::SpriteShape shape;
    shape.width = width, shape.height = height, shape.hotX = width / 2, shape.hotY = height / 2;
    // `sprites` owns the bytes. Growing it moves the inner vectors but not their buffers, so
    // pointers returned earlier stay valid until the fixture goes.
    sprites.push_back(testdata::solid_sprite(shape, 2));
    return reinterpret_cast<const RleSprite*>(sprites.back().data());
  }
  // One entry held back for the late passes; the passes run.
  void late_entry(int16_t kind, int16_t graphic, int16_t object, int x, int y, const RleSprite* sprite = nullptr) {
    drawList.count = 0;
    lateList.count = 0;
    const int e = entry(kind, graphic, object, 4, 4);
    drawList.x[e] = static_cast<int16_t>(x), drawList.y[e] = static_cast<int16_t>(y);
    // Position and sprite are written after entry() has made the entry, replacing what it was
    // given or chose.
    drawListSprite[e] = sprite;
    lateList.entry[lateList.count++] = static_cast<int16_t>(e);
  }
  void run() {
    // Replaces the whole recorders, not just their calls, so settings such as sparkDevice made
    // before run() are lost.
    rec = DrawRecorder{};
    late = LateRecorder{};
    draw_late_passes();
  }
  std::vector<std::vector<uint8_t>> sprites;
};

// A mark starting at p1 shows pictures 9 - p1 up to 9, one a pass, and the pass showing the last
// one also removes it: 3 gives 6, 7, 8, 9. Starts of 128 and 255 show picture 0 once and go.
TEST_F(LatePassesTest, CountdownMarkShowsItsStepsAndGoesWhenItRunsOut) {
  struct Case {
    int p1;
    std::vector<int> shown;  // effect sprites over the passes, the last one removing the mark
  };
  const Case cases[] = {
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {3, {6, 7, 8, 9}}, {0, {9}}, {128, {0}}, {255, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1);
    const int object = units->add_object(4, 4, 3, 0, static_cast<uint8_t>(c.p1));
    late_entry(3, 0, static_cast<int16_t>(object), 300, 200);
    std::vector<int> shown;
    // Twelve passes are more than the longest case of ten needs, so a mark that never goes ends
    // the loop and fails the comparison of the lists. The entry is not rebuilt between passes;
    // only the object's own state moves on.
    for (int pass = 0; pass < 12; ++pass) {
      run();
      const std::vector<DrawCall> sprites = rec.of("sprite");
      ASSERT_EQ(sprites.size(), 1u);
      // The mark stands 100 above the entry's y of 200.
      EXPECT_EQ(sprites[0].y, 100);
      EXPECT_EQ(sprites[0].row, SDT_ROW_DEFAULT);
      shown.push_back(bar_of(sprites[0].image));
      const std::vector<LateCall> removed = late.of("remove");
      if (removed.empty()) continue;
      EXPECT_EQ(removed[0].index, object);
      EXPECT_EQ(removed[0].col, 4);
      EXPECT_EQ(removed[0].row, 4);
      break;
    }
    EXPECT_EQ(shown, c.shown);
  }
}

// The expected bars fit (perFigure - hp) * 10 / perFigure in whole numbers, held within 0..9, plus
// 10 for the big set. With 11 of 100 that is 890 / 100 = 8; with 150 it is -5, held at 0. No hit
// points per figure gives -1, no bar, as there is nothing to divide by.
TEST_F(LatePassesTest, HealthBarLevelFollowsTheHitPointsWithinItsRange) {
  struct Case {
    const char* what;
    int hp, perFigure;
    bool big;
    int bar;
  };
  const Case cases[] = {
      {"full", 100, 100, false, 0},
      {"full, big", 100, 100, true, 10},
      {"a tenth", 10, 100, false, 9},
      {"a tenth, big", 10, 100, true, 19},
      {"none left", 0, 100, false, 9},
      {"none left, big", 0, 100, true, 19},
      {"just over a tenth", 11, 100, false, 8},
      {"half", 50, 100, false, 5},
      {"above the troop's own", 150, 100, false, 0},
      {"far above, big", 3000, 100, true, 10},
      {"far below nothing", -500, 100, false, 9},
      {"no hit points per figure", 5, 0, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(health_bar_index(c.hp, c.perFigure, c.big), c.bar);
  }
}

// The figure has full hit points, so the bar is 0 from the small set or 10 from the big one. The
// cases call for the big set at a height of 151, or at a width of 101 when the troop's full
// strength is 1.
TEST_F(LatePassesTest, FigureTakesItsBarBelowAndItsBodyAtTheEntry) {
  Troop& t = units->add_troop(kTroop, kLeader, {{4, 4}});
  t.hitPoints = 100;
  figures[kLeader]->hp = 100;
  struct Case {
    const char* what;
    int width, height, fullStrength;
    uint8_t troopClass, flags;
    bool option;
    int bar;  // -1 none
  };
  const Case cases[] = {
      {"small", 40, 60, 2, 'a', 0, true, 0},
      {"wide and alone", 101, 60, 1, 'a', 0, true, 10},
      {"wide among others", 101, 60, 2, 'a', 0, true, 0},
      {"tall", 40, 151, 3, 'a', 0, true, 10},
      {"an outsider", 40, 60, 2, 'o', 0, true, -1},
      {"bars off", 40, 60, 2, 'a', 0, false, -1},
      {"faded", 40, 60, 2, 'a', 0x40, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.fullStrength = static_cast<uint8_t>(c.fullStrength);
    t.troopClass = c.troopClass;
    figures[kLeader]->figureFlags = c.flags;
    // The option is set or cleared in each case, so none depends on the one before.
    if (c.option)
      plat::flags_set(renderOptions, RO_OPTION_BIT2);
    else
      plat::flags_clear(renderOptions, RO_OPTION_BIT2);
    const RleSprite* body = figure_sprite(c.width, c.height);
    late_entry(DL_FIGURE, kLeader, 0, 300, 400, body);
    run();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    const int bars = c.bar >= 0 ? 1 : 0;
    // At least, not exactly: further sprites may follow the body.
    ASSERT_GE(sprites.size(), static_cast<size_t>(1 + bars));
    if (bars == 1) {
      EXPECT_EQ(bar_of(sprites[0].image), c.bar);
      EXPECT_EQ(sprites[0].x, 300);
      EXPECT_EQ(sprites[0].y, 410);
    } else {
      EXPECT_EQ(bar_of(sprites[0].image), -1);
    }
    // The bar comes before the body, so the body is at index 1 with a bar and at 0 without.
    const DrawCall& b = sprites[bars];
    EXPECT_EQ(b.image, body);
    EXPECT_EQ(b.x, 300);
    EXPECT_EQ(b.y, 400);
    if (c.flags == 0x40) {
      EXPECT_EQ(b.row, SDT_ROW_LEVEL);
      EXPECT_EQ(b.param, 12u);
    } else {
      EXPECT_EQ(b.row, SDT_ROW_DEFAULT);
      EXPECT_TRUE(b.secondHalf);
    }
  }
}

// The edge equals the entry's y here, and the half is drawn for edges 1..768: at 0 nothing of it
// would show, and 769 lies below the screen.
TEST_F(LatePassesTest, OutsiderUpperHalfOnlyWhileItsClipEdgeLiesOnTheScreen) {
  Troop& t = units->add_troop(kTroop, kLeader, {{4, 4}});
  t.troopClass = 'o';
  const RleSprite* body = figure_sprite(40, 60);  // edge = y - 30 + 30 = y
  struct Case {
    int y;
    bool drawn;
  };
  const Case cases[] = {{0, false}, {1, true}, {400, true}, {768, true}, {769, false}, {-20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    late_entry(DL_FIGURE, kLeader, 0, 300, static_cast<int16_t>(c.y), body);
    run();
    std::vector<DrawCall> halves;
    // The body is recorded as well; the row tells the upper half apart from it.
    for (const DrawCall& s : rec.of("sprite"))
      if (s.row == SDT_ROW_SHADOWLESS) halves.push_back(s);
    ASSERT_EQ(halves.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(halves[0].clipBottom, c.y);
      EXPECT_EQ(halves[0].y, c.y);
    }
    // The clip edge is lowered or raised only for the half and must be back afterwards, drawn or
    // not, or later sprites would be cut at the figure's edge.
    EXPECT_EQ(renderTarget.clipBottom, 768);
  }
}

// The same sprite is drawn twice at one place, 21 right of and 35 above the entry. The order
// counts: the shadow layer has to lie beneath the figure.
TEST_F(LatePassesTest, DeadFigureSeenThroughFirstThenWithoutShadow) {
  const RleSprite* body = figure_sprite(20, 20);
  late_entry(11, 0, 0, 300, 200, body);
  run();
  const std::vector<DrawCall> sprites = rec.of("sprite");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].row, SDT_ROW_SHADOW_LAYER);
  EXPECT_EQ(sprites[1].row, SDT_ROW_SHADOWLESS);
  for (const DrawCall& s : sprites) {
    EXPECT_EQ(s.x, 321);
    EXPECT_EQ(s.y, 165);
  }
}

TEST_F(LatePassesTest, GroundGraphicTintedBlueByItsStep) {
  // Tile element 7 animates over three frames, 8 is still; 9 lies past the table.
  units->add_obj_rows(1, 3);  // three frame sprites inside the address window
  // The row just added is the last one.
  const LevelObject& sprites = units->obj_row(levelObjectCount - 1);
  const RleSprite* frames[3];
  for (int i = 0; i < 3; ++i) frames[i] = sprites.frames[i].get<const RleSprite>();
  // The tile element keeps its frame list as a 32-bit address, so the list is allocated in the
  // address window; the deleter frees it when the test ends.
  std::unique_ptr<void, void (*)(void*)> block(plat::window_alloc(3 * sizeof(Addr32)), plat::window_free);
  auto* addresses = static_cast<Addr32*>(block.get());
  for (int i = 0; i < 3; ++i) addresses[i] = sprites.frames[i];
  std::vector<TileElement> table(9);
  table[7].frameCount = 3;
  // An animated element refers to a list of sprite addresses, while the still one below holds its
  // sprite's address directly.
  table[7].sprites.set(addresses);
  table[8].frameCount = 1;
  table[8].sprites = sprites.frames[1];
  tileElements = table.data();
  tileElementCount = static_cast<int32_t>(table.size());
  struct Case {
    int graphic, step;
    const RleSprite* shown;
  };
  // Step 5 over three frames gives 5 mod 3 = 2. Graphic 9 equals the table's size, so it is the
  // first index past the end and draws nothing.
  const Case cases[] = {{7, 0, frames[0]}, {7, 5, frames[2]}, {8, 5, frames[1]}, {9, 5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graphic * 100 + c.step);
    frameStep = c.step;
    late_entry(88, static_cast<int16_t>(c.graphic), 0, 300, 200);
    run();
    const std::vector<DrawCall> tinted = rec.of("tinted");
    ASSERT_EQ(tinted.size(), c.shown != nullptr ? 1u : 0u);
    if (c.shown == nullptr) continue;
    EXPECT_EQ(tinted[0].image, c.shown);
    EXPECT_EQ(tinted[0].param, 0x001Fu | 0x80000u);
  }
  // Both globals describe a table local to this test and must not keep pointing at it.
  tileElements = nullptr;
  tileElementCount = 0;
}

TEST_F(LatePassesTest, BattlementOfABuildingShowsTheStateFramePastItsFrameCount) {
  units->add_obj_rows(2, 3);
  // Row 1 has three frames, so index 4 lies past its frame count. Borrowing a sprite from row 0
  // makes this frame distinct from the row's own.
  units->obj_row(1).frames[4] = units->obj_row(0).frames[0];
  const RleSprite* fifth = units->obj_row(0).frames[0].get<const RleSprite>();
  const int building = units->add_building({{4, 4}}, 0, 0);
  // The 4 is p1, the state that picks frame 4 directly; taken modulo the three frames it would
  // pick frame 1.
  const int object = units->add_object(4, 4, 25, building, 4);
  late_entry(4, 1, static_cast<int16_t>(object), 300, 200);
  run();
  std::vector<DrawCall> sprites = rec.of("sprite");
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].image, fifth);
  EXPECT_TRUE(sprites[0].secondHalf);
  // A plain object takes (p1 + step) mod the frame count.
  frameStep = 1;
  const int plain = units->add_object(4, 4, 29, 1, 1);
  late_entry(29, 1, static_cast<int16_t>(plain), 300, 200);
  run();
  sprites = rec.of("sprite");
  ASSERT_EQ(sprites.size(), 1u);
  // (1 + 1) mod 3 = 2.
  EXPECT_EQ(sprites[0].image, units->obj_row(1).frames[2].get<const RleSprite>());
}

// The figure belongs to the target troop, so one recoloured outline and the marker picture are
// expected from the late passes.
TEST_F(LatePassesTest, AirborneFigureGetsItsOutlineAndMarkerOnlyHere) {
  open_art({10053});
  Troop& t = units->add_troop(kTroop, kLeader, {{4, 4}});
  t.fullStrength = 1;
  figures[kLeader]->figureFlags = 0x0C;
  figures[kLeader]->reload = 2;
  targetTroop = kTroop;
  const RleSprite* body = figure_sprite(20, 20);
  late_entry(DL_FIGURE, kLeader, 0, 300, 200, body);
  run();
  ASSERT_EQ(rec.of("recoloured").size(), 1u);
  bool marker = false;
  for (const DrawCall& s : rec.of("sprite")) marker = marker || s.image == art(10053);
  EXPECT_TRUE(marker);
  // The main pass leaves the same entry alone.
  rec = DrawRecorder{};
  // The draw list still holds the entry, so an empty recorder shows that the main pass skipped it
  // and did not merely find nothing to draw.
  draw_main_pass();
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(LatePassesTest, PositionsOutsideTheDrawListAreSkipped) {
  late_entry(11, 0, 0, 300, 200, figure_sprite(8, 8));
  // The draw list holds one entry at this point, so 5 is past its end and -3 before its start;
  // both must be rejected before they are used as an index.
  lateList.entry[0] = 5;
  lateList.entry[lateList.count++] = -3;
  run();
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
}  // namespace late_pass_test
