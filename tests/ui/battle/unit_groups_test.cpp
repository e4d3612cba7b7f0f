// The command bar's unit groups, battle-group leaders, picks by kind and view bookmarks.
#include <cstring>
#include <string>
#include <vector>

#include "base/play_area.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "render/primitives/render_target.h"
#include "ui/battle/bar_fixture.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace unit_groups_test {

namespace {

// Drives the command bar's stored groups, battle-group keys, kind keys and bookmarks, and reads
// the results from its group data and the shared selection and view words. Storing copies the
// living part of the selection into a numbered group, and calling the group back filters it again.
// Picks go through a memory of the last troop per kind, which decides where the next search
// starts. Bookmarks hold either a troop to follow or a fixed view corner, and the scroll limits
// come from the playable area and screen set up by the fixture.
std::vector<int> selected() { return {commandBar.g.selection, commandBar.g.selection + commandBar.selCount.load()}; }

// Reads the stored length and not the -1 terminator, so tests check the terminator separately.
std::vector<int> group_members(int g) {
  return {commandBar.g.groups[g], commandBar.g.groups[g] + commandBar.g.groupSize[g]};
}

class UnitGroupsTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    // A wide playable area so that only its edges hold the view back.
    playArea[PA_FIRST_COL] = 0;
    playArea[PA_FIRST_ROW] = 0;
    playArea[PA_LAST_COL] = 60;
    playArea[PA_LAST_ROW] = 60;
    // The vertical scroll limit is measured against this clip edge, not against the 768 lines of
    // the screen.
    renderTarget.clipBottom = 640;
    selectedTroop = -1;
  }

  // Stands the troop's leader on (col, row) as far as the view is concerned.
  static void move_leader(int troop, int col, int row) {
    // Only the position fields change. The cell index and the map's figure slots keep the old
    // place, so this suits code that reads col and row, such as the bookmark centring.
    Figure* f = member_figure(*troops[troop], 0);
    f->col = static_cast<int16_t>(col);
    f->row = static_cast<int16_t>(row);
  }

  // Picking a troop sets three words together: it is selected, it is active, and a move order is
  // armed.
  static void expect_selected(int troop) {
    EXPECT_EQ(selectedTroop.load(), troop);
    EXPECT_EQ(activeTroop.load(), troop);
    EXPECT_EQ(pendingOrderKind.load(), 1);  // the next click moves it
  }
};

// The view's corner for the centre cell (30, 30) of a 1024 x 768 screen, inside every limit.
constexpr int kMidX = (30 + 7 - 1024 / 84) * 42, kMidY = (30 + 7 - 768 / 68) * 34;

TEST_F(UnitGroupsTest, AStoredSelectionOfFiftyComesBackWithoutTheDead) {
  draw_map(std::vector<std::string>(5, std::string(10, '.')));
  std::vector<int> all;
  // Fifty troops fill the 10 by 5 map exactly, one per cell, in slots 0 to 49.
  for (int i = 0; i < 50; ++i) all.push_back(add({.slot = i, .col = i % 10, .row = i / 10}));
  for (int i = 0; i < 50; ++i) commandBar.g.selection[i] = static_cast<int16_t>(all[i]);
  commandBar.selCount = 50;
  commandBar.StoreGroup(2);
  EXPECT_EQ(group_members(2), all);
  // The terminator sits behind the fiftieth member, so a group needs 51 elements.
  EXPECT_EQ(commandBar.g.groups[2][50], -1);

  troops[0]->figureCount = 0;   // the first stored member died
  troops[17]->figureCount = 0;  // and another
  troops[23]->mapFlags = 2;     // this one left the map
  commandBar.selCount = 0;
  // Members are filtered when the group is called, which leaves 47 of the 50 in the selection.
  commandBar.SelectGroup(2);
  std::vector<int> back = selected();
  std::vector<int> expected;
  for (int t : all)
    if (t != 0 && t != 17 && t != 23) expected.push_back(t);
  EXPECT_EQ(back, expected);
  expect_selected(0);  // the first stored member, even though it was not taken
  EXPECT_EQ(group_members(2).size(), 50u) << "the dead stay stored until the group is stored again";
}

TEST_F(UnitGroupsTest, StoringLeavesTheDeadOutAndSelectingAnEmptyGroupKeepsTheSelection) {
  add({.slot = 1, .col = 1, .row = 1});
  add({.slot = 2, .col = 2, .row = 1});
  select({1, 2});
  troops[2]->figureCount = 0;
  // Troop 2 died after it was selected, so storing has to check the troops again and cannot copy
  // the selection as it is.
  commandBar.StoreGroup(0);
  EXPECT_EQ(group_members(0), std::vector<int>{1});

  select({2});
  commandBar.SelectGroup(4);  // never stored
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_EQ(selectedTroop.load(), -1);
}

TEST_F(UnitGroupsTest, AddingToAGroupTakesTheLeaderOnceAndStopsAtFifty) {
  draw_map(std::vector<std::string>(7, std::string(10, '.')));
  add({.slot = 3, .col = 1, .row = 1, .hero = true});
  add({.slot = 4, .col = 2, .row = 1});
  group(3, 4);
  // Troop 4 follows leader 3, so the leader is stored in its place, selected and made active.
  commandBar.AddToGroup(1, 4);
  EXPECT_EQ(group_members(1), std::vector<int>{3});
  EXPECT_EQ(selected(), std::vector<int>{3});
  expect_selected(3);
  // Both the member and the leader resolve to 3, which is already stored.
  commandBar.AddToGroup(1, 4);
  commandBar.AddToGroup(1, 3);
  EXPECT_EQ(group_members(1), std::vector<int>{3});

  // One leader plus 49 new troops makes 50; the next troop is refused and the terminator stays in
  // place.
  for (int i = 0; i < 49; ++i) commandBar.AddToGroup(1, add({.slot = 10 + i, .col = i % 10, .row = 2 + i / 10}));
  ASSERT_EQ(group_members(1).size(), 50u);
  commandBar.AddToGroup(1, add({.slot = 70, .col = 9, .row = 0}));
  EXPECT_EQ(group_members(1).size(), 50u);
  EXPECT_EQ(commandBar.g.groups[1][50], -1);
}

TEST_F(UnitGroupsTest, OnlyLivingTroopsOnTheMapAreAdded) {
  add({.slot = 1, .col = 1, .row = 1});
  add({.slot = 2, .col = 2, .row = 1});
  troops[1]->figureCount = 0;
  troops[2]->mapFlags = 1;
  // Covers a dead troop, one off the map, an empty slot and two numbers outside the table.
  for (int t : {1, 2, 5, -1, 900}) commandBar.AddToGroup(0, t);
  EXPECT_EQ(commandBar.g.groupSize[0], 0);
}

TEST_F(UnitGroupsTest, NumbersOutOfRangeDoNothing) {
  add({.slot = 1, .col = 1, .row = 1});
  select({1});
  selectedTroop = 1;
  viewScroll[0] = 777;
  const CommandBarGroups before = commandBar.g;
  // Groups run from 0 to 5 and bookmarks from 0 to 3, so the numbers just outside each range are
  // tried.
  for (int n : {-1, 6, 100}) {
    commandBar.StoreGroup(n);
    commandBar.AddToGroup(n, 1);
    commandBar.SelectGroup(n);
  }
  for (int b : {-1, 4}) {
    commandBar.SetBookmark(b);
    commandBar.GotoBookmark(b);
  }
  // Valid kinds are -2 to 6; 7 is the memory slot for any troop and not a key.
  for (int k : {-3, 7}) commandBar.PickNextOfKind(k);
  EXPECT_EQ(std::memcmp(&before, &commandBar.g, sizeof before), 0);
  // The view corner lies outside the compared structure, so a bookmark jump is caught here.
  EXPECT_EQ(viewScroll[0], 777);
}

TEST_F(UnitGroupsTest, BattleGroupKeysCountTheLocalLeadersInSlotOrder) {
  add({.slot = 2, .col = 1, .row = 1, .hero = true});
  add({.slot = 3, .col = 2, .row = 1});
  add({.slot = 5, .col = 3, .row = 1, .owner = 1, .hero = true});  // another player's group
  add({.slot = 6, .col = 4, .row = 1});
  add({.slot = 8, .col = 5, .row = 2, .hero = true});
  add({.slot = 9, .col = 6, .row = 2});
  add({.slot = 11, .col = 1, .row = 3});  // in no group
  group(2, 3);
  group(5, 6);
  group(8, 9);
  // Leaders 2 and 8 belong to the local player, giving indexes 0 and 1; 5 is passed over without
  // using up an index.
  commandBar.SelectBattleGroup(1);
  expect_selected(8);
  commandBar.SelectBattleGroup(2);  // only two own leaders
  EXPECT_EQ(selectedTroop.load(), 8);
  commandBar.SelectBattleGroup(0);
  expect_selected(2);
}

TEST_F(UnitGroupsTest, HeroKeyWalksOnFromTheRememberedHeroAndWrapsAround) {
  add({.slot = 2, .col = 1, .row = 1, .owner = 1, .hero = true});  // not the local player's
  add({.slot = 5, .col = 2, .row = 1, .hero = true});
  add({.slot = 6, .col = 3, .row = 1, .hero = true});
  add({.slot = 7, .col = 4, .row = 1});
  commandBar.g.lastPicked[0] = 5;
  // The search starts behind the remembered slot: 5 leads to 6, and from 6 it passes the non-hero
  // 7, wraps, skips the foreign hero 2 and returns to 5.
  commandBar.PickNextOfKind(0);
  expect_selected(6);
  EXPECT_EQ(commandBar.g.lastPicked[0], 6);
  commandBar.PickNextOfKind(0);
  expect_selected(5);
  EXPECT_EQ(commandBar.g.lastPicked[kShownTroopSlot], 0) << "a kind key keeps the any-troop memory";
}

TEST_F(UnitGroupsTest, EachKindKeyFindsItsOwnTroop) {
  struct Case {
    int kind;
    int expected;
  };
  add({.slot = 10, .col = 1, .row = 0, .figures = 4});  // melee
  add({.slot = 11, .col = 0, .row = 0, .hero = true});
  add({.slot = 12, .col = 2, .row = 1, .figures = 4, .shots = 5, .range = 8});  // ranged
  add({.slot = 13, .col = 3, .row = 2, .figures = 4});                          // workers
  troops[13]->groupClass = 162;
  add({.slot = 14, .col = 4, .row = 3, .figures = 4, .owner = 1});  // someone else's melee
  // Kind -1 steps forward through all own troops and finds 10; kind -2 steps backward and finds
  // 13, because 14 belongs to another player.
  for (const Case& c : {Case{0, 11}, Case{4, 10}, Case{5, 12}, Case{6, 13}, Case{-1, 10}, Case{-2, 13}}) {
    // The memories are cleared for each case, so no search starts from the pick of the case
    // before.
    commandBar.g = {};
    selectedTroop = -1;
    commandBar.PickNextOfKind(c.kind);
    EXPECT_EQ(selectedTroop.load(), c.expected) << "kind " << c.kind;
  }
}

TEST_F(UnitGroupsTest, TheLastPickIsRememberedForItsKinds) {
  struct Case {
    const char* what;
    int figures, magic, unitKind, subClass, troopClass, groupClass, range;
    std::vector<int> kinds;  // besides the any-troop slot 7
  };
  // Kinds can overlap: workers count as a regiment and as workers, while archers count as ranged
  // and not as a regiment. A lone mage is in kind 1, and unit kind 34 puts it in kind 0 as well.
  const Case cases[] = {
      {"war machine", 1, 0, 50, 31, 'a', 0, 0, {2}},
      {"hero class", 1, 0, 50, 0, 'q', 0, 0, {3}},
      {"single figure", 1, 0, 50, 0, 'a', 0, 0, {0}},
      {"mage", 1, 3, 50, 0, 'a', 0, 0, {1}},
      {"mage of kind 34", 1, 3, 34, 0, 'a', 0, 0, {0, 1}},
      {"regiment", 4, 0, 50, 0, 'a', 0, 0, {4}},
      {"archers", 4, 0, 50, 0, 'a', 0, 8, {5}},
      {"workers", 4, 0, 50, 0, 'a', 162, 0, {4, 6}},
  };
  int slot = 20;
  for (const Case& c : cases) {
    // Braced initialisers run from left to right, so the position uses the slot number after its
    // increment: slot 20 stands at column 1 + 21 % 6 = 4, row 1 + 21 / 6 % 3 = 1.
    const int t = add({.slot = slot++,
                       .col = 1 + slot % 6,
                       .row = 1 + slot / 6 % 3,
                       .figures = c.figures,
                       .shots = c.range ? 5 : 0,
                       .range = c.range});
    Troop& troop = *troops[t];
    troop.magic = static_cast<uint8_t>(c.magic);
    troop.unitKind = static_cast<uint8_t>(c.unitKind);
    troop.subClass = static_cast<uint8_t>(c.subClass);
    troop.troopClass = static_cast<uint8_t>(c.troopClass);
    troop.groupClass = static_cast<uint8_t>(c.groupClass);
    commandBar.g = {};
    // Zero is a valid slot, so -1 marks a memory as unset.
    for (int16_t& k : commandBar.g.lastPicked) k = -1;
    selectedTroop = t;
    commandBar.RecordLastPick();
    std::vector<int> got;
    for (int k = 0; k < kShownTroopSlot; ++k)
      if (commandBar.g.lastPicked[k] == t) got.push_back(k);
    EXPECT_EQ(got, c.kinds) << c.what;
    EXPECT_EQ(commandBar.g.lastPicked[kShownTroopSlot], t) << c.what;
  }
  // The same troop again changes nothing; an empty slot is never recorded.
  commandBar.g.lastPicked[4] = 3;
  // The last troop is still selected and already in the any-troop slot, so recording stops early
  // and the planted 3 survives.
  commandBar.RecordLastPick();
  EXPECT_EQ(commandBar.g.lastPicked[4], 3);
  selectedTroop = 700;
  commandBar.RecordLastPick();
  EXPECT_NE(commandBar.g.lastPicked[kShownTroopSlot], 700);
}

TEST_F(UnitGroupsTest, PickingWithoutAnotherCandidateStillDropsFiguresTheMapLost) {
  const int t = add({.slot = 4, .col = 1, .row = 1, .figures = 3, .hero = false});
  select({t});
  selectedTroop = 9;
  activeTroop = -1;
  commandBar.g.lastPicked[4] = static_cast<int16_t>(t);
  // The second figure is missing from its cell; the third has lost its cell index but stands inside.
  Figure* second = member_figure(*troops[t], 1);
  Figure* third = member_figure(*troops[t], 2);
  for (le16& s : mapCells[second->cell.get()].figureSlots) s = 0;
  third->cell = -5;
  // The remembered troop is the sole candidate, so nothing new is selected, but the walk still
  // repairs its figures.
  commandBar.PickNextOfKind(4);
  EXPECT_EQ(selectedTroop.load(), 9);
  EXPECT_EQ(selected(), std::vector<int>{t});
  // The second figure is not listed in its cell and is dropped, taking the count from 3 to 2.
  EXPECT_EQ(troops[t]->figureCount, 2);
  // The third figure's position is valid, so its cell index is rebuilt as row * mapWidth + col.
  EXPECT_EQ(third->cell.get(), third->row.get() * mapWidth + third->col.get());
}

TEST_F(UnitGroupsTest, AFigureOffTheMapColumnsIsNotTouched) {
  const int t = add({.slot = 4, .col = 1, .row = 1, .figures = 2});
  commandBar.g.lastPicked[4] = static_cast<int16_t>(t);
  Figure* second = member_figure(*troops[t], 1);
  second->cell = -1;
  second->col = -3;
  // Column -3 gives no valid cell to rebuild, so the figure is neither repaired nor dropped.
  commandBar.PickNextOfKind(4);
  EXPECT_EQ(troops[t]->figureCount, 2);
  EXPECT_EQ(second->cell.get(), -1);
}

TEST_F(UnitGroupsTest, ABookmarkOnATroopFollowsItAndOneOnTheViewStays) {
  add({.slot = 3, .col = 1, .row = 1});
  selectedTroop = 3;
  // With a troop selected the bookmark stores ~3 = -4 in x; a negative x marks a troop, and the
  // view jumps to wherever it stands at the time of the call.
  commandBar.SetBookmark(0);
  selectedTroop = -1;
  viewScroll[0] = 1200;
  viewScroll[1] = 900;
  commandBar.SetBookmark(1);

  move_leader(3, 30, 30);
  commandBar.GotoBookmark(0);
  EXPECT_EQ(viewScroll[0], kMidX);
  EXPECT_EQ(viewScroll[1], kMidY);
  // The pointer is set along with the view, at a fixed distance from its new corner.
  EXPECT_EQ(gameMouse[0], kMidX + 300);
  EXPECT_EQ(gameMouse[1], kMidY + 42 + 200);

  commandBar.GotoBookmark(1);
  EXPECT_EQ(viewScroll[0], 1200);
  EXPECT_EQ(viewScroll[1], 900);

  troops[3]->figureCount = 0;
  commandBar.GotoBookmark(0);
  EXPECT_EQ(viewScroll[0], 1200) << "a bookmark on a dead troop does nothing";
}

TEST_F(UnitGroupsTest, CentringNearTheEdgesStopsAtTheScrollLimits) {
  struct Case {
    int col, row, x, y;
  };
  // The limits come to 315 and 204 at the top left, and 1769 and 1591 at the bottom right.
  // Centring on (0, 0) would give -210 and -136, and on (60, 60) 2310 and 1904, so both are cut
  // back.
  const int minX = 7 * 42 + 21, minY = 6 * 34;
  const int maxX = 66 * 42 + 21 - 1024, maxY = 65 * 34 + 21 - 640;
  add({.slot = 3, .col = 1, .row = 1});
  commandBar.g.bookmarks[0].x = ~3;
  for (const Case& c :
       {Case{0, 0, minX, minY}, Case{60, 60, maxX, maxY}, Case{30, 30, kMidX, kMidY}, Case{0, 60, minX, maxY}}) {
    move_leader(3, c.col, c.row);
    commandBar.GotoBookmark(0);
    EXPECT_EQ(viewScroll[0], c.x) << c.col << "," << c.row;
    EXPECT_EQ(viewScroll[1], c.y) << c.col << "," << c.row;
  }
  commandBar.GotoBookmark(1);  // never set: the top left limit
  EXPECT_EQ(viewScroll[0], minX);
  EXPECT_EQ(viewScroll[1], minY);
}

}  // namespace
}  // namespace unit_groups_test
