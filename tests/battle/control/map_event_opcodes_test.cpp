/*
 * Runs the instructions that a map event carries out when a figure steps on its cell: raising a
 * mage, traps, loss of hit points, found items, and new or hidden troops. A test writes a script
 * into event 1, ties a map object to it, puts a troop on the cell and calls run_event_at. It then
 * looks at two places: the troop for the effect, and the event's own bytes, because a used
 * instruction is cut out of the script. Tests that create troops must first queue a prepared troop
 * with unplaced_troop.
 */
#include <gtest/gtest.h>

#include "battle/control/gh2_schiri.h"
#include "battle/control/map_event_opcodes.h"
#include "battle/control/player_table.h"
#include "order_fixture.h"

namespace {

class MapEvents : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    // The map comes after the base set-up, and the helpers below place figures and objects on it.
    make_object_map(20, 20);
  }
  // A one-figure mage of `side` with magic level `magic` on (col, row).
  Troop* mage(int slot, int side, int magic, int col, int row) {
    // Figure 100 + slot keeps mages in different slots from sharing a figure.
    Troop* t = make_troop(slot, side, {{col, row}}, 100 + slot);
    t->troopClass = 36;
    t->magic = static_cast<uint8_t>(magic);
    return t;
  }
  // Event 1 with `code` behind an event object on (col, row); the object's index.
  int event_on(int col, int row, const Asm& code) {
    // Each call overwrites event 1, so an object left by an earlier call now names the new script
    // too.
    set_event(1, code);
    return put_object(5, col, row, 1);
  }
  // Event 1's script as it stands; a cut-out instruction leaves zeros behind.
  std::vector<uint8_t> event_bytes() const {
    return std::vector<uint8_t>(eventTable[1].code, eventTable[1].code + eventTable[1].length);
  }
  // One byte is enough: cutting moves the rest down and fills the end with zeros, and 0 is no
  // instruction, so a zero in front means that nothing is left.
  bool event_spent() const { return eventTable[1].code[0] == 0; }
  // A created troop of `n` figures (from figure 500) in `slot`, not on the map yet.
  Troop* unplaced_troop(int slot, int n) {
    std::vector<std::pair<int, int>> at(static_cast<size_t>(n), {0, 0});
    std::vector<MapCell> none;
    // make_troop sees an empty map here. The second swap has to bring the real cells back before
    // anything uses the map again.
    std::swap(none, cells);  // keep the figures out of the cells
    Troop* t = make_troop(slot, 5, at, 500);
    std::swap(none, cells);
    // Queues the slot for the next troop creation; with nothing queued, creation fails.
    olog.madeTroops.push_back(slot);
    return t;
  }
};

}  // namespace

TEST_F(MapEvents, RaisingAMageServesItsUsesAndThenTheInstructionIsGone) {
  // Two uses for side 4. The first mage goes from level 1 to 2, and the count in the script drops
  // from 2 to 1.
  const int object = event_on(3, 3, Asm().op(69, {2, 4, 0}));
  Troop* a = mage(1, 4, 1, 3, 3);
  run_event_at(3, 3, object);
  EXPECT_EQ(a->magic, 2);
  EXPECT_EQ(a->abilityPoints, 30);
  EXPECT_EQ(a->experience, 100);
  EXPECT_EQ(event_bytes(), Asm().op(69, {1, 4, 0}).bytes()) << "one use is spent in the script";

  Troop* other = mage(2, 5, 1, 3, 4);
  run_event_at(3, 4, object);
  EXPECT_EQ(other->magic, 1) << "a mage of another side gets nothing and spends no use";
  EXPECT_EQ(event_bytes(), Asm().op(69, {1, 4, 0}).bytes());

  // This mage is already at level 4, the highest the instruction gives; it gains no level, yet the
  // last use is spent.
  Troop* b = mage(3, 4, 4, 3, 5);
  run_event_at(3, 5, object);
  EXPECT_EQ(b->magic, 4) << "the level stops where a spirit summon still fits its ten figures";
  EXPECT_EQ(b->abilityPoints, 50);
  EXPECT_TRUE(event_spent()) << "the second use cuts it out";
}

TEST_F(MapEvents, TrapsAndHitPointLossHurtTheActingFigureAndAnimateTheCell) {
  Troop* t = make_troop(1, 2, {{4, 4}, {4, 5}}, 40);
  t->owner = 1;
  figures[40]->hp = 30;
  figures[41]->hp = 30;
  // The first two operands name the cell that animates, (9, 8), although the victim stands on (4,
  // 4). The third is the damage: 30 - 12 = 18.
  const int trap = event_on(4, 4, Asm().op(3, {9, 8, 12, 0}));
  run_event_at(4, 4, trap);
  EXPECT_EQ(figures[40]->hp, 18);
  ASSERT_EQ(olog.cellAnimations.size(), 1u);
  EXPECT_EQ(olog.cellAnimations[0], (std::vector<int>{0, 9, 8})) << "the trap's own cell animates";
  EXPECT_TRUE(event_spent()) << "a trap fires once";

  // Ten points for side 3 or player 0. With owner 1 the side 2 troop matches neither, so the
  // instruction stays; with owner 0 it is hit, 30 - 10 = 20, and the instruction goes.
  const int sore = event_on(4, 5, Asm().op(70, {10, 3, 0}));
  run_event_at(4, 5, sore);
  EXPECT_EQ(figures[41]->hp, 30) << "side 2 is not side 3 and the troop is not player 0's";
  EXPECT_FALSE(event_spent());
  t->owner = 0;
  run_event_at(4, 5, sore);
  EXPECT_EQ(figures[41]->hp, 20);
  // Unlike the trap, the loss animates the cell where the figure stands.
  EXPECT_EQ(olog.cellAnimations.back(), (std::vector<int>{1, 4, 5}));
  EXPECT_TRUE(event_spent());
}

TEST_F(MapEvents, AnItemGoesIntoTheFirstFreeSlotAndWaitsWhileNoneIsFree) {
  Troop* t = make_troop(1, 2, {{6, 6}}, 40);
  t->items[0] = 5;
  const int object = event_on(6, 6, Asm().op(54, {9}));
  // Together with slot 0 this leaves no slot free, so the first visit can neither give the item
  // nor spend the event.
  for (int s = 1; s < 5; ++s) t->items[s] = 7;
  run_event_at(6, 6, object);
  EXPECT_FALSE(event_spent()) << "a troop with full hands leaves the item for the next figure";
  t->items[3] = 0;
  run_event_at(6, 6, object);
  // Slots hold the id plus one, 9 + 1 = 10, so that 0 can mean an empty slot.
  EXPECT_EQ(t->items[3], 10) << "item id + 1";
  EXPECT_TRUE(event_spent());
}

// Every copy of a network battle runs the cell's code: the troop's own copy gives the item and
// sends its id; another machine's copy gives nothing itself (the message brings it) but spends the
// event all the same.
TEST_F(MapEvents, InANetworkGameTheTroopsOwnCopyGivesTheItemAndTellsTheOthers) {
  // Static so that the hook can reach it without a capture; it outlives the test body, hence the
  // clear before use.
  static std::vector<std::pair<int, int>> found;  // troop, item id
  found.clear();
  troopsHooks.multiplayerOn = [] { return 1; };
  troopsHooks.sendItemFound = [](int troop, int id) { found.push_back({troop, id}); };
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "own troop" : "another machine's troop");
    found.clear();
    const int slot = own ? 1 : 2, col = own ? 6 : 9;
    Troop* t = make_troop(slot, 2, {{col, 6}}, 40 + slot);
    // Controller 1 is this machine's own troop, 5 another machine's.
    t->controller = static_cast<uint8_t>(own ? 1 : 5);
    const int object = event_on(col, 6, Asm().op(54, {9}));
    run_event_at(col, 6, object);
    EXPECT_EQ(t->items[0], own ? 10 : 0);
    using Found = std::vector<std::pair<int, int>>;
    // The message carries the plain id 9, while the slot holds 10.
    EXPECT_EQ(found, own ? Found({{1, 9}}) : Found());
    EXPECT_TRUE(event_spent());
  }
}

TEST_F(MapEvents, AReinforcementWaitsOffTheMapForTheMinuteBeforeItsTime) {
  Troop* r = unplaced_troop(30, 2);
  make_troop(1, 2, {{2, 2}}, 40);
  const int object = event_on(2, 2, Asm().op(64, {1031, 11, 12, 77}).op(17, {150}));
  run_event_at(2, 2, object);
  EXPECT_EQ(olog.createdTypes, std::vector<int>{77});
  // The operand is 1031 and the stored start is one less, 1030.
  EXPECT_EQ(r->timeTestStart, 1030);
  EXPECT_TRUE(r->mapFlags & 0x80);
  EXPECT_EQ(r->aiStance, 150) << "the new troop acts for the rest of the run";
  // The troop that set off the event must not receive the stance meant for the new one.
  EXPECT_EQ(troops[1]->aiStance, 0);
}

TEST_F(MapEvents, AHiddenTroopKeepsOnlyTheMembersPlacedBeforeElevenFailedTries) {
  Troop* h = unplaced_troop(30, 4);
  // One yes and eleven no: the first member is placed at the first question, the second fails
  // eleven times, and the third is never asked about. Of four figures two remain.
  olog.memberAnswers = {true, false, false, false, false, false, false, false, false, false, false, false};
  make_troop(1, 2, {{2, 2}}, 40);
  const int object = event_on(2, 2, Asm().op(40, {88, 10, 10, 2}));
  run_event_at(2, 2, object);
  EXPECT_EQ(olog.memberQuestions, 1 + 11);
  EXPECT_EQ(h->figureCount, 2) << "the leader and the first member";
  EXPECT_EQ(h->facing, 2);
  EXPECT_EQ(figures[500]->col, 10);
  EXPECT_EQ(figures[500]->row, 10);
  EXPECT_TRUE(event_spent());
}

TEST_F(MapEvents, HiddenAndTriggeredTroopsBelongToComputerPlayerTwoOrToNobody) {
  struct Case {
    const char* name;
    bool playerTwo;
    uint8_t owner;
  };
  const Case cases[] = {{"player 2 present", true, 1}, {"no player 2", false, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, player 2 of the first case would still be there in the second.
    reset_player_table();
    playerTable.AddPlayer(0, 1);
    if (c.playerTwo) playerTable.AddPlayer(0, 2);
    Troop* h = unplaced_troop(31, 1);
    make_troop(1, 2, {{2, 2}}, 40);
    // This instruction has no operand for the facing, so the checks below ask for no fixed value,
    // just one of the six hex directions.
    const int object = event_on(2, 2, Asm().op(107, {12, 13, 66}));
    run_event_at(2, 2, object);
    EXPECT_EQ(h->owner, c.owner);
    EXPECT_LT(h->facing, 6);
    EXPECT_EQ(figures[500]->facing, h->facing) << "the troop takes the leader's facing";
    EXPECT_TRUE(event_spent());
  }
}

TEST_F(MapEvents, ATroopThatCannotBeMadeLeavesNothingBehind) {
  // No unplaced_troop call comes before, so no slot is queued and both creations fail.
  make_troop(1, 2, {{2, 2}}, 40);
  const int hide = event_on(2, 2, Asm().op(40, {88, 10, 10, 2}));
  run_event_at(2, 2, hide);
  EXPECT_TRUE(event_spent()) << "cut out";
  const int more = event_on(2, 2, Asm().op(64, {1031, 11, 12, 77}));
  // The two instructions treat failure differently: the hidden troop's is lost, while the
  // reinforcement's stays in the script for a later run.
  run_event_at(2, 2, more);
  EXPECT_FALSE(event_spent()) << "passed, not cut";
}
