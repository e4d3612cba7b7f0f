// The deployment screen's input on harness battles over the headless display: events handed to
// HandleEvent with the pointer words set, checked by the screen's lists and words, the troops'
// records, their event code, the referee's counts and the registry file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/microcode_edit.h"
#include "battle/control/player_table.h"
#include "battle/control/reset.h"
#include "battle/troops/figure_set.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "display_fixture.h"
#include "platform/sys/settings.h"
#include "support/battle_harness.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/order_microcode.h"
#include "ui/battle/reset.h"
#include "view/level_inputs.h"

namespace deployment_input_test {

namespace {

// Written into every maximum in SetUp, far above the dozen or fewer troops a test makes. A test
// that wants a limit to bite lowers that one maximum itself, as the start test does with maxFoot.
constexpr uint16_t kNoLimit = 800;
// One bit that area() writes both to the player's mask and to the cells. The tests that look for
// it compare cells by this same bit.
constexpr uint16_t kArea = 1u << 1;
constexpr int kMapWidth = 80, kMapHeight = 60;

// Base of the deployment tests: a map of open cells, two players, a referee whose limits do not
// bite and a screen with empty lists. Tests create troops on the map or in the lists, drive the
// screen through event() and its gesture helpers, then read globals, lists and troop records. Much
// of that state is global, so SetUp writes it before the screen exists and TearDown puts it back
// for the next test.
class DeploymentInputTest : public dxtest::DisplayTest {
 protected:
  // Declared ahead of the world and the screen, so it is built before them and destroyed after
  // them.
  gh2test::ResetState state{reset_battle_ui_state, reset_control_state};

  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_EQ(create(1024, 768, 1), 1);
    world = std::make_unique<gh2test::BattleWorld>(std::vector<std::string>(kMapHeight, std::string(kMapWidth, '.')));
    reset_control_state();
    reset_figure_set_speeds();
    playerTable.AddPlayer(1, 1);
    playerTable.AddPlayer(2, 2);
    // Clearing the whole record also clears the area mask and the deployed counts, so a test that
    // does not call area() runs without a deployment area.
    DeploymentRules& r = rules();
    r = DeploymentRules{};
    r.maxUnits = r.maxHeroes = r.maxMages = r.maxCavalry = r.maxFoot = kNoLimit;
    r.maxArtillery = r.maxLargeEngines = r.maxWorkers = kNoLimit;
    troopsHooks.multiplayerOn = [] { return 0; };
    gameMode = GM_DEPLOYMENT;
    screen = std::make_unique<CDeploymentScreen>();
    // Cells are 8 by 7 pixels on the deployment map, so 80 by 60 cells give 636 by 417 pixels.
    screen->mapWidthPx = kMapWidth * 8 - 4;
    screen->mapHeightPx = kMapHeight * 7 - 3;
    // The view starts at the map's origin. cell_x and cell_y add no scroll offset, so they hold
    // only while it stays there.
    deployView = {0, 0, 531, 360};
  }
  void TearDown() override {
    // The screen goes before the world whose troops its lists refer to.
    screen.reset();
    reset_battle_ui_state();
    world.reset();
    gameMode = GM_NONE;
    // The button words are globals; one left at 1 would look like a held button to the next test.
    leftButton = rightButton = 0;
    DisplayTest::TearDown();
  }

  // Entry 0 belongs to owner 0, the default owner in troop(), so limits and counts checked through
  // here are those of the tests' own army.
  static DeploymentRules& rules() { return referee.GetData()->rules[0]; }

  // A troop of player `owner` on (col, row), or waiting off the map in the troop list.
  int troop(int slot, int col, int row, bool listed, int owner = 0, int figures = 3, bool hero = false) {
    const int t = world->add_troop({.slot = slot,
                                    .col = col,
                                    .row = row,
                                    .figures = figures,
                                    .controller = owner == 0 ? 1 : 2,
                                    .owner = owner,
                                    .hero = hero});
    if (listed) {
      remove_troop_from_map(~t);
      troops[t]->mapFlags = 1;
      screen->troopList[screen->troopCount++] = t;
    }
    return t;
  }
  // Links the troops into a battle group and moves it from the troop list to the group list.
  void group(int leader, const std::vector<int>& members) {
    int previous = leader;
    for (int m : members) {
      // The high half of a link holds the leader, the low half the next troop in the chain. Leader
      // 0 with members 1 and 2 gives 0:1 for the leader, 0:2 for troop 1 and 0:0xffff for troop 2.
      troops[previous]->groupLink = leader << 16 | m;
      previous = m;
    }
    // 0xffff ends the chain. It also keeps the last link from being 0, which means a troop without
    // a group, even when the leader is troop 0.
    troops[previous]->groupLink = leader << 16 | 0xffff;
    // The links are set by now, so a zero link picks out the troops that stay single. They keep
    // their order and close up the gaps, and the unused entries become -1.
    std::vector<int32_t> singles;
    for (int r = 0; r < screen->troopCount; ++r)
      if (troops[screen->troopList[r]]->groupLink.get() == 0) singles.push_back(screen->troopList[r]);
    std::fill(std::begin(screen->troopList), std::end(screen->troopList), -1);
    std::copy(singles.begin(), singles.end(), screen->troopList);
    screen->troopCount = static_cast<int32_t>(singles.size());
    screen->groupList[screen->groupCount++] = leader;
  }
  // Both corners are inside the area. Cells outside the rectangle keep their bits, so a second
  // call widens the area; a test that needs it smaller has to clear cells by hand.
  static void area(int c0, int r0, int c1, int r1) {
    rules().deployAreaMask = kArea;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) cellAreas[r * mapWidth + c].areaBits = kArea;
  }

  // Buttons are passed as states, not as changes: a press is an event with left set, a further one
  // with left set is a held button, and the release is the next event without it. The movement is
  // not worked out from the last position, so a test that depends on it passes dx and dy.
  int event(int x, int y, bool left, bool right = false, int dx = 0, int dy = 0, int code = IE_MOUSE) {
    mouseX = x;
    mouseY = y;
    mouseDeltaX = dx;
    mouseDeltaY = dy;
    leftButton = left ? 1 : 0;
    rightButton = right ? 1 : 0;
    return screen->HandleEvent(code);
  }
  // The pointer on a cell of the deployment map (the view at its origin).
  static int cell_x(int col) { return 480 + 8 * col + 2; }
  // With cell_x this gives a point inside the cell: cell (6, 6) is at x = 480 + 48 + 2 = 530 and y
  // = 40 + 42 = 82.
  static int cell_y(int row) { return 40 + 7 * row; }
  void press_and_release(int x, int y) {
    event(x, y, true);
    event(x, y, false);
  }
  // The opening event also lets go of any button still held, so the press that follows is a fresh
  // one.
  void tool(int button) {
    event(0, 0, false);  // the tool rectangles are made by the first event
    const DeployRect& r = toolButtonRects[button];
    press_and_release(r.left + 5, r.top + 5);
  }
  // Aims 5 pixels above the rectangle's top, where tool() aims 5 below it. No event is sent first,
  // so the rectangles must exist already; the editor fixture's own events see to that.
  void editor_tool(int button) {
    const DeployRect& r = toolButtonRects[button];
    press_and_release(r.left + 5, r.top - 5);
  }
  // Picks up the current troop's row of the troop list and drops it on a cell.
  void carry_row_to(int row, int col, int cellRow) {
    // Rows of the troop list are 66 pixels high and start at y = 22, so row 0 is hit at 52 and row
    // 1 at 118.
    const int y = 22 + 66 * row + 30;
    event(100, y, true);  // the row's troop becomes the current troop
    event(101, y, true);  // and is picked up
    event(cell_x(col), cell_y(cellRow), true);
    event(cell_x(col), cell_y(cellRow), false);
  }
  void carry_group_row_to(int row, int col, int cellRow) {
    // Group rows are 82 pixels high from the same start. Unlike a troop row, the group is first
    // clicked and released, and a second press then picks it up.
    const int y = 22 + 82 * row + 30;
    event(300, y, true);
    event(300, y, false);  // its leader becomes the current troop
    event(301, y, true);   // the group is picked up
    event(cell_x(col), cell_y(cellRow), true);
    event(cell_x(col), cell_y(cellRow), false);
  }
  void order_mode_with(int t) {
    // The mode button sets the current troop to -1, so the troop has to be chosen after the click.
    tool(TOOL_ORDER_MODE);
    screen->currentTroop = t;
  }
  static std::vector<uint8_t> code_of(int t) {
    int capacity = 0, used = 0;
    // Returns a copy of the bytes in use, so a test can compare it after later orders change the
    // troop's code. A troop without code gives an empty vector.
    const uint8_t* code = troop_event_code(t, &capacity, &used);
    return code != nullptr ? std::vector<uint8_t>(code, code + used) : std::vector<uint8_t>{};
  }
  static std::vector<int32_t> list(const int32_t* entries, int32_t count) { return {entries, entries + count}; }
  static bool on_map(int t) { return (troops[t]->mapFlags & 1) == 0; }

  std::unique_ptr<gh2test::BattleWorld> world;
  std::unique_ptr<CDeploymentScreen> screen;
};

TEST_F(DeploymentInputTest, HoldingTheLeftButtonOnAnOrderButtonTogglesItsOrderAtEveryEventAndAClickArmsIt) {
  // The three held events take the walk order through 1, 0 and 1, and the release leaves it at 1.
  // The click that follows toggles once, at its press, which is why it ends at 0.
  order_mode_with(troop(0, 5, 5, false));
  const DeployRect& walk = toolButtonRects[TOOL_WALK];
  event(walk.left + 5, walk.top + 5, true);
  EXPECT_EQ(deployPendingOrder, 1);
  event(walk.left + 9, walk.top + 6, true, false, 4, 1);
  EXPECT_EQ(deployPendingOrder, 0) << "the held button acts again at the next event";
  event(walk.left + 12, walk.top + 7, true, false, 3, 1);
  EXPECT_EQ(deployPendingOrder, 1);
  event(walk.left + 12, walk.top + 7, false);
  tool(TOOL_WALK);
  EXPECT_EQ(deployPendingOrder, 0);
  tool(TOOL_ATTACK);
  EXPECT_EQ(deployPendingOrder, 4) << "a single click arms";
}

TEST_F(DeploymentInputTest, OrderButtonsNeedOrderModeAndACurrentTroop) {
  const int t = troop(0, 5, 5, false);
  screen->currentTroop = t;
  tool(TOOL_WALK);
  EXPECT_EQ(deployPendingOrder, 0) << "deployment mode";
  // Order mode is on here and the troop is missing, the reverse of the first half, so each
  // condition is tested alone.
  order_mode_with(-1);
  tool(TOOL_WALK);
  EXPECT_EQ(deployPendingOrder, 0) << "no current troop";
}

TEST_F(DeploymentInputTest, DraggingOverTheMapWithAWaypointOrderArmedAppendsAWaypointAtEveryEvent) {
  struct Case {
    int button;
    int16_t col0, row0;  // as stored: run waypoints are complemented
  };
  for (const Case& c : {Case{TOOL_WALK, 8, 6}, Case{TOOL_RUN, -9, -7}}) {
    // The button number doubles as the troop's slot, which gives each case its own troop with no
    // code yet.
    const int t = troop(c.button, 4, 4, false);
    order_mode_with(t);
    tool(c.button);
    // One press and two held events make three waypoints of 5 bytes each: the instruction byte, a
    // 16-bit column at offset 1 and a 16-bit row at offset 3. For the run case, column 8 is stored
    // as ~8 = -9 and row 6 as ~6 = -7.
    event(cell_x(8), cell_y(6), true);
    event(cell_x(9), cell_y(6), true, false, 8, 0);
    event(cell_x(10), cell_y(7), true, false, 8, 7);
    const std::vector<uint8_t> code = code_of(t);
    ASSERT_EQ(code.size(), 15u) << c.button;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(code[5 * i], MC_GO_TO);
    int16_t col, row;
    // The fields start at odd offsets in a byte buffer, so they are copied out rather than read
    // through a cast pointer.
    std::memcpy(&col, &code[1], 2);
    std::memcpy(&row, &code[3], 2);
    EXPECT_EQ(col, c.col0);
    EXPECT_EQ(row, c.row0);
    event(0, 0, false);
    // Leaving order mode disarms the order; otherwise the next case's click would begin with one
    // still armed.
    tool(TOOL_DEPLOY_MODE);
  }
}

TEST_F(DeploymentInputTest, APatrolIsGivenWhenItsOrderIsLeftThroughTheToolBar) {
  const int t = troop(0, 4, 4, false);
  order_mode_with(t);
  tool(TOOL_PATROL);
  EXPECT_EQ(patrolPointCount, 1) << "the troop's own cell starts the patrol";
  // Each of the two events with the button down adds a point and the release adds none. With the
  // troop's own cell that makes the count of 3 checked in code[1].
  event(cell_x(9), cell_y(6), true);
  event(cell_x(12), cell_y(8), true);
  event(cell_x(12), cell_y(8), false);
  // The points are collected apart from the troop's code; this second click on the button turns
  // them into one instruction and empties the collection.
  tool(TOOL_PATROL);
  const std::vector<uint8_t> code = code_of(t);
  ASSERT_EQ(code.size(), 15u);
  EXPECT_EQ(code[0], MC_PATROL);
  EXPECT_EQ(code[1], 3);
  EXPECT_EQ(code[3], 4) << "the first point is the troop's cell";
  EXPECT_EQ(patrolPointCount, 0);
}

TEST_F(DeploymentInputTest, AnAttackOrderLocksOrdersUntilEachTakeBackRemovesTheLastTwoInstructions) {
  const int t = troop(0, 4, 4, false);
  const int enemy = troop(1, 15, 10, false, 1);
  order_mode_with(t);
  tool(TOOL_WALK);
  event(cell_x(8), cell_y(6), true);
  event(cell_x(9), cell_y(6), true);
  event(cell_x(9), cell_y(6), false);
  // Disarms the walk order before the attack is chosen. The two waypoints fill bytes 0 to 9, so
  // the attack instruction starts at byte 10 and takes 7 bytes, 17 in all.
  tool(TOOL_WALK);
  tool(TOOL_ATTACK);
  event(cell_x(15), cell_y(10), true);
  event(cell_x(15), cell_y(10), false);
  std::vector<uint8_t> code = code_of(t);
  ASSERT_EQ(code.size(), 17u);
  EXPECT_EQ(code[10], MC_ATTACK);
  EXPECT_EQ(code[15], enemy) << "the target is the enemy troop on the cell";
  EXPECT_EQ(deployPendingOrder, 0) << "the attack disarms";

  tool(TOOL_WALK);
  EXPECT_EQ(deployPendingOrder, 0) << "orders are locked";
  // The locked button cannot arm the order, so the word is set directly. This shows that a click
  // on the map is refused by the lock itself and not just for want of an armed order.
  deployPendingOrder = 1;
  event(cell_x(11), cell_y(11), true);
  EXPECT_EQ(code_of(t).size(), 17u) << "no map order while locked";
  deployPendingOrder = 0;

  // Takes off the attack and the waypoint before it, 7 + 5 of the 17 bytes, and leaves the first
  // waypoint.
  tool(TOOL_TAKE_BACK);
  code = code_of(t);
  ASSERT_EQ(code.size(), 5u);
  EXPECT_EQ(code[0], MC_GO_TO);
  tool(TOOL_WALK);
  EXPECT_EQ(deployPendingOrder, 1) << "orders are free again";
}

TEST_F(DeploymentInputTest, ATroopCarriedFromTheListIsPlacedOnlyInsideTheDeploymentArea) {
  area(2, 2, 10, 10);
  const int t = troop(0, 0, 0, true);
  // Column 1 lies just outside the area, which starts at column 2. The refused troop must return
  // to the same list, so that the second carry finds it in row 0 again.
  carry_row_to(0, 1, 5);
  EXPECT_EQ(list(screen->troopList, screen->troopCount), std::vector<int32_t>{t});
  EXPECT_FALSE(on_map(t));
  EXPECT_EQ(dragMode, DRAG_NOTHING);
  EXPECT_EQ(member_figure(*troops[t], 0)->col, 0) << "a refused troop keeps its offsets";

  carry_row_to(0, 6, 6);
  EXPECT_EQ(screen->troopCount, 0);
  EXPECT_TRUE(on_map(t));
  // Off the map a figure's col and row are offsets, here 0; once placed they are map cells, here
  // 6.
  EXPECT_EQ(member_figure(*troops[t], 0)->col, 6);
  EXPECT_EQ(rules().deployedUnits, 1);
  EXPECT_EQ(troop_at_cell(6, 6), t);
  EXPECT_TRUE(world->broken_invariants().empty());
}

TEST_F(DeploymentInputTest, ATroopPickedUpFromTheMapGoesBackIntoTheListAndIsUncounted) {
  // SetUp leaves this hook alone, so the test joins it to the referee; the count checked below
  // goes down through it.
  troopsHooks.uncountDeployed = [](int troop, int player) { referee.UncountDeployed(troop, player); };
  const int t = troop(0, 6, 6, false);
  // The harness put the troop on the map without the screen's placing, so the counts are set by
  // hand to what one deployed foot troop would give.
  rules().deployedUnits = 1;
  rules().deployedFoot = 1;
  // A single press does the whole pick-up: the troop leaves the map, enters the list as entry 0
  // and is being carried from there.
  event(cell_x(6), cell_y(6), true);
  EXPECT_EQ(dragMode, DRAG_LIST_ENTRY);
  EXPECT_EQ(list(screen->troopList, screen->troopCount), std::vector<int32_t>{t});
  EXPECT_EQ(carriedEntry, 0);
  EXPECT_FALSE(on_map(t));
  EXPECT_EQ(troop_at_cell(6, 6), -1);
  EXPECT_EQ(rules().deployedUnits, 0);
  event(cell_x(12), cell_y(9), true);
  event(cell_x(12), cell_y(9), false);
  EXPECT_TRUE(on_map(t));
  EXPECT_EQ(troop_at_cell(12, 9), t);
}

TEST_F(DeploymentInputTest, ABattleGroupIsPlacedWholeOrNotAtAll) {
  area(6, 6, 6, 6);  // room for the leader alone
  // The leader has one figure and would fit the single cell. The member's three figures do not, so
  // the leader must stay off the map too and the count must stay 0.
  const int leader = troop(0, 0, 0, true, 0, 1, true);
  const int member = troop(1, 0, 0, true);
  group(leader, {member});
  carry_group_row_to(0, 6, 6);
  EXPECT_EQ(screen->groupCount, 1);
  EXPECT_FALSE(on_map(leader));
  EXPECT_FALSE(on_map(member));
  EXPECT_EQ(rules().deployedUnits, 0);

  // The drop is repeated on the same cell, so the wider area is what lets the group in.
  area(2, 2, 12, 12);
  carry_group_row_to(0, 6, 6);
  EXPECT_EQ(screen->groupCount, 0);
  EXPECT_TRUE(on_map(leader));
  EXPECT_TRUE(on_map(member));
  EXPECT_EQ(rules().deployedUnits, 2);
}

TEST_F(DeploymentInputTest, AGroupCarriedOntoTheTroopListBreaksUpIntoSingleTroops) {
  const int leader = troop(0, 0, 0, true, 0, 1, true);
  const int a = troop(1, 0, 0, true);
  const int b = troop(2, 0, 0, true);
  group(leader, {a, b});
  // y = 52 is group row 0. The click makes the leader current and the second press picks the group
  // up; the release at x = 100 then falls on the troop list.
  event(300, 52, true);
  event(300, 52, false);
  event(301, 52, true);
  ASSERT_EQ(dragMode, DRAG_LIST_ENTRY);
  event(100, 60, true);
  event(100, 60, false);
  EXPECT_EQ(dragMode, DRAG_NOTHING);
  EXPECT_EQ(screen->groupCount, 0);
  // The troops come back in chain order, the leader first.
  EXPECT_EQ(list(screen->troopList, screen->troopCount), (std::vector<int32_t>{leader, a, b}));
  for (int t : {leader, a, b}) EXPECT_EQ(troops[t]->groupLink.get(), 0) << t;
}

TEST_F(DeploymentInputTest, ATroopDroppedBelowTheLastGroupRowFoundsAGroupOnlyWhenItIsAHero) {
  for (bool hero : {false, true}) {
    // A new screen has empty lists, so the troop of this round is in row 0 and no group row exists
    // above the drop point.
    screen = std::make_unique<CDeploymentScreen>();
    const int t = troop(hero ? 1 : 0, 0, 0, true, 0, hero ? 1 : 3, hero);
    event(100, 40, true);
    event(101, 40, true);
    event(300, 500, true);
    event(300, 500, false);
    EXPECT_EQ(screen->groupCount, hero ? 1 : 0) << hero;
    EXPECT_EQ(screen->troopCount, hero ? 0 : 1) << hero;
    if (hero) {
      EXPECT_EQ(screen->currentTroop, t);
    }
  }
}

TEST_F(DeploymentInputTest, ATroopDroppedOnAGroupRowJoinsItsGroup) {
  const int leader = troop(0, 0, 0, true, 0, 1, true);
  const int member = troop(1, 0, 0, true);
  group(leader, {member});
  // Created after group() has emptied the troop list, so it is the list's one entry and sits in
  // row 0, where the press at y = 40 finds it.
  const int joining = troop(2, 0, 0, true);
  event(100, 40, true);
  event(101, 40, true);
  event(300, 60, true);
  event(300, 60, false);
  EXPECT_EQ(screen->troopCount, 0);
  ASSERT_EQ(screen->groupCount, 1);
  // The expected leader is read from the group list, so the check holds whichever troop leads
  // after the joining.
  EXPECT_EQ(troops[joining]->groupLink.get() >> 16, screen->groupList[0]);
}

// Starts each test inside the group editor, opened on a group of a hero and two members in group
// row 0. The click on the row comes first because the right button opens the editor for the
// current group. The right button is still down when SetUp ends and is let go by the test's first
// event.
class GroupEditorTest : public DeploymentInputTest {
 protected:
  void SetUp() override {
    DeploymentInputTest::SetUp();
    leader = troop(0, 0, 0, true, 0, 1, true);
    first = troop(1, 0, 0, true);
    second = troop(2, 0, 0, true);
    group(leader, {first, second});
    event(300, 52, true);
    event(300, 52, false);  // the leader becomes the current troop
    event(300, 52, false, true);
  }
  // Reads the value back from the registry file rather than from memory, so a save or delete that
  // did not reach the file shows up.
  static std::vector<uint8_t> stored(const char* name) {
    std::vector<uint8_t> bytes;
    plat::settings::read_binary(registryKeyPath, name, bytes);
    return bytes;
  }
  int leader = -1, first = -1, second = -1;
};

TEST_F(GroupEditorTest, TheRightButtonOnTheCurrentGroupOpensTheEditorAndOnlyItsLeaveButtonEndsIt) {
  ASSERT_EQ(dragMode, DRAG_GROUP_EDITOR);
  EXPECT_EQ(screen->groupRow, 0);
  press_and_release(300, 300);
  EXPECT_EQ(dragMode, DRAG_GROUP_EDITOR) << "released outside every button";
  EXPECT_EQ(troops[leader]->groupFormation, 0);
  editor_tool(6);
  EXPECT_EQ(dragMode, DRAG_GROUP_EDITOR) << "button 6 does nothing";
  editor_tool(15);
  EXPECT_EQ(dragMode, DRAG_NOTHING);
}

TEST_F(GroupEditorTest, SavingAUserFormationWritesSixLittleEndianEntriesAndDeleteWritesZeros) {
  editor_tool(9);  // user formation 5
  ASSERT_EQ(troops[leader]->groupFormation, 5);
  EXPECT_EQ(troops[second]->groupFormation, 5) << "the group formation goes to every member";
  // The members are off the map, so col and row are offsets and may be negative. Column -2 is
  // stored as the byte 0xFE, which gives the first entry 0xFE, 3, 4, 1: column, row, formation and
  // facing.
  Figure& f = *member_figure(*troops[first], 0);
  f.col = -2;
  f.row = 3;
  troops[first]->formation = 4;
  troops[first]->facing = 1;
  editor_tool(13);
  const std::vector<uint8_t> kgr5 = stored("KGR5");
  ASSERT_EQ(kgr5.size(), 24u);
  const std::vector<uint8_t> firstEntry = {0xFE, 3, 4, 1};
  EXPECT_EQ(std::vector<uint8_t>(kgr5.begin(), kgr5.begin() + 4), firstEntry);
  // The leader has no entry of its own: entry 0 is the first member and entry 1 the second, so
  // byte 6 is the second member's formation. Entries 2 to 5 have no member and hold 0xFF up to
  // byte 23.
  EXPECT_EQ(kgr5[6], troops[second]->formation);
  for (int i = 8; i < 24; ++i) EXPECT_EQ(kgr5[i], 0xFF) << "no member for entry " << i / 4;
  EXPECT_EQ(std::memcmp(battleGroupSlots[5], kgr5.data(), 24), 0) << "read back into its slot";

  // Deleting keeps a value of full size, filled with zeros and not with the 0xFF of an entry
  // without a member. The group also falls back to formation 0.
  editor_tool(5);
  EXPECT_EQ(stored("KGR5"), std::vector<uint8_t>(24, 0));
  EXPECT_EQ(troops[leader]->groupFormation, 0);
}

TEST_F(GroupEditorTest, SwapModeExchangesTwoMembersInTheChain) {
  // The editor's drawing records a box for each member; a click picks the member under it.
  auto click_member = [&](int troop) {
    // The box is looked up anew for each click, because drawing records the boxes again and a
    // member may have moved. A member without a box gives false, which fails the caller's
    // assertion.
    for (int i = 0; i < memberBoxCount; ++i) {
      if (memberBoxTroops[i] != troop) continue;
      const DeployRect& r = memberBoxes[i];
      event((r.left + r.right) / 2, (r.top + r.bottom) / 2, true);
      event((r.left + r.right) / 2, (r.top + r.bottom) / 2, false);
      return true;
    }
    return false;
  };
  ASSERT_TRUE(click_member(first)) << "the open editor shows a box for every member";
  EXPECT_EQ(screen->currentTroop, first);
  editor_tool(12);
  ASSERT_EQ(editorSwapMode, 1);
  ASSERT_TRUE(click_member(second));
  EXPECT_EQ(editorSwapMode, 0);
  // The chain was leader, first, second, end and is now leader, second, first, end. All three
  // links change, so each is checked.
  EXPECT_EQ(troops[leader]->groupLink.get() & 0xffff, second);
  EXPECT_EQ(troops[second]->groupLink.get() & 0xffff, first);
  EXPECT_EQ(troops[first]->groupLink.get() & 0xffff, 0xffff);
}

TEST_F(DeploymentInputTest, StartWaitsWhileTheWholeArmyMustDeployAndAListedTroopStillMay) {
  area(2, 2, 10, 10);
  deployAreaBox = {2, 2, 10, 10};
  // With this set, a listed troop that could still be deployed holds the start back and the mode
  // stays as it was.
  rules().deployMax = 1;
  troop(0, 0, 0, true);
  tool(TOOL_START);
  EXPECT_EQ(gameMode.load(), GM_DEPLOYMENT);

  rules().maxFoot = 0;  // the listed troop's maximum is reached
  tool(TOOL_START);
  EXPECT_EQ(gameMode.load(), GM_NONE);
  center_deploy_view(DEPLOY_MAP_BATTLE_VIEW);
  // The expected values are taken from deployView after the call, so they tie the battle view to
  // the deployment view without assuming where the centring put it.
  EXPECT_EQ(viewScroll[0], deployView.left + 336);
  EXPECT_EQ(viewScroll[1], deployView.top + 238);
  EXPECT_EQ(gameMouse[0], deployView.left - 48);
}

TEST_F(DeploymentInputTest, StartLiftsTroopsThatCanLandButNotTakeOff) {
  const int flyer = troop(0, 4, 4, false);
  const int walker = troop(1, 8, 8, false);
  // The two troops differ in animation word 1 alone: 5 for the flyer, 20000 for the walker. The
  // words are set on the first figure, yet all three figures of the flyer are expected in the air.
  member_figure(*troops[flyer], 0)->anims[1].raw = 5;
  member_figure(*troops[flyer], 0)->anims[9].raw = 20000;
  member_figure(*troops[walker], 0)->anims[1].raw = 20000;
  member_figure(*troops[walker], 0)->anims[9].raw = 20000;
  tool(TOOL_START);
  ASSERT_EQ(gameMode.load(), GM_NONE);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(member_figure(*troops[flyer], i)->altitude, 220);
    EXPECT_EQ(member_figure(*troops[flyer], i)->animKind, 9);
    EXPECT_NE(member_figure(*troops[flyer], i)->figureFlags & 8, 0);
  }
  EXPECT_NE(member_figure(*troops[walker], 0)->altitude, 220);
}

TEST_F(DeploymentInputTest, TheFigureSetSwitchRestoresTheSpeedsExactly) {
  struct Case {
    uint8_t speed;
    uint8_t groupClass;  // the set in use at the start
  };
  // Speed 200 doubles to 400 and is capped at 255; speed 7 halves to 3. Working backwards from
  // those would give 127 and 6, so the second click must bring back the stored speed. The
  // remainder of the speed by 16 gives the cases different slots, 8 and 7.
  for (const Case& c : {Case{200, 0}, Case{7, kSecondSetGroupClass}}) {
    const int t = troop(c.speed % 16, 4, 4, false, 0, 1, true);
    HeroFigure& hero = *hero_figure(troops[t]->figureList[0]);
    // Marks the hero as having a second figure set; without this bit the switch does nothing, as
    // the next test shows.
    hero.base.figureMarks |= 8;
    hero.base.anims[0].raw = 111;
    hero.anims2[0].raw = 222;
    troops[t]->speed = troops[t]->speed2 = c.speed;
    troops[t]->groupClass = c.groupClass;
    troops[t]->unitTypeId = 40;
    screen->currentTroop = t;
    press_and_release(570, 720);
    EXPECT_EQ(hero.base.anims[0].raw, 222u);
    EXPECT_NE(troops[t]->groupClass, c.groupClass);
    EXPECT_EQ(troops[t]->unitTypeId, c.groupClass == 0 ? 41 : 39);
    EXPECT_EQ(troops[t]->speed, c.groupClass == 0 ? 255 : 3) << "doubled at most to 255, halved";
    press_and_release(570, 720);
    EXPECT_EQ(troops[t]->speed, c.speed);
    EXPECT_EQ(troops[t]->speed2, c.speed);
    EXPECT_EQ(troops[t]->groupClass, c.groupClass);
    EXPECT_EQ(troops[t]->unitTypeId, 40);
    EXPECT_EQ(hero.base.anims[0].raw, 111u);
  }
}

TEST_F(DeploymentInputTest, TheFigureSetStaysForATroopInAGroupOrWithoutASecondSet) {
  const int single = troop(0, 4, 4, false, 0, 1, true);
  troops[single]->speed = 10;
  screen->currentTroop = single;
  press_and_release(570, 720);
  EXPECT_EQ(troops[single]->speed, 10) << "no second set";
  hero_figure(troops[single]->figureList[0])->base.figureMarks |= 8;
  // The leader of a group with no members: its link holds just the end mark, and that is enough to
  // refuse the switch. The second set is there by now, so the group is the one reason left.
  troops[single]->groupLink = single << 16 | 0xffff;
  press_and_release(570, 720);
  EXPECT_EQ(troops[single]->speed, 10) << "in a battle group";
}

TEST_F(DeploymentInputTest, TurningAGroupOnTheMapMovesItsMembersOrNothingWhenOneWouldLeaveTheArea) {
  area(2, 2, 14, 14);
  const int leader = troop(0, 0, 0, true, 0, 1, true);
  const int member = troop(1, 0, 0, true);
  group(leader, {member});
  carry_group_row_to(0, 8, 8);
  ASSERT_TRUE(on_map(member));
  order_mode_with(leader);
  tool(TOOL_FACING);
  EXPECT_EQ(troops[leader]->facing, 1);
  EXPECT_EQ(troops[member]->facing, 1);
  EXPECT_EQ(dropFacing, 1);
  EXPECT_TRUE(on_map(member));
  EXPECT_TRUE(world->broken_invariants().empty());

  area(2, 2, 8, 14);  // the member's places east of the leader leave the area
  // area() does not clear cells, so columns 9 to 14 of the earlier, wider area are taken out by
  // hand.
  for (int c = 9; c <= 14; ++c)
    for (int r = 2; r <= 14; ++r) cellAreas[r * mapWidth + c].areaBits = 0;
  // A copy, since the figure itself changes as the group turns.
  const Figure before = *member_figure(*troops[member], 0);
  int turns = 0;
  // There are six facings, so six clicks are a full circle. The loop ends sooner if a turn moves
  // the member to another column; either way its figures must stand inside the area.
  while (turns < 6 && member_figure(*troops[member], 0)->col == before.col) {
    tool(TOOL_FACING);
    ++turns;
  }
  for (int i = 0; i < 3; ++i) {
    const Figure& f = *member_figure(*troops[member], i);
    EXPECT_NE(cellAreas[f.row * mapWidth + f.col].areaBits.get() & kArea, 0) << "every member stays in the area";
  }
}

TEST_F(DeploymentInputTest, TheFacingButtonTurnsASingleTroopWithoutFormationBitsInTheHordeShape) {
  const int t = troop(0, 8, 8, false, 0, 6);
  troops[t]->formation = 0;
  troops[t]->fullStrength = 6;
  order_mode_with(t);
  tool(TOOL_FACING);
  // One step on from facing 2, wrapping after 5.
  EXPECT_EQ(troops[t]->facing, (2 + 1) % 6);
  EXPECT_EQ(member_figure(*troops[t], 0)->col, 8) << "the first figure keeps its cell";
  EXPECT_EQ(member_figure(*troops[t], 0)->row, 8);
  EXPECT_TRUE(on_map(t));
  EXPECT_TRUE(world->broken_invariants().empty());
}

TEST_F(DeploymentInputTest, ModeAndMapButtonsDisarmAndForgetTheCurrentTroop) {
  struct Case {
    int button;
    int32_t mapKind;
    int32_t orderMode;
  };
  // The rows share one screen and run in order. The last two expect the overview map that the
  // third row's button chose, and the last shows order mode being switched off after the fourth
  // turned it on.
  for (const Case& c :
       {Case{TOOL_PICTURE_MAP, DEPLOY_MAP_PICTURE, 0}, Case{TOOL_BATTLE_VIEW_MAP, DEPLOY_MAP_BATTLE_VIEW, 0},
        Case{TOOL_DEPLOY_MAP, DEPLOY_MAP_OVERVIEW, 0}, Case{TOOL_ORDER_MODE, DEPLOY_MAP_OVERVIEW, 1},
        Case{TOOL_DEPLOY_MODE, DEPLOY_MAP_OVERVIEW, 0}}) {
    // Set again for every button, so each one must do the clearing itself. The number serves as a
    // value to be forgotten; no troop is created for it.
    screen->currentTroop = 3;
    deployPendingOrder = 1;
    tool(c.button);
    EXPECT_EQ(deployMapKind, c.mapKind) << c.button;
    EXPECT_EQ(deployOrderMode, c.orderMode) << c.button;
    EXPECT_EQ(deployPendingOrder, 0) << c.button;
    EXPECT_EQ(screen->currentTroop, -1) << c.button;
  }
}

TEST_F(DeploymentInputTest, TheCommonEndKeepsScrollAndViewInsideTheirLimitsAndAsksForEventsOverTheBattleView) {
  for (int i = 0; i < 12; ++i) troop(i, 0, 0, true, 0, 1);
  // Dragging with the right button scrolls against the movement. Twelve rows of 66 make 792
  // pixels, of which 722 show, so the scroll stops at 70.
  event(100, 300, false, true, 0, -5000);
  EXPECT_EQ(screen->panelScroll[0], 12 * 66 - 722) << "scrolled to the last row";
  event(100, 300, false, true, 0, 5000);
  EXPECT_EQ(screen->panelScroll[0], 0);
  EXPECT_EQ(event(700, 200, false, true, 900, 0), 0);
  EXPECT_EQ(deployView.left, 0);
  EXPECT_EQ(deployView.right, 531);
  deployMapKind = DEPLOY_MAP_BATTLE_VIEW;
  // On the battle view the result 1 asks for further events, where the overview map gave 0. The
  // right edge stops at (80 - 9) * 42 = 2982.
  EXPECT_EQ(event(700, 200, false, true, -5000, 0), 1);
  EXPECT_EQ(deployView.right, (kMapWidth - 9) * 42);
  EXPECT_EQ(event(0, 0, false, false, 0, 0, IE_TIMER), 1);
  EXPECT_EQ(screen->lastRedraw, REDRAW_MAP) << "a peer's change redraws the map";
  plat::flags_set(uiFlags, UF_SCREENSHOT);
  event(0, 0, false, false, 0, 0, IE_KEY);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_SCREENSHOT)) << "the asked-for screenshot is taken";
}

TEST_F(DeploymentInputTest, AToolButtonLightsWhileThePointerIsOverItAndTheToolBarRedrawsWhenThatChanges) {
  event(0, 0, false);
  const DeployRect& info = toolButtonRects[TOOL_INFO];
  event(info.left + 5, info.top + 5, false);
  EXPECT_EQ(toolButtonHover, 1 << TOOL_INFO);
  EXPECT_EQ(screen->lastRedraw, REDRAW_TOOL_BAR);
  // The pointer moves but stays on the same button, so the hover word is unchanged and nothing is
  // redrawn.
  event(info.left + 6, info.top + 5, false);
  EXPECT_EQ(screen->lastRedraw, 0) << "nothing changed";
  event(300, 300, false);
  EXPECT_EQ(toolButtonHover, 0);
  EXPECT_NE(screen->lastRedraw & REDRAW_TOOL_BAR, 0);
}

// The pointer is drawn at the menu cursor: every event of the screen moves it to where the
// screen's poll saw the mouse, not where the menus took their last click.
TEST_F(DeploymentInputTest, EveryEventPutsTheDrawnPointerWhereTheMouseIs) {
  // Starts away from both test points, so an event that left the cursor alone would be noticed.
  menuCursorX = 790;
  menuCursorY = 732;
  for (const bool left : {false, true, false}) {
    const int x = left ? 300 : 980, y = left ? 200 : 740;
    event(x, y, left);
    EXPECT_EQ(menuCursorX.load(), x);
    EXPECT_EQ(menuCursorY.load(), y);
  }
}

TEST_F(DeploymentInputTest, CellTestsFindTroopsAroundACellAndKeepGroupsInTheArea) {
  const int a = troop(0, 5, 5, false, 0, 1);
  const int b = troop(1, 9, 5, false, 0, 1);
  EXPECT_EQ(troop_at_cell(5, 5), a);
  // An empty cell answers with a troop next to it when there is just one. Cell (7, 5) touches
  // neither troop; cell (8, 5) touches the one at (9, 5) and, once it is added, the one at (7, 4),
  // diagonally.
  EXPECT_EQ(troop_at_cell(6, 5), a) << "the one troop around an empty cell";
  EXPECT_EQ(troop_at_cell(7, 5), -1) << "none around";
  troop(2, 7, 4, false, 0, 1);
  EXPECT_EQ(troop_at_cell(8, 5), -1) << "two troops around";
  EXPECT_EQ(troop_at_cell(-1, 5), -1);
  // Rows run from 0 to 59, so this is the first one past the map.
  EXPECT_EQ(troop_at_cell(5, kMapHeight), -1);

  EXPECT_TRUE(is_group_cell_free(6, 6, a)) << "no area on the map, none set";
  EXPECT_TRUE(is_group_cell_free(5, 5, a)) << "its own figure";
  EXPECT_FALSE(is_group_cell_free(9, 5, a)) << "another troop";
  // Makes b a member of a's group; cell (9, 5), refused just before as another troop's, now counts
  // as free.
  troops[a]->groupLink = a << 16 | b;
  troops[b]->groupLink = a << 16 | 0xffff;
  EXPECT_TRUE(is_group_cell_free(9, 5, a)) << "a troop of the same group";
  // From here the player has an area mask, so cell (6, 6), free a moment ago, is refused although
  // it is still empty.
  area(2, 2, 4, 4);
  EXPECT_FALSE(is_group_cell_free(6, 6, a)) << "outside the area";
  EXPECT_TRUE(is_group_cell_free(3, 3, a));
  EXPECT_FALSE(is_group_cell_free(kMapWidth, 3, a));
}

TEST(EdgeScrollStep, GivesTwiceTheHundredthsSinceTheLastCallAndNothingAfterAResetOrAPause) {
  // This test does not use the fixture, so it brings its own reset for the step's remembered time.
  gh2test::ResetState state{reset_battle_ui_state};
  gh2test::FakeClockScope fake;
  plat::FakeClock& clock = fake.clock();
  EXPECT_EQ(edge_scroll_step(0), 0) << "the first call";
  clock.AdvanceMs(70);
  // 70 ms are 7 hundredths, doubled to 14.
  EXPECT_EQ(edge_scroll_step(0), 14);
  clock.AdvanceMs(5);
  // 5 ms are less than a hundredth and give 0 but are not lost: with the next 5 ms they make one
  // whole hundredth and a step of 2.
  EXPECT_EQ(edge_scroll_step(0), 0);
  clock.AdvanceMs(5);
  EXPECT_EQ(edge_scroll_step(0), 2) << "parts of a hundredth add up";
  clock.AdvanceMs(1000);
  // Exactly one second still counts, 100 hundredths doubled to 200; the 1010 ms that follow are
  // taken as a pause and give nothing.
  EXPECT_EQ(edge_scroll_step(0), 200);
  clock.AdvanceMs(1010);
  EXPECT_EQ(edge_scroll_step(0), 0) << "a pause of more than a second";
  clock.AdvanceMs(30);
  EXPECT_EQ(edge_scroll_step(1), 0) << "a reset";
  clock.AdvanceMs(30);
  // The reset also starts the count anew: just the 30 ms after it are counted, giving 6 and not
  // the 12 of both spans.
  EXPECT_EQ(edge_scroll_step(0), 6);
}

}  // namespace
}  // namespace deployment_input_test
