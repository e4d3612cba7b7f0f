/*
 * Checks what check_object_visibility returns for one map object, and its two side effects. It
 * answers yes or no from the object's box, or counts the seen cells in a wider margin. On the way
 * it may queue figures hidden behind a large object in flatSpriteQueue, or add a light mask that
 * the pass recorder keeps in passes.lights. The fixture supplies one sprite at one place; the
 * tests vary visibility map 0, the flags, terrain, ambient light and buildings. Queue and recorded
 * lights grow from call to call, so loops that check them empty them first.
 */
#include "view/object_visibility.h"

#include <vector>

#include "platform/sys/byte_order.h"
#include "units_fixture.h"
#include "view/battle_art.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

using namespace viewtest;

namespace {

// A 120 x 120 object (hot spot 0, 0) at map pixels (378, 340) standing in row 9: its box covers
// rows 2..8 and columns 2..5, the counting test looks at rows 1..10 and columns 0..7 (80 cells),
// and a figure standing in column 4, rows 5..8 is behind it.
class ObjectVisibilityTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    write_le16(sprite.width, 120);
    write_le16(sprite.height, 120);
    // Graphics count from 0, so graphic 2 needs three rows. Graphic 1 gets no mask, which a later
    // case relies on.
    units->add_obj_rows(3);
    units->set_obj_mask(2, maskBytes);  // the level's occlusion mask of graphic 2 is its light mask
    // Two different scroll values, neither zero, make a light placed in map pixels, or with its
    // axes swapped, fail the position checks.
    frameScrollX = 100;
    frameScrollY = 50;
    ambientColour = 200;
  }
  // Cell (4, 9) is the one whose terrain and building the later tests change.
  int32_t check(int32_t flags, const RleSprite* s = nullptr) {
    return check_object_visibility(cell(4, 9), 378, 340, 9, s != nullptr ? s : &sprite, visibilityMaps[0], flags);
  }
  void see_only(const std::vector<std::pair<int, int>>& cells) {
    for (int i = 0; i < mapCellCount; ++i) visibilityMaps[0][i] = 0;
    for (auto [c, r] : cells) set_seen(c, r, true);
  }

  RleSprite sprite{};
  std::vector<uint8_t> maskBytes = {2, 0, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1};  // a 2 x 2 mask
};

// The null sprite and null map would fail if they were read, so the fog flag has to be tested
// before either is used.
TEST_F(ObjectVisibilityTest, AllObjectsSeenReturnsOneWithoutLookingAtTheMap) {
  fogOfWar = FOG_ALL_OBJECTS;
  for (int32_t flags : {0, 1, 4}) EXPECT_EQ(check_object_visibility(0, 0, 0, 0, nullptr, nullptr, flags), 1);
}

// In the last case (2, 2) lies in the box, while (0, 1) and (6, 9) lie only in the margin: the
// plain test still says 1, the count says 3.
TEST_F(ObjectVisibilityTest, PlainTestLooksAtTheBoxAndCountingTestAtItsMargin) {
  struct Case {
    std::vector<std::pair<int, int>> seen;
    int32_t plain, counted;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{{5, 8}}, 1, 1},            // the box's last cell
      {{{7, 10}}, 0, 1},           // in the margin only
      {{{8, 10}, {7, 11}}, 0, 0},  // past the margin
      {{{2, 2}, {0, 1}, {6, 9}}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.seen));
    see_only(c.seen);
    EXPECT_EQ(check(0), c.plain);
    EXPECT_EQ(check(OV_COUNT), c.counted);
  }
}

TEST_F(ObjectVisibilityTest, LargeObjectsQueueTheGroundFiguresBehindThem) {
  struct Case {
    uint8_t figureFlags;
    int col, row;
    int32_t flags;
    int records;
  };
  // Figure flags 0x04 and 0x08 each keep a figure out of the queue, as does OV_NO_COVERED for the
  // whole call. The other cases step one cell past the covered column and rows.
  const Case cases[] = {
      {0, 4, 5, OV_COUNT, 1},    {0x04, 4, 5, OV_COUNT, 0},
      {0x08, 4, 5, OV_COUNT, 0}, {0, 4, 5, OV_COUNT | OV_NO_COVERED, 0},
      {0, 4, 8, OV_COUNT, 1},    {0, 4, 4, OV_COUNT, 0},
      {0, 3, 5, OV_COUNT, 0},    {0, 5, 5, OV_COUNT, 0},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.figureFlags} << " at " << c.col << "," << c.row << " flags " << c.flags);
    const int figure = 10 + slot * 2;
    units->add_troop(slot++, figure, {{c.col, c.row}});
    figures[figure]->figureFlags = c.figureFlags;
    flatSpriteQueue.count = 0;
    check(c.flags);
    ASSERT_EQ(flatSpriteQueue.count, c.records);
    if (c.records == 1) {
      EXPECT_EQ(flatSpriteQueue.kind[0], figure);
      EXPECT_EQ(flatSpriteQueue.x[0], c.col);
      EXPECT_EQ(flatSpriteQueue.y[0], c.row);
    }
    // Several cases use cell (4, 5), so the cell must forget this figure or the next check would
    // find it again.
    mapCells[cell(c.col, c.row)].figureSlots[0] = 0;
  }
  // A smaller object never looks for figures behind it.
  units->add_troop(slot, 40, {{4, 5}});
  write_le16(sprite.width, 99);
  write_le16(sprite.height, 99);
  flatSpriteQueue.count = 0;
  check(OV_COUNT);
  EXPECT_EQ(flatSpriteQueue.count, 0);
}

// Both figures are behind the object but one place is free: the figure in row 5 takes it, and the
// one in row 6 must not be written past the end.
TEST_F(ObjectVisibilityTest, CoveredFiguresBeyondTheQueueAreDropped) {
  units->add_troop(0, 10, {{4, 5}, {4, 6}});
  flatSpriteQueue.count = kFlatQueueCapacity - 1;
  check(OV_COUNT);
  EXPECT_EQ(flatSpriteQueue.count, kFlatQueueCapacity);
  EXPECT_EQ(flatSpriteQueue.kind[kFlatQueueCapacity - 1], 10);
}

TEST_F(ObjectVisibilityTest, LightMaskOnlyForPartlySeenObjectsInBrightDaylight) {
  // The graphic's number sits above the three low flag bits, so 2 * 8 names graphic 2.
  const int32_t withMask = (2 * 8 + OV_COUNT) | OV_LIGHT_MASK;
  std::vector<std::pair<int, int>> box;
  for (int r = 2; r <= 7; ++r)
    for (int c = 2; c <= 4; ++c) box.push_back({c, r});  // 18 = (5 - 2) x (8 - 2) cells
  struct Case {
    const char* what;
    uint32_t ambient;
    int terrain;
    bool wholeBox;
    int32_t flags, result;
    bool mask;
  };
  // With every cell seen the count is 10 x 8 = 80. The mask branch returns 1 instead, even where
  // no mask is added in the end. Light 127 is just too dark and 128 is enough; a count of exactly
  // 18 also bypasses the branch.
  const Case cases[] = {
      {"lit", 200, 23, false, withMask, 1, true},
      {"on terrain 19", 128, 19, false, withMask, 1, true},
      {"at dusk", 127, 23, false, withMask, 80, false},
      {"the whole box seen", 200, 23, true, withMask, 18, false},
      {"no mask asked", 200, 23, false, 2 * 8 + OV_COUNT, 80, false},
      {"plain ground", 200, 0, false, withMask, 1, false},
      {"graphic without a mask", 200, 23, false, (1 * 8 + OV_COUNT) | OV_LIGHT_MASK, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    passes.lights.clear();
    ambientColour = c.ambient;
    mapCells[cell(4, 9)].terrain = static_cast<int8_t>(c.terrain);
    if (c.wholeBox) {
      see_only(box);
    } else {
      for (int i = 0; i < mapCellCount; ++i) visibilityMaps[0][i] = 1;
    }
    EXPECT_EQ(check(c.flags), c.result);
    ASSERT_EQ(passes.lights.size(), c.mask ? 1u : 0u);
    if (c.mask) {
      EXPECT_EQ(passes.lights[0].what, "add mask");
      // The light goes to screen pixels, scroll taken off: x is 378 - 100 + 8 = 286 and y is 340 -
      // 50 + 50 = 340.
      EXPECT_EQ(passes.lights[0].x, 378 - 100 + 8);
      EXPECT_EQ(passes.lights[0].y, 340 - 50 + 50);
    }
  }
}

TEST_F(ObjectVisibilityTest, AnIntactClosedBuildingTakesTheMaskAndAnOpenGateDoesNot) {
  units->add_obj_rows(1);
  const int def = units->add_definition();
  // The checks below ask about graphic 2, so the graphic being tested is not the one named by the
  // open part.
  units->definition(def).parts[1][0].code = 3;  // the first open part names graphic 3
  struct Case {
    uint8_t state, flags;
    bool mask;
  };
  // All cases return 1, so only the recorded light tells them apart: states 0 and 2 take the mask,
  // states 1 and 4 do not, and flag 1 refuses it even in state 0.
  for (const Case& c : {Case{0, 0, true}, Case{2, 0, true}, Case{1, 0, false}, Case{4, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << int{c.state} << " " << int{c.flags});
    passes.lights.clear();
    units->add_building({{4, 9}}, c.state, static_cast<uint16_t>(def), c.flags);
    EXPECT_EQ(check((2 * 8 + OV_COUNT) | OV_LIGHT_MASK), 1);
    EXPECT_EQ(passes.lights.size(), c.mask ? 1u : 0u);
  }
}

}  // namespace
