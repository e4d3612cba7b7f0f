/*
 * Draws single frames of the pending order's preview onto a memory picture of paper and checks
 * both the picture and the shared words the call leaves behind. The meaning of those words depends
 * on the kind: orderPreviewResult is 1 or -1 for placing and landing, a direction for a bridge and
 * an object index for an object move. The call may also rewrite pendingOrderKind, turning one
 * order into another. Words survive from call to call, so tests seed them with values that show
 * whether they were written.
 */
#include "view/order_preview.h"

#include <algorithm>

#include "cursor_fixture.h"
#include "display/frame_present.h"
#include "view/order_preview_search.h"

using namespace cursortest;

namespace {

constexpr int kWater = 11;  // a crossing: cost 99
constexpr int kFord = 9;    // water that figures may wade: cost 6

class OrderPreviewTest : public CursorTest {
 protected:
  // Hero troop 3 (leader figure 10 on (4, 5)) is active; vessel troop 4 (figure 20) stands on
  // (3, 8); every preview sprite is 8 x 8.
  void SetUp() override {
    CursorTest::SetUp();
    units->add_troop(3, 10, {{4, 5}}, true).troopClass = 'q';
    units->add_troop(4, 20, {{3, 8}});
    activeTroop = 3;
    const int members[] = {PREVIEW_BRIDGE_0, PREVIEW_BRIDGE_1, PREVIEW_BRIDGE_2,  PREVIEW_WATER,
                           PREVIEW_SPELL,    PREVIEW_TOWER,    PREVIEW_GATE_BACK, PREVIEW_GATE_FRONT,
                           PREVIEW_TRAP,     PREVIEW_FIRE,     PREVIEW_MARK};
    std::map<int, Shape> art;
    // All members share one default shape, so drawn() can tell that something was drawn but not
    // which sprite it was.
    for (int m : members) art[m] = Shape{};
    open_art(art);
    memory_target(1024, 768);
  }
  void terrain(Cell c, int t) { mapCells[cell(c.col, c.row)].terrain = static_cast<int8_t>(t); }
  void all_terrain(int t) {
    for (int i = 0; i < mapCellCount; ++i) mapCells[i].terrain = static_cast<int8_t>(t);
  }
  // One frame's preview with the mouse on the cell.
  void preview(int32_t kind, Cell hover) {
    // Starts from clean paper, so that drawn() judges this call alone and not an earlier preview.
    std::fill(picture.begin(), picture.end(), kPaper);
    pendingOrderKind = kind;
    hoverCol = hover.col;
    hoverRow = hover.row;
    draw_order_preview(0, 0);
  }
  bool drawn() const {
    return std::any_of(picture.begin(), picture.end(), [](uint16_t p) { return p != kPaper; });
  }
  static Cell cell_of(const PreviewCell& p) { return {p.col.load(), p.row.load()}; }
};

bool same(Cell a, Cell b) { return a.col == b.col && a.row == b.row; }

TEST_F(OrderPreviewTest, OnlyAHeroWithinFourteenCellsOfASeenCellGetsAPreview) {
  struct Case {
    const char* what;
    Cell hover;
    bool seen, hero, frameBuffer;
    int32_t result;
  };
  const Case cases[] = {
      {"fourteen cells away", {4 + 11, 5}, true, true, false, 1},  // (15, 5) is 11 cells off
      {"next to the hero", {5, 5}, true, true, false, 1},
      {"unseen", {5, 5}, false, true, false, -1},
      {"not a hero", {5, 5}, true, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    troops[3]->troopClass = c.hero ? 'q' : 'a';
    visibilityMaps[0][cell(c.hover.col, c.hover.row)] = c.seen ? 1 : 0;
    // No case expects 7, so a matching result proves that the call wrote the word.
    orderPreviewResult = 7;
    preview(18, c.hover);
    EXPECT_EQ(orderPreviewResult.load(), c.result);
    EXPECT_EQ(drawn(), c.result == 1);
  }
  // A leader 15 cells from the mouse: moved to (0, 5), mouse on (15, 5).
  troops[3]->troopClass = 'q';
  // The figure's column alone is changed to test the limit: from column 0 the mouse is 15 cells
  // away and refused, from column 1 it is 14 away and accepted, so 14 itself is within range.
  figures[10]->col = 0;
  preview(18, {15, 5});
  EXPECT_EQ(orderPreviewResult.load(), -1);
  EXPECT_FALSE(drawn());
  figures[10]->col = 1;
  preview(18, {15, 5});
  EXPECT_EQ(orderPreviewResult.load(), 1) << "14 cells";

  activeTroop = -1;
  preview(18, {5, 5});
  EXPECT_EQ(orderPreviewResult.load(), -1);

  activeTroop = 3;
  // The hero is active again and the cell is seen, so without the frame-buffer option this call
  // would write 1. The 5 survives only if the call leaves before it touches the words.
  orderPreviewResult = 5;
  renderOptions.store(RO_FRAME_BUFFER);
  preview(18, {5, 5});
  EXPECT_EQ(orderPreviewResult.load(), 5) << "the system-memory frame keeps the words";
  renderOptions.store(0);
}

TEST_F(OrderPreviewTest, PlacingOrdersAreValidOnPassableGroundAndTowersNeedPassableNeighbours) {
  struct Case {
    int32_t kind;
    Cell hover;
    int terrainHere, terrainNeighbour;
    int32_t result;
  };
  // Most rows vary only the terrain under the mouse: kind 24 accepts 15 but refuses 17. Kind 20
  // also looks around itself, so a neighbour of terrain 13 spoils it, and it is refused on column
  // 0 and on row 0 although the ground there is clear. Kind 30 is refused on the same ground that
  // kind 18 accepts.
  const Case cases[] = {
      {18, {6, 6}, 0, 0, 1},   {19, {6, 6}, 25, 0, -1}, {22, {6, 6}, 0, 0, 1},   {24, {6, 6}, 15, 0, 1},
      {24, {6, 6}, 17, 0, -1}, {29, {6, 6}, 0, 0, 1},   {29, {6, 6}, 31, 0, -1}, {21, {6, 6}, 0, 0, 1},
      {20, {6, 6}, 0, 0, 1},   {20, {6, 6}, 0, 13, -1}, {20, {0, 6}, 0, 0, -1},  {20, {6, 0}, 0, 0, -1},
      {30, {6, 6}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.hover.col << ", " << c.hover.row << " terrain "
                                    << c.terrainHere << "/" << c.terrainNeighbour);
    // Wipes the whole map, since a bad neighbour left by the previous case would spoil the next
    // one.
    all_terrain(0);
    terrain(c.hover, c.terrainHere);
    terrain(neighbour(c.hover, 4), c.terrainNeighbour);
    preview(c.kind, c.hover);
    EXPECT_EQ(orderPreviewResult.load(), c.result);
    EXPECT_EQ(drawn(), c.result == 1);
    // Placing orders stay pending even when refused, unlike the bridge and landing orders, which
    // can turn into another kind.
    EXPECT_EQ(pendingOrderKind.load(), c.kind);
  }
}

TEST_F(OrderPreviewTest, ShorterBridgeAxisWinsWhicheverAxisComesFirst) {
  const Cell hover{8, 5};
  // Land two cells from the water cell: a crossing of two walker steps on one axis and of three
  // (one walker twice) on the other.
  struct Case {
    int shortA, longA;  // the axes' first directions
  };
  // The two cases swap which axis is short, so a search that simply kept the first or the last
  // crossing it found would fail one of them.
  for (const Case& c : {Case{6, 7}, Case{7, 6}}) {
    SCOPED_TRACE(testing::Message() << "short axis " << c.shortA << ", long axis " << c.longA);
    all_terrain(kWater);
    const Cell shortEnd2 = neighbour(hover, c.shortA), shortEnd1 = neighbour(hover, c.shortA + 3);
    // A direction plus 3 is the opposite one. The long axis goes two steps that way, which gives
    // it one more water cell to cross than the short axis.
    const Cell longEnd2 = neighbour(hover, c.longA), longEnd1 = neighbour(neighbour(hover, c.longA + 3), c.longA + 3);
    for (Cell land : {shortEnd1, shortEnd2, longEnd1, longEnd2}) terrain(land, 0);
    preview(17, hover);
    // The words hold directions counted from 0: a short axis of 6 gives 0 and 3, a short axis of 7
    // gives 1 and 4.
    const int d1 = c.shortA - 6, d2 = c.shortA + 3 - 6;
    EXPECT_EQ(orderPreviewResult.load(), d1);
    EXPECT_EQ(orderPreviewFlag.load(), d2);
    EXPECT_TRUE(same(cell_of(bridgeEnd1), shortEnd1));
    EXPECT_TRUE(same(cell_of(bridgeEnd2), shortEnd2));
    // Each anchor is one step from its end back toward the water (the next cell is water).
    EXPECT_TRUE(same(cell_of(orderPreviewCell), neighbour(shortEnd1, d1)));
    EXPECT_TRUE(same(cell_of(bridgeAnchor2), neighbour(shortEnd2, d2)));
    EXPECT_EQ(pendingOrderKind.load(), 17);
    EXPECT_TRUE(drawn());
  }
}

TEST_F(OrderPreviewTest, BridgeWithoutACrossingFallsBackToALandingAndALandingWithoutShoreToAMove) {
  const Cell hover{8, 5};
  struct Case {
    const char* what;
    int32_t kind;
    int terrainHere;
    bool shore;  // a neighbour of cost below 24
    int32_t result, kindAfter;
  };
  // The fallbacks chain within one call: kind 17 without a crossing becomes 23, and 23 without
  // shore becomes 1, so a bridge far from land ends as a move with result -1. A landing aimed at
  // land is refused but stays 23, so it is still pending when the mouse goes back to water.
  const Case cases[] = {
      {"bridge on a ford", 17, kFord, true, 1, 23},
      {"bridge without a crossing", 17, kWater, true, 1, 23},
      {"bridge far from any shore", 17, kWater, false, -1, 1},
      {"landing on water", 23, kWater, true, 1, 23},
      {"landing without shore", 23, kFord, false, -1, 1},
      {"landing on land", 23, 0, true, -1, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Water costs 99, well over the shore limit of 24, so neighbour 3 is the only possible shore.
    // A single land cell gives no second end for a bridge.
    all_terrain(kWater);
    terrain(hover, c.terrainHere);
    if (c.shore) terrain(neighbour(hover, 3), 0);
    // An accepted landing stores the mouse's cell here; a refused one must leave the -1 pair in
    // place.
    orderPreviewCell.set(-1, -1);
    preview(c.kind, hover);
    EXPECT_EQ(orderPreviewResult.load(), c.result);
    EXPECT_EQ(pendingOrderKind.load(), c.kindAfter);
    EXPECT_EQ(drawn(), c.result == 1);
    EXPECT_TRUE(same(cell_of(orderPreviewCell), c.result == 1 ? hover : Cell{-1, -1}));
  }
}

TEST_F(OrderPreviewTest, ObjectMoveLooksForAShoreForItsTroopAndIsCancelledWhenTheObjectMoved) {
  const Cell hover{6, 6};
  const int vessel = units->add_object(3, 8, 47, 0);
  struct Case {
    const char* what;
    int terrainHere;
    int32_t troop;
    int32_t flag;
  };
  const Case cases[] = {
      {"water beside land", kFord, 4, 1},
      {"land", 0, 4, -1},
      {"troop index out of range", kFord, 900, -1},
      {"empty troop slot", kFord, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    all_terrain(kWater);
    terrain(hover, c.terrainHere);
    terrain(neighbour(hover, 2), 0);
    // The object names the troop that the shore is sought for. Index 900 and the empty slot 7 must
    // both end in flag -1 although there is land beside the water.
    units->object(vessel).extra = static_cast<int16_t>(c.troop);
    // For kind 28 these words are input: the result holds the index of the object to move, and
    // bridgeEnd1 the cell where the order found it. The verdict therefore goes to
    // orderPreviewFlag, and the index must come back unchanged.
    orderPreviewResult = vessel;
    bridgeEnd1.set(3, 8);
    preview(28, hover);
    EXPECT_EQ(orderPreviewResult.load(), vessel);
    EXPECT_EQ(orderPreviewFlag.load(), c.flag);
    EXPECT_EQ(pendingOrderKind.load(), 28);
    EXPECT_TRUE(drawn()) << "faint or red, the marker shows";
  }
  EXPECT_TRUE(same(cell_of(bridgeAnchor2), neighbour(hover, 5))) << "the last neighbour tried";

  // The object still stands on (3, 8), so the remembered cell no longer matches. That cancels the
  // order altogether: kind 0 and nothing drawn, whereas a missing shore keeps the order and shows
  // the marker.
  bridgeEnd1.set(3, 9);  // the vessel is not where the order found it
  preview(28, hover);
  EXPECT_EQ(orderPreviewResult.load(), -1);
  EXPECT_EQ(pendingOrderKind.load(), 0);
  EXPECT_FALSE(drawn());
}

}  // namespace
