// The battle window's mouse: synthetic messages on troops built in the landed tables, judged by the
// troops' moves, their event code, the words the window leaves and the speech that the sound layer
// was asked to play.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/play_area.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/microcode_edit.h"
#include "battle/control/player_table.h"
#include "battle/control/vessel.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_order.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/event_sound.h"
#include "core/hooks.h"
#include "core/sound_device.h"
#include "core/sound_fixture.h"
#include "core/sound_system.h"
#include "display/hooks.h"
#include "platform/sound/mixer.h"
#include "platform/testing/sound_recorder.h"
#include "platform/window/window_types.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/battle_window.h"
#include "ui/battle/order_microcode.h"
#include "ui/battle/window_words.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/order_preview.h"
#include "view/view_inputs.h"

namespace {

using gh2test::TroopSetup;

constexpr int kSpeechSample = 7;  // the archive entry every troop speaks

// Drives battle_wnd_proc without a window. A test places troops, sets the pointer words with
// point_at, sends button messages and then reads the troops, their event code and the recorded
// sounds. Since the window's state lives in globals, tests with several cases put back by hand the
// words that a former case has changed.
class BattleWindowTest : public CommandBarTest {
 protected:
  // The base SetUp has to come first, because some of what it leaves is replaced here: its map of
  // 8 by 4 cells gives way to one of 14 by 10, wide enough for the walks and for targets out of
  // reach.
  void SetUp() override {
    CommandBarTest::SetUp();
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    controlHooks.setMoveTarget = set_move_target;
    controlHooks.battleOrderInput = battle_order_input;
    troopsHooks.cursorTroop = cursor_troop;
    troopsHooks.pendingOrder = pending_order;
    troopsHooks.setPendingOrder = set_pending_order;
    troopsHooks.selectedTroop = [] { return selectedTroop.load(); };
    for (auto* word : {&selectedTroop, &selectedFigure, &targetTroop}) *word = -1;
    leftButton = 0;
    rightButton = 0;
    ctrlDown = 0;
    controlFlags = 0;
    uiFlags = 1;
    mouseY = 200;
    orderRange = 0;
    start_sound();
  }
  // The base TearDown runs last, as it is the one that drops the world; the sound, player and
  // order state is reset while the troops still exist.
  void TearDown() override {
    sound.reset();
    reset_sound_system();
    reset_event_sounds();
    // The archive is a member of the fixture and dies with it, so the hook must not go on pointing
    // at its view.
    coreHooks.soundArchiveView = savedArchiveView;
    ctrlDown = 0;
    reset_player_table();
    reset_order_preview();
    reset_control_hooks();
    CommandBarTest::TearDown();
  }

  // The headless device with its handles, an archive of one speech sample, and unit sound set 0
  // (the set of every troop here) saying it for every event.
  void start_sound() {
    sound.emplace();
    archive.add(kSpeechSample, 512);
    // Taken before install, so that TearDown can put back the view that was there before the test.
    savedArchiveView = coreHooks.soundArchiveView;
    archive.install();
    uint8_t set[UNIT_SOUND_SET_BYTES] = {};
    // Each pair takes four bytes. The first gets the sample and the third a 1, while the other two
    // stay zero from the initialiser.
    for (int pair = 0; pair < UNIT_SOUND_PAIRS; ++pair) set[4 * pair] = kSpeechSample, set[4 * pair + 2] = 1;
    store_unit_sound_set(0, set);
  }
  // Counts the sample starts recorded since the last sound_record_clear; other kinds of event are
  // left out. A loop that expects a number per case therefore has to clear the record between its
  // cases.
  static int speech_count() {
    const std::vector<plat::SoundEvent> events = plat::sound_recorded();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const plat::SoundEvent& e) {
      return e.kind == plat::SoundEvent::kSampleStart;
    }));
  }

  // The message carries no position, as both parameters are 0. The window has to find the pointer
  // in the shared words, so point_at must come before send.
  static plat::LRESULT send(uint32_t message) { return battle_wnd_proc(nullptr, message, 0, 0); }
  // The pointer over a cell with the words the view leaves for one frame: the press cell follows
  // while the left button is up; the selected troop is the active one, else an own troop under the
  // pointer.
  static void point_at(int col, int row, int troopThere = -1) {
    hoverCol = col;
    hoverRow = row;
    if (!leftButton.load()) {
      orderTargetCol = col;
      orderTargetRow = row;
    }
    targetTroop = troopThere;
    const bool own = troopThere >= 0 && troops[troopThere]->controller == 1;
    // Worked out anew on every call, so a selection written before point_at is lost unless
    // activeTroop or an own troop under the pointer gives the same one. A test that wants another
    // selection writes it afterwards.
    selectedTroop = activeTroop.load() >= 0 ? activeTroop.load() : own ? troopThere : -1;
  }
  static void click_at(int col, int row, int troopThere = -1) {
    point_at(col, row, troopThere);
    send(plat::WM_LBUTTONDOWN);
    send(plat::WM_LBUTTONUP);
  }
  // The troop armed as the view and a click on it would leave it.
  static void arm(int troop, int kind) {
    // Writes the words directly instead of sending a click, so arming makes no sound and
    // speech_count sees only what the test itself sends. The figure is the troop's first member,
    // both as selected and as active.
    selectedTroop = troop;
    selectedFigure = troop_member(*troops[troop], 0);
    activeTroop = troop;
    activeFigure = selectedFigure.load();
    pendingOrderKind = kind;
  }
  // Passes until every troop stands still.
  void walk_until_idle() {
    // Stops as soon as each slot that holds a troop with figures is in state B_NIX, or after 600
    // passes. Running out of passes is not reported here; the position checks that follow would
    // show it.
    world->run(600, [] {
      for (int t = 0; t < kRegimentSlots; ++t)
        if (troops[t] && troops[t]->figureCount && troops[t]->state != B_NIX) return false;
      return true;
    });
  }
  static std::pair<int, int> leader_at(int troop) {
    const Figure* f = member_figure(*troops[troop], 0);
    return {f->col, f->row};
  }
  static std::vector<uint8_t> code(int troop) {
    // Copies the used bytes and not the whole capacity, so the size of the result tells how much
    // code was written. A null pointer gives an empty vector.
    int capacity = 0, used = 0;
    const uint8_t* p = troop_event_code(troop, &capacity, &used);
    return p ? std::vector<uint8_t>(p, p + used) : std::vector<uint8_t>{};
  }

  bool (*savedArchiveView)(SoundArchiveView*) = nullptr;
  // The archive is made with one entry more than the sample's index, 8 for entry 7, so that this
  // index exists.
  soundtest::SoundArchive archive{kSpeechSample + 1};
  std::optional<soundtest::HeadlessSoundDevice> sound;
};

// Troops and figures the referee booked as lost, over every category and side.
int lost_count() {
  // The sum runs on over all bookings, so a test compares the values before and after its click
  // and does not rely on a zero start.
  int n = 0;
  for (const auto& row : referee.GetData()->lostCount)
    for (const auto& v : row) n += v.get();
  return n;
}

// Two bytes, low one first, read as a signed number: 0xfd 0xff is 65533 and becomes -3 through the
// cast. The waypoint test needs the sign.
int16_t word_at(const std::vector<uint8_t>& c, size_t at) { return static_cast<int16_t>(c[at] | c[at + 1] << 8); }

TEST_F(BattleWindowTest, LeftClickWithNothingSelectedLooksForAFerryWithinTwoCells) {
  struct Case {
    const char* name;
    int dc, dr;  // the ferry's cell from the clicked cell (4, 4); no ferry when type is 0
    int type;
    int extra;
    int pending, active;
  };
  // Slot 0 is a real troop, so the loaded ferry must leave activeTroop at 0, which differs from
  // the -1 for none. The troop stands at (10, 8), well away from the clicked cell.
  const int carried = 0;
  const Case cases[] = {
      {"no ferry", 0, 0, 0, 0, 0, -1},
      {"empty ferry next door", 1, 0, kEmptyVessel, 0, 28, -1},
      {"empty ferry two steps west", -2, 0, kEmptyVessel, 0, 28, -1},
      {"ferry three steps away", 3, 0, kEmptyVessel, 0, 0, -1},
      {"loaded ferry", 0, 1, kLoadedVessel, carried, 28, carried},
      {"loaded ferry naming no troop", 0, 1, kLoadedVessel, 700, 28, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    add({.slot = carried, .col = 10, .row = 8});
    reset_battle_window();
    pendingOrderKind = 0;
    activeTroop = -1;
    selectedTroop = -1;
    int object = -1;
    if (k.type != 0) {
      object = create_map_object(k.type, 0, 0, 0, 0, 0, 4 + k.dc, 4 + k.dr, k.extra);
      ASSERT_GT(object, 0);
    }
    click_at(4, 4);
    EXPECT_EQ(pendingOrderKind.load(), k.pending);
    EXPECT_EQ(activeTroop.load(), k.active);
    if (k.pending == 28) {
      // The click leaves the ferry for the order that follows: its object number in
      // orderPreviewResult and its own cell, not the clicked one, in bridgeEnd1. For the ferry two
      // steps west that is column 2.
      EXPECT_EQ(orderPreviewResult.load(), object);
      EXPECT_EQ(orderPreviewFlag.load(), -1);
      EXPECT_EQ(bridgeEnd1.col.load(), 4 + k.dc);
      EXPECT_EQ(bridgeEnd1.row.load(), 4 + k.dr);
    }
    EXPECT_EQ(speech_count(), 0);
  }
}

TEST_F(BattleWindowTest, LeftClickOnAnOwnTroopArmsAMoveUnlessItFightsInMelee) {
  const int free = add({.slot = 1, .col = 2, .row = 2});
  const int fighting = add({.slot = 2, .col = 6, .row = 2});
  troops[fighting]->state = B_KAMPF;
  for (int troop : {free, fighting}) {
    // Cleared for each troop, because the first pass leaves the free one armed and point_at would
    // then keep it selected in place of the fighting one.
    activeTroop = -1;
    pendingOrderKind = 0;
    selectedTroop = troop;
    // point_at sets the selected troop but not the figure, so the figure is given here.
    selectedFigure = troop_member(*troops[troop], 0);
    click_at(leader_at(troop).first, leader_at(troop).second, troop);
    const bool armed = troop == free;
    EXPECT_EQ(activeTroop.load(), armed ? troop : -1) << troop;
    EXPECT_EQ(pendingOrderKind.load(), armed ? 1 : 0) << troop;
  }
}

// A release whose press the window did not take (the click on the deployment's Start, whose release
// comes once the battle's window is up) arms nothing and orders nothing; a whole click then does.
TEST_F(BattleWindowTest, AReleaseWithoutItsPressInTheWindowIsNoClick) {
  const int t = add({.slot = 1, .col = 2, .row = 2});
  const std::pair<int, int> start = leader_at(t);
  // The armed case has to come last: it leaves the troop armed and the pointer on (6, 6), and the
  // whole click after the loop uses both.
  for (const bool armed : {false, true}) {
    SCOPED_TRACE(armed ? "a move armed" : "the troop under the pointer");
    activeTroop = -1;
    pendingOrderKind = 0;
    if (armed) arm(t, 1);
    point_at(armed ? 6 : start.first, armed ? 6 : start.second, armed ? -1 : t);
    send(plat::WM_LBUTTONUP);
    EXPECT_EQ(activeTroop.load(), armed ? t : -1);
    EXPECT_EQ(pendingOrderKind.load(), armed ? 1 : 0);
    EXPECT_EQ(speech_count(), 0);
    walk_until_idle();
    EXPECT_EQ(leader_at(t), start);
  }
  send(plat::WM_LBUTTONDOWN);
  send(plat::WM_LBUTTONUP);
  EXPECT_EQ(speech_count(), 1);
  walk_until_idle();
  EXPECT_EQ(leader_at(t), std::make_pair(6, 6));
}

TEST_F(BattleWindowTest, SeveralTroopsMoveOneCellEachWithOneSound) {
  const int a = add({.slot = 1, .col = 1, .row = 1});
  const int b = add({.slot = 2, .col = 3, .row = 1});
  const int c = add({.slot = 3, .col = 5, .row = 1});
  select({a, b, c});
  arm(a, 1);
  click_at(4, 7);
  EXPECT_EQ(speech_count(), 1);
  EXPECT_EQ(pendingOrderKind.load(), 0);
  EXPECT_EQ(controlFlags.load() & CF_BUSY, 0u);
  walk_until_idle();
  std::vector<std::pair<int, int>> cells = {leader_at(a), leader_at(b), leader_at(c)};
  for (const auto& [col, row] : cells) EXPECT_EQ(row, 7) << col;
  // unique compares neighbours only, so the cells are sorted first. Finding nothing to remove
  // proves that no two troops share a cell.
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());

  // Drops the sound of the first order, so that the zero expected below speaks for the second
  // click alone.
  plat::sound_record_clear();
  for (int t : {a, b}) troops[t]->state = kStateAboardTransport;  // aboard: nobody receives a target
  select({a, b});
  arm(a, 1);
  click_at(4, 2);
  EXPECT_EQ(speech_count(), 0);
  // The order ends even though no troop could take it, so silence does not mean that it is still
  // armed.
  EXPECT_EQ(pendingOrderKind.load(), 0);
}

TEST_F(BattleWindowTest, DragFromThePressedCellTurnsTheTroopTowardTheRelease) {
  struct Case {
    const char* name;
    int releaseCol, releaseRow;
    int facing;
  };
  // The facing is the vector's direction from the pressed to the released cell; a drag along the
  // row lies on the border of the north-east sector, so the east drag here also goes one row down.
  const Case cases[] = {{"dragged east", 6, 5, 2}, {"dragged west", 4, 3, 5}, {"released where pressed", 5, 4, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    const int t = add({.slot = 1, .col = 1, .row = 4, .facing = 4});
    arm(t, 1);
    point_at(5, 4);
    send(plat::WM_LBUTTONDOWN);
    // Relies on the press having set leftButton. Only then does point_at move the hover cell alone
    // and leave the order's target on the pressed cell (5, 4), where the troop must end up.
    point_at(k.releaseCol, k.releaseRow);
    send(plat::WM_LBUTTONUP);
    EXPECT_EQ(speech_count(), 1);
    plat::sound_record_clear();
    walk_until_idle();
    EXPECT_EQ(leader_at(t), std::make_pair(5, 4));
    EXPECT_EQ(troops[t]->facing, k.facing);
  }
}

TEST_F(BattleWindowTest, CtrlClicksAppendWaypointsAndKeepTheOrderArmed) {
  for (int kind : {1, 6}) {
    SCOPED_TRACE(kind);
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    const int t = add({.slot = 1, .col = 1, .row = 1});
    commandBar.g.lastPicked[kShownTroopSlot] = static_cast<int16_t>(t);
    arm(t, kind);
    ctrlDown = 1;
    // The cells run from (2, 3) to (6, 7), a different column and row for each click, so a lost,
    // doubled or swapped waypoint shows in the code.
    for (int i = 0; i < 5; ++i) click_at(2 + i, 3 + i);
    ctrlDown = 0;
    EXPECT_EQ(pendingOrderKind.load(), kind);
    EXPECT_EQ(activeTroop.load(), t);
    EXPECT_EQ(speech_count(), 0);
    const std::vector<uint8_t> c = code(t);
    // Five waypoints of five bytes each: the opcode, then column and row as 16-bit words. The
    // assertion stops the test before the loop could read past a shorter code.
    ASSERT_EQ(c.size(), 25u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(c[5 * i], MC_GO_TO);
      const int col = word_at(c, 5 * i + 1), row = word_at(c, 5 * i + 3);
      // Kind 6 stores a coordinate n as -1 - n, so column 2 is written as -3 and the same formula
      // turns it back into 2. The offset of one keeps column 0 apart from its plain form.
      EXPECT_EQ(kind == 6 ? -1 - col : col, 2 + i);
      EXPECT_EQ(kind == 6 ? -1 - row : row, 3 + i);
    }
    // The clicks only write code; the troop has not set off.
    EXPECT_EQ(troops[t]->state, B_NIX);
  }
}

TEST_F(BattleWindowTest, JoinFillsTheSelectedRegimentAndBooksAnEmptiedGiver) {
  struct Case {
    int takerFigures, giverFigures;
    int takerAfter, giverAfter;
  };
  // Five figures are a full troop here. A taker of 3 draws 2, so a giver of 4 keeps 2 and a giver
  // of 2 is left with none.
  for (const Case& k : {Case{3, 4, 5, 2}, Case{3, 2, 5, 0}}) {
    SCOPED_TRACE(k.giverFigures);
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    const int taker = add({.slot = 1, .col = 1, .row = 1, .figures = 5});
    const int giver = add({.slot = 2, .col = 1, .row = 5, .figures = 5});
    // Both troops were built with five figures and are now cut to the case's number by lowering
    // figureCount. The figures above it stay in place and still name the troop.
    for (auto [t, n] : {std::pair{taker, k.takerFigures}, std::pair{giver, k.giverFigures}}) {
      for (int i = n; i < 5; ++i) {
        Figure* f = member_figure(*troops[t], i);
        f->troop = static_cast<int16_t>(t);
      }
      troops[t]->figureCount = static_cast<uint8_t>(n);
    }
    const int lostBefore = lost_count();
    arm(taker, 2);
    click_at(1, 5, giver);
    EXPECT_EQ(troops[taker]->figureCount, k.takerAfter);
    EXPECT_EQ(troops[giver]->figureCount, k.giverAfter);
    for (int i = 0; i < k.takerAfter; ++i) EXPECT_EQ(member_figure(*troops[taker], i)->troop, taker) << i;
    for (int i = 0; i < k.giverAfter; ++i) EXPECT_EQ(member_figure(*troops[giver], i)->troop, giver) << i;
    // An emptied giver is booked as one loss, although its figures live on in the taker; a giver
    // that keeps figures books nothing.
    EXPECT_EQ(lost_count() - lostBefore, k.giverAfter == 0 ? 1 : 0);
    EXPECT_EQ(speech_count(), 1);
    plat::sound_record_clear();
  }
}

TEST_F(BattleWindowTest, HeroWithoutOrdersGetsACopyOfTheOthersOrders) {
  for (bool selectedHasOrders : {true, false}) {
    SCOPED_TRACE(selectedHasOrders);
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    const int selected = add({.slot = 1, .col = 1, .row = 1, .hero = true});
    const int other = add({.slot = 2, .col = 4, .row = 4, .hero = true});
    // The orders go to whichever hero has none, whatever the direction of the click: the selected
    // one is armed and the other clicked in both cases.
    const int giver = selectedHasOrders ? selected : other;
    const int taker = selectedHasOrders ? other : selected;
    append_troop_microcode(giver, MC_GO_TO, 5, {7, 8});
    arm(selected, 2);
    click_at(4, 4, other);
    EXPECT_EQ(code(taker), code(giver));
    // Two empty codes would also be equal, so the size is checked too: one opcode and two words
    // make 5 bytes, and a second copy would make 10.
    EXPECT_EQ(code(taker).size(), 5u);
    EXPECT_EQ(speech_count(), 1);
    plat::sound_record_clear();
  }
}

TEST_F(BattleWindowTest, AbilityTargetBeyondItsRangeKeepsTheOrderAndOnlyAnEnemyTargetIsAnswered) {
  struct Case {
    int kind;
    int targetCol;  // the caster stands at column 1; the reach is 3 cells
    bool enemyThere;
    int sounds;
    int pendingAfter;
  };
  const Case cases[] = {
      {5, 5, true, 1, 5},     // one cell beyond: spoken, armed
      {27, 5, false, 0, 27},  // a friend one cell beyond: silent, armed
      {25, 5, false, 0, 25},  // a cell one beyond: silent, armed
      {5, 4, true, 1, 0},     // in reach: the order ends
  };
  for (const Case& k : cases) {
    // The trace joins kind and column, since kind 5 occurs twice: 505 is the target out of reach
    // and 504 the one within it.
    SCOPED_TRACE(k.kind * 100 + k.targetCol);
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    reset_player_table();
    playerTable.AddPlayer(1, 1);
    playerTable.AddPlayer(4, 2);
    playerTable.SetRelation(0, 1, 1);
    const int caster = add({.slot = 1, .col = 1, .row = 2, .hero = true});
    const int target = add({.slot = 2, .col = k.targetCol, .row = 2, .owner = k.enemyThere ? 1 : 0});
    arm(caster, k.kind);
    orderRange = 3;
    // Kind 25 is aimed at a cell, so the pointer names no troop, although one stands there. From
    // column 1, column 5 is 4 cells away and column 4 is 3, just inside the range.
    click_at(k.targetCol, 2, k.kind == 25 ? -1 : target);
    EXPECT_EQ(speech_count(), k.sounds);
    EXPECT_EQ(pendingOrderKind.load(), k.pendingAfter);
    plat::sound_record_clear();
  }
}

TEST_F(BattleWindowTest, PressOfTheOtherButtonCancelsTheArmedOrder) {
  const int t = add({.slot = 1, .col = 1, .row = 1});
  // For each button's press the other one is set as already held. Holding it through the word
  // alone sends no message of its own, so the cancelling comes from the press under test.
  for (uint32_t press : {plat::WM_RBUTTONDOWN, plat::WM_LBUTTONDOWN}) {
    SCOPED_TRACE(press);
    arm(t, 6);
    (press == plat::WM_RBUTTONDOWN ? leftButton : rightButton) = 1;
    point_at(5, 5);
    send(press);
    EXPECT_EQ(pendingOrderKind.load(), 0);
    EXPECT_EQ(activeTroop.load(), -1);
    // No release is sent, so both words are cleared by hand before the next case.
    leftButton = rightButton = 0;
  }
  // Checked once after both cases: neither press may have turned the armed order into a move.
  EXPECT_EQ(troops[t]->state, B_NIX);
}

TEST_F(BattleWindowTest, WallOrderEighteenPlacesASitePerClickAndNineteenOnlyOne) {
  for (int kind : {18, 19}) {
    SCOPED_TRACE(kind);
    draw_map(std::vector<std::string>(10, std::string(14, '.')));
    const int hero = add({.slot = 1, .col = 1, .row = 1, .hero = true});
    commandBar.g.lastPicked[kShownTroopSlot] = static_cast<int16_t>(hero);
    arm(hero, kind);
    for (int col : {4, 6, 8}) {
      // Set again before each click, as point_at does not write it.
      orderPreviewResult = 1;  // the frame found the cell fit for a wall
      click_at(col, 5);
    }
    // Kind 18 stays armed and takes all three clicks, giving 39 bytes of code. Kind 19 ends with
    // the first, so the clicks at columns 6 and 8 add nothing to its 13 bytes.
    const size_t sites = kind == 18 ? 3 : 1;
    const std::vector<uint8_t> c = code(hero);
    ASSERT_EQ(c.size(), 13 * sites);
    for (size_t i = 0; i < sites; ++i) {
      EXPECT_EQ(c[13 * i], MC_WALL);
      EXPECT_EQ(word_at(c, 13 * i + 1), 4);
      // The sites keep the order of the clicks: columns 4, 6 and 8 for i of 0, 1 and 2.
      EXPECT_EQ(word_at(c, 13 * i + 3), 4 + 2 * static_cast<int>(i));
      EXPECT_EQ(word_at(c, 13 * i + 7), 1);  // the leader's cell
      EXPECT_EQ(word_at(c, 13 * i + 11), hero);
      EXPECT_GT(find_map_object(26, 4 + 2 * static_cast<int>(i), 5), 0);
    }
    EXPECT_EQ(pendingOrderKind.load(), kind == 18 ? 18 : 0);
    EXPECT_EQ(speech_count(), static_cast<int>(sites));
    plat::sound_record_clear();
  }
}

TEST_F(BattleWindowTest, RightPressOnTheMinimapCentresTheViewInsideThePlayArea) {
  struct Case {
    int x, y;  // pointer on the screen; the minimap's corner is at 800, 600
    int32_t viewX, viewY;
  };
  int32_t rect[4] = {800, 600, 860, 660};
  displayHooks.minimapRect = rect;
  playArea[PA_FIRST_COL] = 0, playArea[PA_FIRST_ROW] = 0, playArea[PA_LAST_COL] = 60, playArea[PA_LAST_ROW] = 60;
  // One minimap pixel stands for one cell. The pointer at (840, 630) is on cell (40, 30), which
  // gives a view of 1470 and 884. By the same sum (807, 605) would give 84 and 34, but the edge of
  // the play area holds it at 315 and 204.
  const Case cases[] = {
      {807, 605, 315, 204},                                // near the corner: held at the first column and row
      {840, 630, (40 + 7 - 12) * 42, (30 + 7 - 11) * 34},  // inside: centred
  };
  for (const Case& k : cases) {
    mouseX = k.x;
    mouseY = k.y;
    send(plat::WM_RBUTTONDOWN);
    send(plat::WM_RBUTTONUP);
    EXPECT_EQ(viewScroll[0], k.viewX) << k.x;
    EXPECT_EQ(viewScroll[1], k.viewY) << k.x;
    EXPECT_EQ(gameMouse[0], k.viewX + k.x);
    // The pointer's map position must follow the new view at once. In the second case it is 1470 +
    // 840 = 2310 across and 884 + 630 + 42 = 1556 down.
    EXPECT_EQ(gameMouse[1], k.viewY + k.y + 42);
  }
  // The hook points at the local rect, so it has to be reset before the test returns.
  reset_display_hooks();
  for (auto& w : playArea) w = 0;
}

TEST_F(BattleWindowTest, RightButtonArmsTheTroopUnderThePointerAndCyclesTheOrder) {
  const int t = add({.slot = 1, .col = 3, .row = 3});
  selectedTroop = t;
  selectedFigure = troop_member(*troops[t], 0);
  point_at(3, 3, t);
  send(plat::WM_RBUTTONDOWN);  // nothing armed yet: no cycle
  EXPECT_EQ(pendingOrderKind.load(), 0);
  send(plat::WM_RBUTTONUP);
  EXPECT_EQ(activeTroop.load(), t);
  EXPECT_EQ(pendingOrderKind.load(), 1);
  // The pointer moves to a cell without a troop, but activeTroop is set by now, so point_at keeps
  // t selected and the click cycles its order.
  point_at(7, 7);
  send(plat::WM_RBUTTONDOWN);
  send(plat::WM_RBUTTONUP);
  EXPECT_EQ(pendingOrderKind.load(), 6);
}

// The gate's new states told to the peers of a network game (the gate itself can only be seen to
// open here: closing it swaps in pictures of the level's objects, which the harness has none of).
std::vector<std::vector<uint8_t>> gateMessages;

TEST_F(BattleWindowTest, LeftPressOnAGateWithNothingSelectedOpensAndClosesIt) {
  struct Case {
    const char* name;
    uint8_t flags;  // 1 a gate, 2 locked
    bool troopSelected;
    std::vector<int> sent;  // the states told for two presses
  };
  const Case cases[] = {
      {"open, then shut", 0x1, false, {1, 0}},
      {"locked", 0x3, false, {}},
      {"a troop is selected", 0x1, true, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    draw_map({"..........", "....G.....", ".........."});
    controlHooks.objectDefinitionCount = [] { return 1; };
    controlHooks.networkGame = [] { return true; };
    // The lambda captures nothing, which is why the messages are gathered in a vector outside the
    // test. Each is copied, so it can be compared after the sender's buffer is gone.
    troopsHooks.gamecomSend = [](int, const void* p, int n, int) {
      gateMessages.emplace_back(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
      return n;
    };
    const int t = add({.slot = 1, .col = 0, .row = 0});
    // Written after draw_map, since complex 0 belongs to the map just drawn. Its G is at column 4,
    // row 1, where the presses go.
    complexes[0].complexFlags = k.flags;
    gateMessages.clear();
    for (int press = 0; press < 2; ++press) {
      point_at(4, 1);
      // Has to follow point_at, which has just set the selection to -1 because no troop is under
      // the pointer.
      if (k.troopSelected) selectedTroop = t;
      send(plat::WM_LBUTTONDOWN);
      send(plat::WM_LBUTTONUP);
      if (press == 0) {
        // Looked at after the first press only; the second is judged by the message it sends.
        EXPECT_EQ(complexes[0].complexState, k.sent.empty() ? 0 : 1);
      }
    }
    ASSERT_EQ(gateMessages.size(), k.sent.size());
    for (size_t m = 0; m < k.sent.size(); ++m) {
      uint8_t expected[kObjAufzuBytes];
      // The expected bytes come from the same writer, for object 0 and the state told, so the test
      // does not depend on the message's layout.
      write_obj_aufzu(expected, 0, k.sent[m]);
      EXPECT_EQ(gateMessages[m], std::vector<uint8_t>(expected, expected + kObjAufzuBytes)) << m;
    }
    EXPECT_EQ(pendingOrderKind.load(), 0);
  }
}

}  // namespace
