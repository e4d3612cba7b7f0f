/*
 * Puts chosen objects, buildings, figures and areas on a small map, draws a frame and checks which
 * entries the cells add to the draw list, the flat queue and the lights. The draw list is read
 * after the draw, while the flat queue and the hover text are copied out by the atFlatPass hook
 * during it. Scroll (0, 0) is used throughout, so an expected position is the cell's anchor plus
 * the offset of the object, part or figure. The building and body fixtures build on the plain one
 * and reuse its map and helpers.
 */
#include "view/cell_collect.h"

#include <algorithm>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "battle/control/event_table.h"
#include "battle/control/gh2_schiri.h"
#include "platform/sys/thread.h"
#include "units_fixture.h"
#include "view/cell_pass.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

using namespace viewtest;

namespace {

// A map of 6 x 4 cells drawn at scroll (0, 0) lies wholly inside the 1024 x 768 view.
class CellCollectTest : public UnitsTest {
 protected:
  void SetUp() override { open_map(6, 4); }
  void draw() { harness->draw(0, 0); }
  int32_t anchor_x(int col, int row) const { return cell_anchor_x(col, row, 0); }
  int32_t anchor_y(int row) const { return cell_anchor_y(row, 0); }
  // Returns indexes into the draw list, in list order. They serve for its parallel arrays as well
  // as for drawListCell, but they are not cell numbers.
  std::vector<int> entries_of_kind(int kind) const {
    std::vector<int> out;
    for (int i = 0; i < drawList.count; ++i)
      if (drawList.kind[i] == kind) out.push_back(i);
    return out;
  }
};

TEST_F(CellCollectTest, MapSmallerThanTheViewGivesEntriesOnlyForItsCellsBackRowsFirstRightToLeft) {
  for (int row = 0; row < mapHeight; ++row)
    for (int col = 0; col < mapWidth; ++col) units->add_object(col, row, 3, 0, 0, 2, -3);
  draw();
  ASSERT_EQ(drawList.count, mapWidth * mapHeight);
  int i = 0;
  for (int row = 0; row < mapHeight; ++row) {
    // The index advances with the inner loop, so on this map of 6 columns entry 0 is cell (5, 0),
    // entry 5 is (0, 0) and entry 6 is (5, 1).
    for (int col = mapWidth - 1; col >= 0; --col, ++i) {
      SCOPED_TRACE(testing::Message() << col << "," << row);
      EXPECT_EQ(drawList.kind[i], 3);
      EXPECT_EQ(drawListCell[i], cell(col, row));
      EXPECT_EQ(drawList.x[i], anchor_x(col, row) + 2);
      EXPECT_EQ(drawList.y[i], anchor_y(row) - 3);
    }
  }
}

TEST_F(CellCollectTest, CrowdedCellFillsTheListsToCapacityInChainOrder) {
  std::vector<int> added;
  // Adds 50 objects more than the list holds. The overflow must be dropped without pushing out
  // entries already made.
  for (int i = 0; i < kDrawListCapacity + 50; ++i) added.push_back(units->add_object(2, 2, 17, 0));
  for (int i = 0; i < kFlatQueueCapacity + 50; ++i) units->add_object(3, 2, 20, 0);
  int flatCount = -1;
  // The queue is sampled during the frame, at the flat pass, and not after the draw.
  passes.atFlatPass = [&] { flatCount = flatSpriteQueue.count; };
  draw();
  EXPECT_EQ(drawList.count, kDrawListCapacity);
  EXPECT_EQ(flatCount, kFlatQueueCapacity);
  // The chain runs from the newest object: the oldest ones are dropped.
  EXPECT_EQ(drawList.object[0], added.back());
  // The newest object has index kDrawListCapacity + 49. Going back kDrawListCapacity - 1 steps
  // from there ends at index 50, so objects 0 to 49 fall away.
  EXPECT_EQ(drawList.object[kDrawListCapacity - 1], added[50]);
}

TEST_F(CellCollectTest, ChainWalkStopsAtABadIndexAndAfterAsManyStepsAsThereAreObjects) {
  const int a = units->add_object(2, 2, 17, 0);
  const int b = units->add_object(2, 2, 17, 0);
  units->object(a).next = static_cast<uint16_t>(b);  // a loop: b -> a -> b ...
  draw();
  // The loop has no end of its own, so the number of objects is the bound on the steps and thereby
  // on the entries.
  EXPECT_LE(drawList.count, mapObjectCount);
  // An index past the object count ends the walk after b and a, which leaves exactly two entries.
  units->object(a).next = 60000;
  draw();
  EXPECT_EQ(drawList.count, 2);
}

// Packs two signed 12-bit numbers into 24 bits, dx above dy. For (100, -50) the fields are 0x064
// and 0xFCE, giving 0x064FCE, which the object carries as the three bytes 0x06, 0x4F and 0xCE.
uint32_t pack(int dx, int dy) { return static_cast<uint32_t>(dx & 0xFFF) << 12 | static_cast<uint32_t>(dy & 0xFFF); }

TEST_F(CellCollectTest, PackedOffsetOfABattlementPartIsKeptAndABrokenOneTurnsTheObjectPlainForGood) {
  // This row becomes graphic 0, a battlement part, and the next call adds graphic 1 of another
  // class. The cases pick between them by number, so the order of the two calls matters.
  units->add_obj_rows(1, 1, kBattlementClass);
  units->add_obj_rows(1, 1, 0);
  struct Case {
    int dx, dy, graphic;
    bool kept;
  };
  // Offsets up to 600 either way are kept and 601 is not. A valid offset such as (10, 10) is still
  // refused when the graphic is no battlement part or has no row.
  const Case cases[] = {{100, -50, 0, true}, {-600, 600, 0, true}, {601, 0, 0, false},
                        {0, -700, 0, false}, {10, 10, 1, false},  // not a battlement part
                        {10, 10, 77, false}};                     // no such graphic
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " graphic " << c.graphic);
    // Empties the cell's chain so that the object of the previous case is not collected again.
    mapCells[cell(2, 2)].firstObject = 0;
    const uint32_t v = pack(c.dx, c.dy);
    const int o = units->add_object(2, 2, 29, c.graphic, static_cast<uint8_t>(v >> 16), static_cast<int8_t>(v >> 8),
                                    static_cast<int8_t>(v));
    EXPECT_EQ(unpack_offset(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)).dx,
              c.dx);
    draw();
    ASSERT_EQ(drawList.count, 1);
    // After a refusal the last two bytes count as plain signed offsets. For (10, 10) the packed
    // value is 0x00A00A, so p2 is 0xA0 = -96 and p3 is 10.
    const int8_t p2 = static_cast<int8_t>(v >> 8), p3 = static_cast<int8_t>(v);
    EXPECT_EQ(drawList.kind[0], c.kept ? 29 : 0);
    EXPECT_EQ(drawList.x[0], anchor_x(2, 2) + (c.kept ? c.dx : p2));
    EXPECT_EQ(drawList.y[0], anchor_y(2) + (c.kept ? c.dy : p3));
    // Collecting writes the new type into the map object itself, so later frames treat it as plain
    // too.
    EXPECT_EQ(units->object(o).type, c.kept ? 29 : 0);
  }
}

TEST_F(CellCollectTest, ObjectTypesGoToTheirLists) {
  struct Case {
    uint8_t type;
    int drawKind;  // -1: none
    int flatKind;  // -1: none
  };
  // Types 99 and 5 reach neither list; the other types here reach exactly one.
  const Case cases[] = {{0, 0, -1},   {4, 4, -1},     {3, 3, -1},   {88, 88, -1}, {47, 47, -1}, {2, -1, 2},
                        {10, -1, 10}, {200, -1, 200}, {33, -1, 33}, {19, 19, -1}, {99, -1, -1}, {5, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    mapCells[cell(2, 2)].firstObject = 0;
    units->add_object(2, 2, c.type, 0);
    int flatKind = -1;
    passes.atFlatPass = [&] { flatKind = flatSpriteQueue.count == 1 ? flatSpriteQueue.kind[0] : -1; };
    draw();
    EXPECT_EQ(drawList.count, c.drawKind >= 0 ? 1 : 0);
    // Entry 0 is read only when it was made in this frame, since otherwise it could be left from
    // an earlier case.
    if (c.drawKind >= 0 && drawList.count == 1) {
      EXPECT_EQ(drawList.kind[0], c.drawKind);
    }
    EXPECT_EQ(flatKind, c.flatKind);
  }
}

TEST_F(CellCollectTest, EventObjectUnderTheMouseShowsItsTextFromTheFourthCharacter) {
  gh2test::ResetState events{reset_event_table};
  std::string text;
  // The table keeps a bare pointer into text, so it is set again after each assignment, which may
  // move the buffer. The length includes the closing NUL unless the case leaves it out.
  const auto put_script = [&text](const char* s, bool terminated = true) {
    text.assign(s);
    eventTable[44] = {reinterpret_cast<uint8_t*>(text.data()),
                      static_cast<int32_t>(text.size() + (terminated ? 1 : 0))};
  };
  // The object's graphic number, 44, is the index of its script in the event table.
  units->add_object(2, 2, 16, 44);
  // The prefix "2: " takes three characters, so the text shown begins at the fourth.
  put_script("2: Die Furt ist seicht");
  std::string shown;
  passes.atFlatPass = [&] { shown = hoverText != nullptr ? hoverText : ""; };
  // The game mouse over cell (2, 2).
  harness->draw(0, 0, 10 * 42 + 5, 10 * 34 - 20);
  EXPECT_EQ(shown, "Die Furt ist seicht");
  // A script beginning with 1 instead of 2 gives no hover text.
  put_script("1: anders");
  harness->draw(0, 0, 10 * 42 + 5, 10 * 34 - 20);
  EXPECT_EQ(shown, "");
  // A script whose bytes end without a NUL shows nothing rather than text past its end.
  put_script("2: offen", false);
  harness->draw(0, 0, 10 * 42 + 5, 10 * 34 - 20);
  EXPECT_EQ(shown, "");
}

TEST_F(CellCollectTest, DeploymentZonesGetMarkersAndTheirOwnLightOnly) {
  plat::flags_set(uiFlags, UF_DEPLOY_ZONES);
  referee.data.rules[0].deployAreaMask = 0x1;
  referee.data.goalAreaBits[0] = 0x2;
  // Clears the areas the map came with, so that the two cells set below are the only zones.
  for (int i = 0; i < mapCellCount; ++i) cellAreas[i].areaBits = 0;
  cellAreas[cell(1, 1)].areaBits = 0x1;
  // 0x3 meets both masks, 0x1 and 0x2, so this cell gets a marker of each kind. That makes two
  // local markers and one other.
  cellAreas[cell(4, 2)].areaBits = 0x3;
  set_seen(1, 1, false);
  mapCells[cell(4, 2)].terrain = 20;
  draw();
  const std::vector<int> local = entries_of_kind(DL_DEPLOY_LOCAL), other = entries_of_kind(DL_DEPLOY_OTHER);
  ASSERT_EQ(local.size(), 2u);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(drawListCell[other[0]], cell(4, 2));
  int zoneLights = 0;
  for (const LightCall& l : passes.lights) {
    // Compares exact anchors, so lights of other cells are passed over. Each zone cell must give
    // one added light and nothing that darkens, or the checks inside the loop fail.
    const bool atZone = (l.x == anchor_x(1, 1) && l.y == anchor_y(1)) || (l.x == anchor_x(4, 2) && l.y == anchor_y(2));
    if (!atZone) continue;
    EXPECT_EQ(l.what, "add");
    EXPECT_EQ(l.index, 14);
    ++zoneLights;
  }
  EXPECT_EQ(zoneLights, 2) << "no darkness in the zone cells, though one is unseen and one a cave";
}

TEST_F(CellCollectTest, UnseenAndDarkTerrainCellsAreDarkenedAndCounted) {
  set_seen(1, 1, false);
  mapCells[cell(2, 1)].terrain = 29;
  draw();
  // Gathers the light calls within one pixel of the cell's anchor, which leaves room for rounding
  // without reaching a neighbouring cell.
  auto calls_at = [&](int col, int row) {
    std::vector<LightCall> out;
    for (const LightCall& l : passes.lights)
      if (std::abs(l.x - anchor_x(col, row)) <= 1 && std::abs(l.y - anchor_y(row)) <= 1) out.push_back(l);
    return out;
  };
  for (auto [col, row] : {std::pair{1, 1}, {2, 1}}) {
    const auto calls = calls_at(col, row);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "subtract");
    EXPECT_EQ(calls[0].index, 13);
  }
  EXPECT_TRUE(calls_at(3, 1).empty());
  // One cell is dark for being unseen and the other for its terrain; both go into the same count.
  EXPECT_EQ(darkCellCount, 2);
}

TEST_F(CellCollectTest, VisibleFiguresBecomeEntriesAtTheirPixelOffsetAndAltitude) {
  units->add_troop(3, 10, {{2, 1}, {4, 2}});
  figures[10]->pixelX = 5;
  figures[10]->pixelY = -4;
  figures[10]->altitude = 12;
  // Figure 11 stands on this cell, so only figure 10 may become an entry.
  set_seen(4, 2, false);
  draw();
  const std::vector<int> shown = entries_of_kind(DL_FIGURE);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(drawList.graphic[shown[0]], 10);
  EXPECT_EQ(drawList.x[shown[0]], anchor_x(2, 1) - 5 + 21);
  // The pixel offsets are subtracted, so -4 moves the figure down by 4, while altitude lifts it.
  // The entry lies at anchor + 16 across and anchor - 43 down.
  EXPECT_EQ(drawList.y[shown[0]], anchor_y(1) + 4 - 35 - 12);
}

}  // namespace

namespace {

class BuildingPartsTest : public CellCollectTest {
 protected:
  // Building 0 over (2, 2) with its type-25 object there, definition 0 and object rows 0..9.
  void SetUp() override {
    CellCollectTest::SetUp();
    units->add_obj_rows(10);
    units->add_definition();
    units->add_building({{2, 2}}, 0, 0);
    units->add_object(2, 2, 25, 0);
  }
  // Fills part i of the given state in definition 0. The code holds the kind in its top four bits
  // and the graphic in the lower twelve, so kind 13 with graphic 3 is 0xD003.
  void part(int state, int i, int kind, int graphic, int dx, int dy) {
    BuildingPart& p = units->definition(0).parts[state][i];
    p.code = static_cast<uint16_t>(kind << 12 | graphic);
    p.dx = static_cast<int16_t>(dx);
    p.dy = static_cast<int16_t>(dy);
  }
};

TEST_F(BuildingPartsTest, PartKindsChooseTheirListsAndLieRelativeToTheFirstPart) {
  part(0, 0, 0, 1, 10, -20);
  part(0, 1, 2, 2, 3, 4);   // flat
  part(0, 2, 13, 3, 5, 6);  // battlement
  part(0, 3, 12, 4, 7, 8);  // a part shown as an open building's
  int flat = -1;
  passes.atFlatPass = [&] { flat = flatSpriteQueue.count == 1 ? flatSpriteQueue.image[0] : -1; };
  draw();
  ASSERT_EQ(drawList.count, 3);
  const int x = anchor_x(2, 2), y = anchor_y(2);
  EXPECT_EQ(drawList.kind[0], 0);
  EXPECT_EQ(drawList.x[0], x + 10);
  EXPECT_EQ(drawList.y[0], y - 20);
  EXPECT_EQ(drawList.kind[1], 4);
  // Later parts are offset from the first part and not from the cell: 10 + 5 = 15 across, and -20
  // + 6 = -14 down.
  EXPECT_EQ(drawList.x[1], x + 10 + 5);
  EXPECT_EQ(drawList.y[1], y - 20 + 6);
  EXPECT_EQ(drawList.kind[2], 28);
  EXPECT_EQ(flat, 2);
}

TEST_F(BuildingPartsTest, OpenBuildingPartsAreKind28ExceptAtAGate) {
  part(1, 0, 0, 1, 0, 0);
  // Bit 0 of the flags marks the gate, whose parts keep the kind of their own code even while the
  // building is open.
  for (uint8_t flags : {0, 1}) {
    SCOPED_TRACE(int(flags));
    units->building(0).complexState = 1;
    units->building(0).complexFlags = flags;
    draw();
    ASSERT_EQ(drawList.count, 1);
    EXPECT_EQ(drawList.kind[0], flags == 0 ? 28 : 0);
  }
}

TEST_F(BuildingPartsTest, BrokenPartsAndIndexesAddNothing) {
  part(0, 0, 0, 55, 0, 0);  // no such object row
  part(0, 1, 0, 0, 0, 0);   // a row without... its sprite removed below
  // Row 0 exists but its first frame has no sprite, so the second part is dropped for another
  // reason than the first.
  units->obj_row(0).frames[0].raw = 0;
  draw();
  EXPECT_EQ(drawList.count, 0);
  // A sound part is added, so from here on an empty list can come only from the bad definition or
  // building index.
  part(0, 2, 0, 1, 0, 0);
  units->object(1).params[1] = 7;  // definition 7 does not exist
  draw();
  EXPECT_EQ(drawList.count, 0);
  // Puts the valid definition back so that the building index alone is wrong in the last check.
  units->object(1).params[1] = 0;
  units->object(1).graphicId = 9;  // complex 9 does not exist
  draw();
  EXPECT_EQ(drawList.count, 0);
}

TEST_F(BuildingPartsTest, DestroyedBuildingAddsOnlyTheFirstTwoRuinPartsThatShow) {
  // The building reaches east from (2, 2) to (3, 2); a standing building stands beyond at (4, 2).
  cellAreas[cell(3, 2)].complexRef = 0;
  units->add_building({{4, 2}}, 0, 0);
  units->building(0).complexState = 4;
  // A building in state 4 takes its ruin from the parts of state 5. Four are filled, although only
  // the first two have a direction.
  for (int i = 0; i < 4; ++i) part(5, i, 0, 1 + i, i, 0);
  units->definition(0).ruinDirection[0] = 2;  // east: shows
  units->definition(0).ruinDirection[1] = 5;  // west: nothing beyond
  draw();
  // Part 0 points east to the standing building and shows; part 1 points west and does not.
  // Turning part 1 east below brings the count to two.
  ASSERT_EQ(drawList.count, 1);
  EXPECT_EQ(drawList.graphic[0], 1);
  EXPECT_EQ(drawList.y[0], anchor_y(2) - 42);
  units->definition(0).ruinDirection[1] = 2;
  draw();
  EXPECT_EQ(drawList.count, 2) << "parts 2 and 3 carry no direction and make no ruin";
}

class DeadBodyTest : public CellCollectTest {};

TEST_F(DeadBodyTest, BodiesAreBakedIntoTheGroundByAgeAndSetting) {
  units->add_troop(3, 10, {{1, 1}});
  units->add_set(10, 0, {});
  mapCells[cell(1, 1)].figureSlots[0] = 0;  // the figure lies as a body only
  const int body = units->add_object(3, 2, 10, 10);
  struct Case {
    bool fewBodies;
    uint8_t p1;
    bool baked;
  };
  // With few bodies set, the first parameter has to reach 16, so 15 is left out. Without the
  // setting even 0 is baked.
  const Case cases[] = {{true, 16, true}, {true, 15, false}, {false, 0, true}};
  auto ground = [&] {
    // Bodies become part of the cached ground, so it is redrawn in full each time. Otherwise a
    // body baked by an earlier case would still show in the checksum.
    groundDirty = GD_REDRAW_ALL;
    draw();
    return harness->frame_checksum();
  };
  // Type 99 enters no list, so the same object gives the reference picture without a body.
  units->object(body).type = 99;  // nothing: the plain ground
  const uint64_t plain = ground();
  units->object(body).type = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fewBodies << " p1 " << int(c.p1));
    settingsFlags = c.fewBodies ? 2u : 0u;
    units->object(body).params[0] = c.p1;
    EXPECT_EQ(ground() != plain, c.baked);
  }
}

}  // namespace
