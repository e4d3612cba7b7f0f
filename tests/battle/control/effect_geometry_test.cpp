/*
 * Checks the geometry and targeting helpers that effects share: ring walks over hex cells, pixel
 * to cell conversion, homing and line movement, the choice of figures, victim lists and the map
 * object tied to a slot. The movement helpers work on a bare EffectSlot, while the victim and
 * object tests claim a slot in the table and read the results through its fields. A victim list
 * lives on the heap, with its 32-bit address in the slot's picture field and its capacity in
 * launchHeight.
 */
#include "battle/control/effect_geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "battle/troops/map_objects.h"
#include "particle_fixture.h"

namespace {

class EffectGeometryTest : public ParticleTest {
 protected:
  // Collects the cells in walking order. The walk starts at the corner in direction 0, and its
  // first side runs in direction 2.
  static std::vector<HexCell> ring(HexCell centre, int radius, bool withCentre = false) {
    std::vector<HexCell> cells;
    walkRing(centre, radius, 0, 2, withCentre, [&](HexCell c) { cells.push_back(c); });
    return cells;
  }

  // A slot with a victim list of `capacity` entries, owned by `owner`.
  int victim_slot(int capacity, int owner) {
    const int slot = claim_effect_slot(0);
    // One entry more than the capacity is allocated as a guard: if its 0xBEEF changes, a write ran
    // past the list. The same pattern shows which entries were left unwritten.
    list.assign(static_cast<size_t>(capacity) + 1, 0xBEEF);
    void* memory = plat::heap_alloc(levelHeap, list.size() * 2, true);
    listMemory = static_cast<le16*>(memory);
    for (size_t i = 0; i < list.size(); ++i) listMemory[i] = 0xBEEF;
    effectSlots[slot].picture = static_cast<int32_t>(plat::to_addr32(memory));
    effectSlots[slot].launchHeight = static_cast<int16_t>(capacity);
    effectSlots[slot].owner = static_cast<int16_t>(owner);
    return slot;
  }

  std::vector<uint16_t> list;
  // Points at the list of the latest victim_slot call, so a test has to read one list before it
  // makes the next.
  le16* listMemory = nullptr;
};

TEST_F(EffectGeometryTest, ARingVisitsEachCellOnceSideBySide) {
  const HexCell centre{10, 10};
  const std::vector<HexCell> cells = ring(centre, 3);
  ASSERT_EQ(cells.size(), 18u);
  std::set<std::pair<int, int>> distinct;
  for (const HexCell& c : cells) distinct.insert({c.col, c.row});
  EXPECT_EQ(distinct.size(), 18u);
  HexCell start = centre;
  for (int i = 0; i < 3; ++i) start = hex_neighbour(start, 0);
  EXPECT_EQ(cells[0], start) << "three steps out to the north-west";
  for (int side = 0; side < 6; ++side) {
    SCOPED_TRACE(side);
    const HexCell first = cells[static_cast<size_t>(3 * side)];
    // Each side starts at a corner, index 3 * side, and the direction turns by one per side: side
    // 0 runs in direction 2, side 5 in (2 + 5) % 6 = 1.
    EXPECT_EQ(hex_neighbour(first, (2 + side) % 6), cells[static_cast<size_t>(3 * side + 1)]);
  }
  for (int inner = 0; inner < 3; ++inner)
    for (const HexCell& c : ring(centre, inner, true)) EXPECT_EQ(distinct.count({c.col, c.row}), 0u) << inner;
}

TEST_F(EffectGeometryTest, RingZeroAndRingsOverTheEdge) {
  EXPECT_EQ(ring({5, 5}, 0, true).size(), 1u);
  EXPECT_TRUE(ring({5, 5}, 0, false).empty());
  // Cells beyond the map edge are skipped, so a ring around a corner cell yields fewer than its
  // six.
  const std::vector<HexCell> corner = ring({0, 0}, 1);
  EXPECT_LT(corner.size(), 6u);
  for (const HexCell& c : corner) EXPECT_TRUE(effect_cell_on_map(c));
}

// The kinds differ in their offsets and in which band they shift. Pixel (529, 340) lies in band
// 340 / 34 = 10: swarmCell gives column (529 + 21) / 42 - 7 = 6 and row 5, but trailCell gives
// column 529 / 42 - 7 = 5 and row 4.
TEST_F(EffectGeometryTest, PixelsConvertBackToCellsByEachKindsRule) {
  struct Case {
    HexCell (*convert)(int, int);
    int x, y;
    HexCell cell;
  } cases[] = {
      {debrisCell, 42 * 12, 34 * 10, {5, 3}},       // even band: (X + 21) / 42 - 7
      {debrisCell, 42 * 12 + 5, 34 * 11, {4, 4}},   // odd band: (X - 10) / 42 - 7
      {swarmCell, 42 * 12 + 5, 34 * 11, {5, 6}},    // odd band: X / 42 - 7, row rp - 5
      {swarmCell, 42 * 12 + 25, 34 * 10, {6, 5}},   // even band
      {trailCell, 42 * 12 + 25, 34 * 11, {6, 5}},   // odd band: (X + 21) / 42 - 7
      {trailCell, 42 * 12 + 25, 34 * 10, {5, 4}},   // even band: X / 42 - 7
      {volleyCell, 42 * 12 + 25, 34 * 10, {5, 4}},  // even band: (X + 21) / 42 - 8
      {volleyCell, 42 * 12 + 25, 34 * 11, {4, 5}},  // odd band: X / 42 - 8
      {flightCell, -30, 0, {0, 0}},                 // truncation toward zero, not -1
      {flightCell, -30, 34, {0, 1}},
      {flightCell, -50, 34, {-1, 1}},
      {debrisCell, 0, -1, {-7, -7}},  // -1 / 34 truncates to band 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(c.convert(c.x, c.y), c.cell);
  }
}

TEST_F(EffectGeometryTest, AFlyerLeavesTheMapTwoCellsBeforeAndTenAfterIt) {
  struct Case {
    HexCell cell;
    bool left;
  } cases[] = {
      {{-2, -2}, false}, {{-3, 0}, true}, {{0, -3}, true}, {{40, 40}, false}, {{41, 0}, true}, {{0, 41}, true},
  };
  // On both axes -2 and 40 still count as in flight, while -3 and 41 do not.
  for (const Case& c : cases) EXPECT_EQ(flightLeftMap(c.cell), c.left) << c.cell.col << "," << c.cell.row;
}

// An axis moves by 2t when it is more than 2t away. Arrival is judged after the move and needs
// both remaining distances below 2t: with t = 1, (3, 0) moves 2, leaves 1 and arrives at once,
// while (3, -2) leaves 1 and -2 and does not.
TEST_F(EffectGeometryTest, HomingMovesEachAxisUntilItIsWithinTwoTicks) {
  struct Case {
    int dx, dy, t;
    int movedX, movedY;
    bool arrived;
  } cases[] = {
      {10, 0, 1, 2, 0, false}, {2, 0, 1, 0, 0, false},     {1, 1, 1, 0, 0, true}, {3, -2, 1, 2, 0, false},
      {3, 0, 1, 2, 0, true},   {-40, 9, 5, -10, 0, false}, {0, 0, 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " t " << c.t);
    EffectSlot s{};
    s.x = 100;
    s.y = 100;
    EXPECT_EQ(homeOn(s, 100 + c.dx, 100 + c.dy, c.t), c.arrived);
    EXPECT_EQ(s.x - 100, c.movedX);
    EXPECT_EQ(s.y - 100, c.movedY);
  }
}

TEST_F(EffectGeometryTest, TheLineWalkerReachesItsEndInLengthSteps) {
  struct Case {
    int x1, y1;
  } cases[] = {{30, 10}, {-30, 10}, {5, -40}, {-17, -17}, {0, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1);
    EffectSlot s{};
    start_line_walk(s, 0, 0, c.x1, c.y1);
    // The start call puts the number of steps in length, and exactly that many must land on the
    // end point whatever the slope or sign.
    for (int i = 0; i < s.length; ++i) walkLine(s);
    EXPECT_EQ(s.x, c.x1);
    EXPECT_EQ(s.y, c.y1);
  }
}

TEST_F(EffectGeometryTest, ARandomMemberComesFromTheFigureList) {
  make_troop(3, 1, {{4, 4}, {5, 4}, {6, 4}}, 30);
  effects.rolls = {4};
  EXPECT_EQ(randomMember(3), 31) << "4 mod 3 figures";
  make_troop(4, 1, {{8, 8}}, 40);
  effects.rolls = {1};
  EXPECT_EQ(randomMember(4), 40) << "a lone figure, no draw";
  EXPECT_EQ(effects.rolls.size(), 1u);
  EXPECT_EQ(randomMember(700), 0);
}

TEST_F(EffectGeometryTest, TheVictimListCountsOneLessThanItHoldsAndOverwritesItsLastEntry) {
  // Twenty figures of troop 1 on the first two rings around (10, 10), three to a cell at most.
  int figure = 100;
  // The figures are numbered 100 to 119 in walking order: 18 fill the six cells of ring 1, and the
  // last two stand on the first cell of ring 2.
  std::vector<std::pair<int, int>> at;
  for (int radius = 1; radius <= 2 && at.size() < 20; ++radius)
    for (const HexCell& c : ring({10, 10}, radius))
      for (int k = 0; k < 3 && at.size() < 20; ++k) at.push_back({c.col, c.row});
  make_troop(1, 2, at, figure);
  soldier(2, 200, 10, 10);  // on the centre: ring 0 is not searched
  // With a capacity of 10, each find after the tenth overwrites entry 9 while the count stays at
  // 9, so a reader that goes by the count does not reach that entry.
  const int slot = victim_slot(10, 0);
  EXPECT_EQ(gatherVictims(slot, {10, 10}, 2, nullptr, false), 9);
  EXPECT_EQ(effectSlots[slot].length, 9);
  for (int i = 0; i < 9; ++i) EXPECT_NE(listMemory[i], 200);
  EXPECT_EQ(listMemory[9], 119) << "the last find";
  EXPECT_EQ(listMemory[10], 0xBEEF) << "nothing past the capacity";

  for (int capacity : {0, 1}) {
    const int small = victim_slot(capacity, 0);
    EXPECT_EQ(gatherVictims(small, {10, 10}, 2, nullptr, false), 0);
    EXPECT_EQ(listMemory[0], 0xBEEF);
  }
}

TEST_F(EffectGeometryTest, VictimsPassTheKindsTestAndSkipTheOwner) {
  soldier(1, 11, 11, 10);
  soldier(2, 12, 9, 10);
  make_troop(3, 3, {{10, 9}, {10, 11}}, 20)->moveFlags = 1;
  // The hit points are set here because make_troop is called directly, without soldier, and the
  // test of the third case reads them.
  figures[20]->hp = figures[21]->hp = 100;
  soldier(4, 13, 11, 11)->hp = 5;
  struct Case {
    VictimTest test;
    // When set, troop 3, whose moveFlags is 1, is listed by its first figure 20 alone, and 21
    // drops out.
    bool blockByFirst;
    std::set<int> listed;
  } cases[] = {
      {nullptr, false, {12, 20, 21, 13}},
      {nullptr, true, {12, 20, 13}},
      {[](int f) { return figures[f]->hp > 50; }, false, {12, 20, 21}},
  };
  for (const Case& c : cases) {
    // Owner 1 keeps figure 11, the soldier of troop 1, out of the list.
    const int slot = victim_slot(10, 1);
    const int n = gatherVictims(slot, {10, 10}, 1, c.test, c.blockByFirst);
    std::set<int> listed;
    for (int i = 0; i < n; ++i) listed.insert(listMemory[i]);
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(EffectGeometryTest, TheEffectObjectNamesItsSlotAndGoesWithIt) {
  const int slot = claim_effect_slot(5);
  effectSlots[slot].distX = 4;
  effectSlots[slot].distY = 6;
  ASSERT_TRUE(claimEffectObject(slot, 4, 6));
  // The link runs both ways: the slot's accumulator holds the object's index, and the object's
  // graphicId holds the slot.
  const int index = effectSlots[slot].accumulator;
  EXPECT_EQ(mapObjects[index].type, kEffectObjectType);
  EXPECT_EQ(mapObjects[index].graphicId, slot);
  release_effect_object(slot);
  EXPECT_EQ(objects_of(kEffectObjectType, 4, 6), 0);
  EXPECT_FALSE(claimEffectObject(slot, 40, 6)) << "off the map";
}

TEST_F(EffectGeometryTest, TheHandBackCastsTheAbilityTheTroopIsCasting) {
  caster(2, 20, 5, 5);
  handBackAbility(2);
  EXPECT_EQ(spells, std::vector<int>{2});
  EXPECT_FALSE(casting(2));

  // With attackFlags at 0 no ability is being cast, so the hand-back must change nothing.
  caster(3, 30, 8, 8)->attackFlags = 0;
  handBackAbility(3);
  EXPECT_TRUE(casting(3)) << "a troop casting nothing is left alone";
}

}  // namespace
