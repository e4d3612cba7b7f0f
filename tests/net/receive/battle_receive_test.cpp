// The battle messages as a joiner receives them, on a small headless battle: the remote marks with
// which each reaches its game function (recorded by fakes), the messages that copy records
// directly, the refused ones, and a seeded storm of messages of every type.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/player_loot.h"
#include "battle/control/reset.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/morale.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "net/battle_receive.h"
#include "net/battle_senders.h"
#include "net/change_queue.h"
#include "net/game_session.h"
#include "net/gamecom_receive.h"
#include "net/message_payloads.h"
#include "net/reset.h"
#include "net/session_control.h"
#include "net/state_check.h"
#include "net/traffic.h"
#include "platform/testing/dialog_recorder.h"
#include "support/battle_harness.h"
#include "support/testsupport.h"
#include "view/debug_overlay_inputs.h"

namespace {

using Bytes = std::vector<uint8_t>;
using T = GameComMessageType;
using gh2test::BattleWorld;
using gh2test::TroopSetup;

std::vector<std::string> calls;

std::string call(const char* name, std::initializer_list<int> args) {
  std::string s;
  for (int a : args) s += (s.empty() ? "" : ",") + std::to_string(a);
  return std::string(name) + "(" + s + ")";
}

void record_calls() {
  battleCalls.fireShot = [](int t, int m, int target, int kind) {
    calls.push_back(call("fire_shot", {t, m, target, kind}));
    return 0;
  };
  battleCalls.makeBurnMark = [](int a, int c, int r, int s, int k, int v) {
    calls.push_back(call("make_burn_mark", {a, c, r, s, k, v}));
    return 0;
  };
  battleCalls.setFormation = [](int t, int code, int f, int c, int r, int mode) {
    calls.push_back(call("set_formation", {t, code, f, c, r, mode}));
    return 0;
  };
  battleCalls.setTroopState = [](int t, int s, int a) {
    calls.push_back(call("set_troop_state", {t, s, a}));
    return s;
  };
  battleCalls.createMapObject = [](int type, int p1, int p2, int p3, int g, int mode, int c, int r, int extra) {
    calls.push_back(call("create_map_object", {type, p1, p2, p3, g, mode, c, r, extra}));
    return 0;
  };
  battleCalls.removeMapObject = [](int c, int r, int i, int mode) {
    calls.push_back(call("remove_map_object", {c, r, i, mode}));
  };
  battleCalls.joinBattleGroup = [](int a, int b) {
    calls.push_back(call("join_battle_group", {a, b}));
    return -1;
  };
  battleCalls.leaveBattleGroup = [](int t) { calls.push_back(call("leave_battle_group", {t})); };
  battleCalls.makeCrater = [](int a, int c, int r) {
    calls.push_back(call("make_crater", {a, c, r}));
    return 0;
  };
  battleCalls.withdrawTroop = [](int t) { calls.push_back(call("withdraw_troop", {t})); };
  battleCalls.launchBirds = [](int t, int c, int r, int n, int fc, int fr) {
    calls.push_back(call("launch_birds", {t, c, r, n, fc, fr}));
  };
  battleCalls.launchBats = [](int t, int c, int r, int n) { calls.push_back(call("launch_bats", {t, c, r, n})); };
  battleCalls.clearTroopMicrocode = [](int t) { calls.push_back(call("clear_troop_microcode", {t})); };
  battleCalls.placeTroop = [](int t, int c, int r) { calls.push_back(call("place_troop_from_peer", {t, c, r})); };
  battleCalls.removeTroopFromMap = [](int t) {
    calls.push_back(call("remove_troop_from_map", {t}));
    return t;
  };
}

template <class Record>
Bytes bytes_of(const Record& r) {
  Bytes b(sizeof r);
  std::memcpy(b.data(), &r, sizeof r);
  return b;
}

Bytes words(std::initializer_list<int32_t> list) {
  Bytes b;
  for (int32_t v : list)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  return b;
}

// This machine plays seat 1 of a battle: troop 1 is its own (four figures), troop 2 the host's.
class BattleReceive : public ::testing::Test {
 protected:
  BattleReceive() : world(std::vector<std::string>(10, std::string(16, '.'))) {
    troop1 = world.add_troop(TroopSetup{.slot = 1, .col = 2, .row = 2, .figures = 4});
    troop2 = world.add_troop(TroopSetup{.slot = 2, .col = 8, .row = 5, .figures = 3, .controller = 5, .owner = 1});
    GameSession& s = gameSession;
    s.multiplayerOn.store(1);
    s.ownPlayer.store(1);
    s.connectionSeat[0] = 0;
    s.connectionSeat[1] = 2;
    s.seatState[0].store(PS_PLAYING);
    s.seatState[1].store(PS_PLAYING);
    calls.clear();
  }

  // A message comes on the receive thread; it waits for the battle's next pass.
  void arrive(T type, const Bytes& payload, int32_t connection = 0) {
    gamecom_receive(static_cast<uint16_t>(type), connection, payload.data(), static_cast<uint32_t>(payload.size()));
  }
  // A message comes, and the next pass applies it.
  void receive(T type, const Bytes& payload, int32_t connection = 0) {
    arrive(type, payload, connection);
    apply_received_changes();
  }
  int figure_of(int troop, int member) { return troops[troop]->figureList[member]; }
  // The owner's cells for a troop's first `count` figures: columns from `col` on, one row.
  static msg::ForceUnitTo cells_in_a_row(int troop, int state, int count, int col, int row) {
    msg::ForceUnitTo m{};
    m.troop = troop;
    m.state = state;
    m.figureCount = count;
    for (int i = 0; i < count; ++i) {
      m.figureCol[i] = static_cast<int16_t>(col + i);
      m.figureRow[i] = static_cast<int16_t>(row);
    }
    return m;
  }

  gh2test::ResetState words_{reset_base_state};
  gh2test::ResetState troopState{reset_troops_state};
  gh2test::ResetState controlState{reset_control_state};
  gh2test::ResetState netState{reset_net_state};
  gh2test::FakeClockScope clock;  // a peer's JOIN_BUSY or pause never waits in real time
  BattleWorld world;
  int troop1 = 0, troop2 = 0;
};

TEST_F(BattleReceive, EachMessageReachesItsFunctionWithTheRemoteMark) {
  record_calls();
  struct Case {
    T type;
    Bytes payload;
    std::string expected;
  };
  msg::UnitBefehl befehl{};
  befehl.state = 1;
  befehl.troop = 2;
  befehl.opponent = 1;
  msg::MakeFire fire{};
  fire.actor = 2, fire.col = 3, fire.row = 4, fire.strength = 2, fire.variant = 5, fire.mode = 1;
  msg::AddHasch hasch{};
  hasch.type = 19, hasch.param[0] = 7, hasch.graphic = 30, hasch.mode = 2, hasch.col = 5, hasch.row = 6,
  hasch.extra = 9;
  const Case cases[] = {
      {T::INIT_SCHUSS, words({2, 1, 1, 3, 0}), "fire_shot(-3,1,1,3)"},
      {T::MAKE_FIRE, bytes_of(fire), "make_burn_mark(-2,3,4,2,1,5)"},
      {T::SET_FORM, words({2, 4, 3, -1, 0, 1}), "set_formation(-3,4,3,-1,0,1)"},
      {T::UNIT_BEFEHL, bytes_of(befehl), "set_troop_state(-3,1,1)"},
      {T::ADD_HASCH, bytes_of(hasch), "create_map_object(-20,7,0,0,30,2,5,6,9)"},
      {T::DEL_HASCH, words({5, 6, 4, 0}), "remove_map_object(5,6,-4,0)"},
      {T::ADD_UNIT_TO_GROUP, words({2, 1}), "join_battle_group(-3,1)"},
      {T::SUB_UNIT_FROM_GROUP, words({2}), "leave_battle_group(-3)"},
      {T::MAKE_KRATER, words({2, 7, 7}), "make_crater(-2,7,7)"},
      {T::RUNTER_NEHMEN, words({2}), "withdraw_troop(-3)"},
      {T::LAUNCH_BIRDS, words({2, 4, 4, 6, 1, 1}), "launch_birds(-1,4,4,6,1,1)"},
      {T::LAUNCH_BATS, words({2, 4, 4, 6}), "launch_bats(-1,4,4,6)"},
      {T::CLEAR_EVENT, words({2}), "clear_troop_microcode(-3)"},
  };
  for (const Case& c : cases) {
    calls.clear();
    receive(c.type, c.payload);
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << message_info(static_cast<int>(c.type))->name;
  }
  EXPECT_EQ(refused_message_count(0), 0);
}

TEST_F(BattleReceive, AFatalSubHpKillsTheFigureAndCreditsTheActor) {
  static std::vector<std::string> losses;
  losses.clear();
  troopsHooks.countLoss = [](int killer, int troop, int figure) {
    losses.push_back(call("loss", {killer, troop, figure}));
  };
  const int figure = figure_of(troop1, 0);
  receive(T::SUB_HP, words({troop2, figure, 500}));
  EXPECT_EQ(troops[troop1]->figureCount, 3);
  EXPECT_EQ(losses, std::vector<std::string>{call("loss", {troop2, troop1, figure})});
}

TEST_F(BattleReceive, FormationsApplyOnlyInBattleAndPlacementsOnlyDuringDeployment) {
  record_calls();
  msg::UnitPlaceUnitTo place{};
  place.troop = static_cast<uint16_t>(troop2);
  place.col = 10;
  place.row = 7;
  place.facing = 4;

  gameSession.seatState[1].store(PS_DEPLOYING);
  receive(T::SET_FORM, words({troop2, 4, 3, -1, 0, 1}));
  receive(T::UNIT_PLACEUNITTO, bytes_of(place));  // the troop stands on the map already
  EXPECT_TRUE(calls.empty());

  troops[troop2]->mapFlags |= 1;
  inputEvent.store(0);
  receive(T::UNIT_PLACEUNITTO, bytes_of(place));
  EXPECT_EQ(calls, std::vector<std::string>{call("place_troop_from_peer", {troop2, 10, 7})});
  EXPECT_EQ(troops[troop2]->mapFlags & 1, 0);
  EXPECT_EQ(troops[troop2]->facing, 4);
  EXPECT_EQ(inputEvent.load(), 3);

  calls.clear();
  gameSession.seatState[1].store(PS_PLAYING);
  receive(T::UNIT_PLACEUNITTO, bytes_of(place));
  EXPECT_TRUE(calls.empty());
}

TEST_F(BattleReceive, FoundAndDroppedItemsChangeSlotsAndAccounts) {
  Troop& t = *troops[troop2];
  const int32_t gold = playerLoot[1].gold;
  receive(T::ITEM_FOUND, words({troop2, 46}));
  EXPECT_EQ(playerLoot[1].gold, gold + 50);
  EXPECT_EQ(t.items[0], 0);

  receive(T::ITEM_FOUND, words({troop2, 5}));
  receive(T::ITEM_FOUND, words({troop2, 5}));
  receive(T::ITEM_FOUND, words({troop2, 9}));
  EXPECT_EQ(Bytes(t.items, t.items + 5), (Bytes{6, 6, 10, 0, 0}));
  EXPECT_EQ(playerLoot[1].other[5], 2);  // the found items' counts
  receive(T::DROP_ITEM, words({troop2, 5}));
  EXPECT_EQ(Bytes(t.items, t.items + 5), (Bytes{6, 10, 0, 0, 0}));
}

TEST_F(BattleReceive, ATowerStepWithoutCellsChangesOnlyTheTowersProgress) {
  const int tower = create_map_object(18, 0, 0, 0, 1, 0, 6, 6, 0);
  ASSERT_GT(tower, 0);
  std::vector<int8_t> terrain;
  for (int i = 0; i < mapCellCount; ++i) terrain.push_back(mapCells[i].terrain);
  receive(T::UPDATE_TURM, words({6, 6, 0x35, -1, 0, 0, 0, troop2}));
  EXPECT_EQ(mapObjects[tower].params[0], 0x35);
  for (int i = 0; i < mapCellCount; ++i) EXPECT_EQ(mapCells[i].terrain, terrain[i]) << "cell " << i;
}

TEST_F(BattleReceive, ForceUnitToMovesTheFiguresThatFindRoom) {
  msg::ForceUnitTo m = cells_in_a_row(troop2, 1, 3, 9, 6);
  m.col = 9;
  m.row = 6;
  receive(T::FORCE_UNITTO, bytes_of(m));
  for (int i = 0; i < 3; ++i) {
    const Figure& f = *figures[figure_of(troop2, i)];
    EXPECT_EQ(f.col, 9 + i);
    EXPECT_EQ(f.row, 6);
    EXPECT_EQ(f.cell, 6 * 16 + 9 + i);
  }
  EXPECT_TRUE(world.broken_invariants().empty());
  EXPECT_EQ(troops[troop2]->state, 1);
}

// The owner's FORCE_UNITTO may have left before this machine's kills of its figures reached it:
// its count must not bring a dead figure back (with the hit points the blow left), nor a troop
// that died here back onto the map, and its cells go to the figures they named (this copy's list
// of that count, noted at the passes). First one of three figures dies here, then the other two.
TEST_F(BattleReceive, ForceUnitToSentBeforeTheOwnerHeardOfAKillRevivesNoFigure) {
  troopsHooks.multiplayerOn = [] { return 1; };
  std::vector<int> named;
  for (int i = 0; i < 3; ++i) named.push_back(figure_of(troop2, i));
  apply_received_changes();  // a pass notes the lists
  std::vector<int> dead;
  for (const int killedThen : {1, 2}) {
    SCOPED_TRACE(std::to_string(dead.size() + killedThen) + " dead");
    for (int k = 0; k < killedThen; ++k) {
      const int figure = figure_of(troop2, 0);
      ASSERT_LT(damage_figure(troop1, figure, figures[figure]->hp + 2), 1);
      ASSERT_EQ(kill_figure(troop1, figure, -1), 1);
      dead.push_back(figure);
    }
    troops[troop2]->state = B_NIX;
    receive(T::FORCE_UNITTO, bytes_of(cells_in_a_row(troop2, B_NIX, 3, 9, 7)));
    const int living = 3 - static_cast<int>(dead.size());
    EXPECT_EQ(troops[troop2]->figureCount, living);
    for (int i = 0; i < living; ++i) {
      const int figure = figure_of(troop2, i);
      const int at = static_cast<int>(std::find(named.begin(), named.end(), figure) - named.begin());
      EXPECT_EQ(figures[figure]->col, 9 + at) << "figure " << figure;
      EXPECT_EQ(figures[figure]->row, 7) << "figure " << figure;
    }
    for (int figure : dead)
      for (int cell = 0; cell < mapCellCount; ++cell)
        EXPECT_LT(figure_slot_in_cell(cell, figure), 0) << "figure " << figure << " back in cell " << cell;
    EXPECT_TRUE(world.broken_invariants().empty());
  }
}

// A third seat's kill of the resting troop's leader reached the owner before the owner's cells left
// it, and reaches this copy after them: the cells wait until this copy's list holds as many figures,
// so the new leader rests where the owner's does (by list position it would rest a cell apart).
TEST_F(BattleReceive, RestingCellsWaitForAKillStillOnItsWay) {
  troopsHooks.multiplayerOn = [] { return 1; };  // the owner's copy alone throws the morale die
  msg::ForceUnitTo m = cells_in_a_row(troop2, B_NIX, 2, 9, 7);
  const int leader = figure_of(troop2, 0), next = figure_of(troop2, 1), last = figure_of(troop2, 2);
  receive(T::FORCE_UNITTO, bytes_of(m));
  EXPECT_EQ(figures[leader]->row, 5);
  ASSERT_LT(damage_figure(troop1, leader, figures[leader]->hp + 2), 1);
  ASSERT_EQ(kill_figure(troop1, leader, -1), 1);
  apply_received_changes();  // the next pass
  ASSERT_EQ(figure_of(troop2, 0), next);
  EXPECT_EQ(figures[next]->col, 9);
  EXPECT_EQ(figures[next]->row, 7);
  EXPECT_EQ(figures[next]->cell, 7 * 16 + 9);
  EXPECT_EQ(figures[last]->col, 10);
  EXPECT_EQ(figures[last]->row, 7);
  EXPECT_TRUE(world.broken_invariants().empty());

  // Cells that wait are dropped once the troop walks again: its owner sends new ones at its rest.
  m.figureCount = 1;
  m.figureCol[0] = 3;
  m.figureRow[0] = 3;
  receive(T::FORCE_UNITTO, bytes_of(m));
  troops[troop2]->state = B_BEWEGEN;
  apply_received_changes();
  ASSERT_LT(damage_figure(troop1, next, figures[next]->hp + 2), 1);
  ASSERT_EQ(kill_figure(troop1, next, -1), 1);
  troops[troop2]->state = B_NIX;
  apply_received_changes();
  EXPECT_EQ(figures[last]->row, 7);
}

// The owner's side: its resting troop loses a figure to a peer after its cells left, so it sends
// them again, once, at the pass that takes the loss in; a troop under way sends its cells when it
// rests.
TEST_F(BattleReceive, ARestingOwnTroopThatLosesAFigureSendsItsCellsAgain) {
  const auto newest_sent = [] {
    TrafficStats stats = empty_traffic_stats();
    fill_traffic_stats(&stats);
    return stats.sent.type[kTrafficRing - 1];
  };
  const int forceUnitTo = message_type_value(T::FORCE_UNITTO);
  troopsHooks.multiplayerOn = [] { return 1; };
  troops[troop1]->troopFlags = kMoraleImmune;  // it keeps resting
  troops[troop1]->state = B_NIX;
  send_force_unitto(troop1);
  record_message_type(true, message_type_value(T::CHAT_LINE));
  apply_received_changes();
  EXPECT_NE(newest_sent(), forceUnitTo) << "nothing lost, nothing sent";
  receive(T::SUB_HP, words({troop2, figure_of(troop1, 0), 500}));
  ASSERT_EQ(troops[troop1]->figureCount, 3);
  EXPECT_EQ(newest_sent(), forceUnitTo);
  record_message_type(true, message_type_value(T::CHAT_LINE));
  apply_received_changes();
  EXPECT_NE(newest_sent(), forceUnitTo) << "sent once";
  troops[troop1]->state = B_BEWEGEN;
  receive(T::SUB_HP, words({troop2, figure_of(troop1, 0), 500}));
  EXPECT_NE(newest_sent(), forceUnitTo) << "under way";
}

// FLUCHT_VOM_FELD: the owner's fleeing troop left the battlefield; this copy takes its figures off
// the map and books them as lost to the enemy it fled from, whatever its own copy's place.
TEST_F(BattleReceive, AnEscapeFromItsOwnerTakesTheTroopOffTheMap) {
  std::vector<int> members;
  for (int i = 0; i < 3; ++i) members.push_back(figure_of(troop2, i));
  receive(T::FLUCHT_VOM_FELD, words({troop2, troop1}));
  EXPECT_EQ(refused_message_count(0), 0);
  EXPECT_EQ(troops[troop2]->figureCount, 0);
  for (int figure : members) {
    EXPECT_EQ(figures[figure]->hp, 0);
    for (int cell = 0; cell < mapCellCount; ++cell) EXPECT_LT(figure_slot_in_cell(cell, figure), 0) << figure;
  }
  receive(T::FLUCHT_VOM_FELD, words({troop2, troop1}));  // a troop gone already stays gone
  EXPECT_EQ(troops[troop2]->figureCount, 0);
}

TEST_F(BattleReceive, MessagesWithIndexesOutsideTheirTablesAreRefused) {
  record_calls();
  msg::ForceUnitTo force{};
  force.troop = troop2;
  force.figureCount = 21;
  const struct {
    const char* what;
    T type;
    Bytes payload;
  } cases[] = {
      {"a troop beyond the table", T::UNIT_BEFEHL, words({1, 800, -1})},
      {"an empty troop slot", T::CLEAR_EVENT, words({7})},
      {"a cell off the map", T::MAKE_KRATER, words({1, 16, 0})},
      {"fire of strength 5", T::MAKE_FIRE, words({1, 3, 3, 5, 0, 0})},
      {"an object type beyond a byte", T::ADD_HASCH, words({256, 0, 0, 0, 0, 0, 3, 3, 0})},
      {"an object index beyond the table", T::DEL_HASCH, words({3, 3, 100000, 0})},
      {"item 62", T::ITEM_FOUND, words({troop2, 62})},
      {"21 figures", T::FORCE_UNITTO, bytes_of(force)},
      {"a shot by member 20", T::INIT_SCHUSS, words({troop2, 20, 1, 0, 0})},
      {"a short message", T::SUB_UNIT_FROM_GROUP, Bytes{2, 0, 0}},
      {"a long message", T::SUB_UNIT_FROM_GROUP, Bytes{2, 0, 0, 0, 0}},
      {"an empty message", T::START_FIGHT, Bytes{}},
      {"the time of day 6144", T::SYNC_UHRZEIT, words({6144, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"an escape of an empty troop slot", T::FLUCHT_VOM_FELD, words({7, troop1})},
      {"an escape from troop 800", T::FLUCHT_VOM_FELD, words({troop2, 800})},
  };
  int refused = 0;
  for (const auto& c : cases) {
    receive(c.type, c.payload);
    EXPECT_EQ(refused_message_count(0), ++refused) << c.what;
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(BattleReceive, BattleMessagesAreIgnoredWhileOffAndHostDecisionsComeOnlyFromTheHost) {
  record_calls();
  gameSession.battleMessagesOff.store(1);
  receive(T::CLEAR_EVENT, words({troop2}));
  EXPECT_TRUE(calls.empty());
  gameSession.battleMessagesOff.store(0);
  const int time = 1000;
  receive(T::SYNC_UHRZEIT, words({time, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1);  // from the other joiner
  EXPECT_EQ(refused_message_count(1), 1);
}

// Changes wait on the receive thread and the battle loop's next pass applies them, in the order they
// came; the tables are read there too (an index check refuses only then).
TEST_F(BattleReceive, ChangesWaitForThePassAndApplyInTheOrderTheyCame) {
  record_calls();
  msg::UnitBefehl befehl{};
  befehl.state = 1;
  befehl.troop = static_cast<uint16_t>(troop2);
  befehl.opponent = static_cast<uint16_t>(troop1);
  arrive(T::UNIT_BEFEHL, bytes_of(befehl), 0);
  arrive(T::CLEAR_EVENT, words({troop2}), 1);
  arrive(T::CLEAR_EVENT, words({7}), 1);  // an empty troop slot
  arrive(T::RUNTER_NEHMEN, words({troop2}), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(waiting_changes(), 4);
  EXPECT_EQ(refused_message_count(1), 0);
  apply_received_changes();
  EXPECT_EQ(calls,
            (std::vector<std::string>{call("set_troop_state", {~troop2, 1, troop1}),
                                      call("clear_troop_microcode", {~troop2}), call("withdraw_troop", {~troop2})}));
  EXPECT_EQ(refused_message_count(1), 1);
  EXPECT_EQ(waiting_changes(), 0);
}

// A peer's change may come while this machine's battle loop is in the middle of a pass (it holds
// the world lock for it): the receive thread leaves it waiting and goes on, and the world stays as
// the pass has it.
TEST_F(BattleReceive, AChangeThatComesDuringAPassWaitsForItsEnd) {
  const int figure = figure_of(troop1, 0);
  std::promise<void> returned;
  std::future<void> done = returned.get_future();
  worldLock.lock();  // the pass
  std::thread receiveThread([&] {
    arrive(T::DEL_BASE, words({troop2, figure, 0}));
    returned.set_value();
  });
  const bool wentOn = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  const int figuresInPass = troops[troop1]->figureCount;
  worldLock.unlock();
  receiveThread.join();
  EXPECT_TRUE(wentOn) << "the receive thread waited for the pass";
  EXPECT_EQ(figuresInPass, 4);
  apply_received_changes();
  EXPECT_EQ(troops[troop1]->figureCount, 3);
}

// Placements count while this machine deploys: one that came then still counts when the battle
// has begun (START_GAME is taken at once) before a pass applied it. One that comes in battle never.
TEST_F(BattleReceive, APlacementCountsByTheStateThisMachineWasInWhenItCame) {
  record_calls();
  troops[troop2]->mapFlags |= 1;
  msg::UnitPlaceUnitTo place{};
  place.troop = static_cast<uint16_t>(troop2);
  place.col = 10;
  place.row = 7;
  gameSession.seatState[1].store(PS_DEPLOYED);
  arrive(T::UNIT_PLACEUNITTO, bytes_of(place));
  gameSession.seatState[1].store(PS_PLAYING);
  apply_received_changes();
  EXPECT_EQ(calls, std::vector<std::string>{call("place_troop_from_peer", {troop2, 10, 7})});
  calls.clear();
  troops[troop2]->mapFlags |= 1;
  receive(T::UNIT_PLACEUNITTO, bytes_of(place));
  EXPECT_TRUE(calls.empty());
}

// The end of a peer's changes, a seat leaving and a lost connection keep their place behind the
// changes that wait before them: a kill that came first counts, one that came after does not.
TEST_F(BattleReceive, EndsAndLossesWaitBehindTheChangesThatCameBeforeThem) {
  GameSession& s = gameSession;
  s.playersPresent.store(3);
  s.seatState[2].store(PS_PLAYING);
  const auto kill = [&](int32_t connection) {
    arrive(T::DEL_BASE, words({troop2, figure_of(troop1, 0), 0}), connection);
  };
  struct Case {
    const char* what;
    std::function<void()> arrivals;
    int figuresAfter;
    int32_t battleEnding, messagesOff;
  };
  const Case cases[] = {
      {"the host's kill, then its end",
       [&] {
         kill(0);
         arrive(T::SPIEL_BEENDET, Bytes(kGameResultBytes), 0);
         kill(0);
       },
       3, 1, 0},
      {"seat 2's kill, its end after the host's, a kill after it",
       [&] {
         arrive(T::SPIEL_BEENDET, Bytes(kGameResultBytes), 0);
         kill(1);
         arrive(T::SPIEL_ENDE_GEHOERT, words({2}), 1);
         kill(1);
       },
       3, 1, 1},
      {"seat 2's kill, then its connection lost after the end",
       [&] {
         arrive(T::SPIEL_BEENDET, Bytes(kGameResultBytes), 0);
         kill(1);
         on_gamecom_error(1, 10101, "lost", "test");
       },
       3, 1, 1},
      {"the host's kill, then it leaves",
       [&] {
         kill(0);
         arrive(T::BIN_WEG, words({0}), 0);
         kill(0);
       },
       3, 0, 1},
  };
  for (const Case& c : cases) {
    const int figures = troops[troop1]->figureCount;
    c.arrivals();
    apply_received_changes();
    EXPECT_EQ(figures - troops[troop1]->figureCount, 4 - c.figuresAfter) << c.what;
    EXPECT_EQ(s.battleEnding.load(), c.battleEnding) << c.what;
    EXPECT_EQ(s.battleMessagesOff.load(), c.messagesOff) << c.what;
    EXPECT_EQ(waiting_changes(), 0) << c.what;
    // The next case begins a battle again.
    reset_message_counts();
    s.battleEnding.store(0);
    s.battleMessagesOff.store(0);
    for (auto& ended : s.streamEnded) ended.store(0);
  }
  EXPECT_EQ(refused_message_count(0) + refused_message_count(1), 0);
}

// Three seats: the host's SPIEL_BEENDET reaches this seat over the host's connection before the
// other joiner's last kill, which comes over another connection. Every copy applies that kill (the
// host did, before it decided); each peer's battle messages end with its own last one.
TEST_F(BattleReceive, AnotherSeatsLastKillStillCountsWhenTheGameEndOvertookIt) {
  GameSession& s = gameSession;
  s.playersPresent.store(3);
  s.seatState[2].store(PS_PLAYING);
  const auto kill = [&](int member, int32_t connection) {
    receive(T::DEL_BASE, words({troop2, figure_of(troop1, member), 0}), connection);
  };
  receive(T::SPIEL_BEENDET, Bytes(kGameResultBytes), 0);
  EXPECT_EQ(s.battleMessagesOff.load(), 0) << "seat 2 has not said that its changes ended";
  struct Step {
    const char* what;
    int32_t connection;
    int member;  // -1: seat 2's end instead of a kill
    int figuresAfter;
  };
  const Step steps[] = {
      {"seat 2's kill sent before it heard of the end", 1, 0, 3},
      {"the host's kill after its end", 0, 0, 3},
      {"seat 2's end", 1, -1, 3},
      {"seat 2's kill after its end", 1, 0, 3},
  };
  for (const Step& step : steps) {
    if (step.member < 0)
      receive(T::SPIEL_ENDE_GEHOERT, words({2}), step.connection);
    else
      kill(step.member, step.connection);
    EXPECT_EQ(troops[troop1]->figureCount, step.figuresAfter) << step.what;
  }
  EXPECT_EQ(s.battleMessagesOff.load(), 1);
  EXPECT_EQ(refused_message_count(0) + refused_message_count(1), 0);
}

TEST_F(BattleReceive, OnTheHostEachJoinersKillsCountUntilItHeardOfTheEnd) {
  GameSession& s = gameSession;
  s.isHost.store(1);
  s.ownPlayer.store(0);
  s.playersPresent.store(3);
  s.connectionSeat[0] = 1;
  s.connectionSeat[1] = 2;
  s.seatState[2].store(PS_PLAYING);
  const uint8_t block[kGameResultBytes] = {};
  send_spiel_beendet(block, sizeof block);
  const auto kill = [&](int member, int32_t connection) {
    receive(T::DEL_BASE, words({troop2, figure_of(troop1, member), 0}), connection);
  };
  kill(0, 0);
  EXPECT_EQ(troops[troop1]->figureCount, 3) << "seat 1's kill sent before it heard of the end";
  receive(T::SPIEL_ENDE_GEHOERT, words({2}), 0);  // seat 1's end naming another seat
  EXPECT_EQ(refused_message_count(0), 1);
  receive(T::SPIEL_ENDE_GEHOERT, words({1}), 0);
  kill(0, 0);
  EXPECT_EQ(troops[troop1]->figureCount, 3) << "seat 1's kill after its end";
  kill(0, 1);
  EXPECT_EQ(troops[troop1]->figureCount, 2) << "seat 2 has not heard of the end yet";
  EXPECT_EQ(s.battleMessagesOff.load(), 0);
  receive(T::SPIEL_ENDE_GEHOERT, words({2}), 1);
  EXPECT_EQ(s.battleMessagesOff.load(), 1);
}

// The host's state check of this very battle, taken in after the same messages (none either way).
msg::StateCheck host_check() {
  msg::StateCheck m = make_state_check(0);
  m.seat = 0;
  for (int seat = 0; seat < kSeats; ++seat) m.taken[seat] = m.sent[seat] = m.sinceMark[seat] = 0;
  m.mark[2] = 5;  // both took seat 2's check of second 5 last
  return m;
}

int record_index(int troop, StateRecord::Field field, int figure) {
  const std::vector<StateRecord> records = mirrored_records();
  for (size_t k = 0; k < records.size(); ++k)
    if (records[k].troop == troop && records[k].field == field && records[k].figure == figure)
      return static_cast<int>(k);
  return -1;
}

TEST_F(BattleReceive, AStateCheckReportsAPlantedDifferenceWithItsRecordAndBothValues) {
  gh2test::DialogRecorder dialogs;
  gameSession.playersPresent.store(3);
  gameSession.checkMark[1].store(5);
  const int figure = figure_of(troop2, 1);
  const int hp = figures[figure]->hp;
  const int at = record_index(troop2, StateRecord::kHitPoints, figure);
  ASSERT_GE(at, 0);
  struct Case {
    const char* what;
    std::function<void(msg::StateCheck&)> plant;
    int compared, differed;
    std::string line;  // the debugger line's end, "" none
  };
  const Case cases[] = {
      {"the same state", [](msg::StateCheck&) {}, 1, 0, ""},
      {"one member's hit points", [&](msg::StateCheck& m) { m.values[at] = hp - 1; }, 2, 1,
       "troop 2 figure " + std::to_string(figure) + " hp: " + std::to_string(hp) + " here, " + std::to_string(hp - 1) +
           " there"},
      {"a message this copy has not taken in yet", [](msg::StateCheck& m) { m.sent[1] = 1; }, 2, 1, ""},
      {"seat 2's message the host has not", [](msg::StateCheck& m) { m.sinceMark[2] = 1; }, 2, 1, ""},
      {"another check of seat 2 last", [](msg::StateCheck& m) { m.mark[2] = 7; }, 2, 1, ""},
  };
  for (const Case& c : cases) {
    plat::dialog_clear();
    msg::StateCheck m = host_check();
    c.plant(m);
    receive(T::ZUSTAND_PRUEFEN, bytes_of(m), 0);
    EXPECT_EQ(gameSession.stateChecks.load(), c.compared) << c.what;
    EXPECT_EQ(gameSession.stateMismatches.load(), c.differed) << c.what;
    const std::vector<std::string> lines = plat::dialog_debug_output();
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty()) << c.what;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.what;
      EXPECT_NE(lines[0].find("state check at second " + std::to_string(m.second.get()) + " differs from seat 0: "),
                std::string::npos)
          << lines[0];
      EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    }
  }
  const ChatLog& chat = gameSession.chat;
  ASSERT_EQ(chat.count, 1) << "the players see it once";
  EXPECT_STREQ(chat.text[0], "Netzwerkfehler: Die Spielst\xE4nde der Rechner weichen voneinander ab!");
  msg::StateCheck forged = host_check();
  forged.seat = 2;
  receive(T::ZUSTAND_PRUEFEN, bytes_of(forged), 0);
  EXPECT_EQ(refused_message_count(0), 1) << "a check naming another seat than its connection's";
}

// What two machines must agree on after a battle: each troop's figures with their hit points, its
// group link, and the map objects of every cell (figure steps are not mirrored in this harness).
std::vector<std::string> battle_state(BattleWorld& w) {
  w.activate();
  std::vector<std::string> out;
  for (int i = 0; i < kRegimentSlots; ++i) {
    const Troop* t = troops[i];
    if (!t) continue;
    std::string line = "troop " + std::to_string(i) + " count " + std::to_string(t->figureCount) + " group " +
                       std::to_string(static_cast<int32_t>(t->groupLink));
    for (int m = 0; m < t->fullStrength && m < kMaxTroopFigures; ++m) {
      const int f = t->figureList[m];
      line += " " + std::to_string(f);
      if (f > 0 && f < kFigureSlots && figures[f]) line += ":" + std::to_string(figures[f]->hp);
    }
    out.push_back(line);
  }
  for (int c = 0; c < mapCellCount; ++c) {
    std::string line;
    for (int i = mapCells[c].firstObject, n = 0; i != 0 && n < mapObjectCapacity; i = mapObjects[i].next, ++n)
      line += " " + std::to_string(mapObjects[i].type) + "/" + std::to_string(mapObjects[i].params[0]);
    if (!line.empty()) out.push_back("cell " + std::to_string(c) + line);
  }
  return out;
}

TEST(BattleMirror, TwoMachinesAgreeAfterAMeleeWhoseMessagesPassThroughTheReceiver) {
  gh2test::ResetState words{reset_base_state}, troopState{reset_troops_state}, control{reset_control_state},
      net{reset_net_state};
  BattleWorld::receiver = [](int type, const uint8_t* payload, int size) {
    gamecom_receive(static_cast<uint16_t>(type), 0, payload, static_cast<uint32_t>(size));
    apply_received_changes();
  };
  struct Unset {
    ~Unset() { BattleWorld::receiver = nullptr; }
  } unset;
  gameSession.ownPlayer.store(1);
  gameSession.seatState[1].store(PS_PLAYING);
  const std::vector<std::string> rows(20, std::string(30, '.'));
  BattleWorld a(rows), b(rows);
  a.join(b);
  const TroopSetup setups[] = {
      {.slot = 1, .col = 12, .row = 10, .figures = 4, .controller = 1, .owner = 0, .hp = 6, .steadfast = true},
      {.slot = 2, .col = 12, .row = 11, .figures = 4, .controller = 2, .owner = 1, .hp = 4, .steadfast = true},
      {.slot = 3, .col = 18, .row = 10, .figures = 1, .controller = 1, .owner = 0, .hp = 6, .hero = true},
  };
  for (const TroopSetup& s : setups) {
    a.add_troop(s);
    TroopSetup remote = s;
    remote.controller = s.controller + 4;  // the same troops belong to the other machine there
    b.add_troop(remote);
  }
  a.activate();
  ASSERT_EQ(join_battle_group(1, 3), 3);
  a.start_fight(1, 2);
  a.seed(7);
  const int passes = a.run(3000, [&] { return a.living(1) == 0 || a.living(0) == 0; });
  ASSERT_LT(passes, 3000);
  EXPECT_GT(a.deliver(), 0);
  EXPECT_EQ(battle_state(b), battle_state(a));
  EXPECT_EQ(refused_message_count(0), 0);
}

// A digest of what a message may change: the records of the battle and the session's words.
uint64_t digest() {
  uint64_t h = 1469598103934665603ull;
  const auto add = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
  };
  for (int i = 0; i < kTroopSlots; ++i)
    if (troops[i]) add(troops[i], sizeof(Troop));
  for (int i = 0; i < kFigureSlots; ++i) {
    if (figures[i]) add(figures[i], static_cast<size_t>(figure_record_size(i)));
    if (figureMotions[i]) add(figureMotions[i], sizeof(FigureMotion));
  }
  add(mapCells, sizeof(MapCell) * static_cast<size_t>(mapCellCount));
  add(mapObjects, sizeof(MapObject) * static_cast<size_t>(mapObjectCapacity));
  const GameSession& s = gameSession;
  const int32_t session[] = {s.battleMessagesOff.load(),
                             s.networkPaused.load(),
                             s.joinBusy.load(),
                             s.playersPresent.load(),
                             s.ownPlayer.load(),
                             s.leavingPlayer.load(),
                             s.seatState[0].load(),
                             s.seatState[1].load(),
                             s.seatState[2].load(),
                             s.seatRealm[0].load(),
                             s.seatRealm[1].load(),
                             s.seatRealm[2].load(),
                             s.chat.count,
                             s.joinReply.load(),
                             static_cast<int32_t>(controlFlags.load())};
  add(session, sizeof session);
  return h;
}

TEST_F(BattleReceive, ASeededStormOfEveryTypeFindsNothingAndRefusedMessagesChangeNothing) {
  std::mt19937 random(20261216);
  int refusedSeen = 0;
  for (int n = 0; n < 100000; ++n) {
    const int type = static_cast<int>(random() % kMessageTypes);
    const int size = gameComMessages[type].bytes;
    const int pick = static_cast<int>(random() % 8);
    const int length = pick == 0 ? 0 : pick == 1 ? size - 1 : pick == 2 ? size + 1 : size;
    Bytes payload(static_cast<size_t>(length));
    for (uint8_t& b : payload) b = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 8);
    const int32_t connection = static_cast<int32_t>(random() % 2);
    gameSession.isHost.store(random() % 4 == 0 ? 1 : 0);
    gameSession.battleMessagesOff.store(0);
    controlFlags.fetch_or(CONTROL_THREAD_ACK);
    const uint64_t before = digest();
    const int refused = refused_message_count(connection);
    gamecom_receive(static_cast<uint16_t>(type), connection, payload.data(), static_cast<uint32_t>(payload.size()));
    apply_received_changes();
    if (refused_message_count(connection) != refused) {
      ++refusedSeen;
      ASSERT_EQ(digest(), before) << "refused " << gameComMessages[type].name << " of " << length
                                  << " bytes changed the tables";
    }
  }
  EXPECT_GT(refusedSeen, 10000);
}

}  // namespace
