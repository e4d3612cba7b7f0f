/*
 * Checks the dice tests that decide whether a troop holds, charges, breaks or rallies, and what
 * breaking and rallying do to it. Each test adds a die and bonuses to a base that grows out of the
 * troop and compares the sum with a limit; the tables sit on both sides of that limit. A troop
 * that fails flees, its leader heading away from the enemy, and later rally_or_leave_map either
 * stops it, lets it run on or takes it off the map. In a network game only the owner's copy throws
 * these dice, and an escape is sent to the peers.
 */
#include "battle/troops/morale.h"

#include <gtest/gtest.h>

#include "battle/troops/path_queue.h"
#include "battle/troops/troop_effects.h"
#include "damage_fixture.h"
#include "platform/sys/byte_order.h"

namespace {

class Morale : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    make_map(20, 10);
    enemy = troop_in_row(5, 20, 1, 4, 4);
  }
  // Troop 3 of `count` figures from (8, 4) eastwards, their class letters taken from `letters`.
  Troop* regiment(int count, const char* letters = "") {
    Troop* t = troop_in_row(3, 10, count, 8, 4);
    // The loop ends at the string's closing zero, so a short string leaves the remaining figures
    // without a letter. The first letter goes to figure 10, the leader.
    for (int i = 0; i < count && letters[i]; ++i) figures[10 + i]->classLetter = static_cast<uint8_t>(letters[i]);
    return t;
  }
  // Takes faces 1 to 6 as printed on a die and queues the rolls 0 to 5 that stand for them.
  void dice(std::initializer_list<int> faces) {
    for (int face : faces) fakes.rolls.push_back(face - 1);
  }
  Troop* enemy = nullptr;
};

// A troop holds when figures + die + bonuses reach morale + modifier. Three figures and a 2 make
// 5, which holds at morale 5 but not at 6, nor at 5 with a modifier of 1. With four brave members
// the sum is 4 + 1 + 3 = 8, short of 9. A morale of 0 passes whatever the modifier.
TEST_F(Morale, TheMoraleTestAddsUpStrengthDieAndCircumstances) {
  struct Case {
    const char* what;
    int count;
    const char* letters;
    int morale, modifier, die;
    bool holds;
    void (*extra)(Troop& a, Troop& b);
  };
  const auto none = [](Troop&, Troop&) {};
  const Case cases[] = {
      {"strength and die reach the morale", 3, "", 5, 0, 2, true, none},
      {"one short", 3, "", 6, 0, 2, false, none},
      {"the modifier raises the bar", 3, "", 5, 1, 2, false, none},
      {"morale 0 never fails", 1, "", 0, 9, 1, true, none},
      {"immune troops never fail", 1, "", 9, 0, 1, true, [](Troop& a, Troop&) { a.troopFlags = kMoraleImmune; }},
      {"a steady leader adds one", 1, "d", 3, 0, 1, true, none},
      {"only the leader's d counts", 2, "ad", 4, 0, 1, false, none},
      {"each of three brave members adds one", 3, "eee", 7, 0, 1, true, none},
      {"the fourth brave member does not", 4, "eeee", 9, 0, 1, false, none},
      {"fear counts against a fighting enemy", 3, "", 5, 0, 3, false,
       [](Troop& a, Troop& b) {
         // Only the lead in fear counts, 3 - 1 = 2, so 3 + 3 - 2 = 4 falls short of 5. Without
         // B_KAMPF the same enemy would take nothing off.
         b.state = B_KAMPF;
         b.fearFactor = 3;
         a.fearFactor = 1;
       }},
      {"but not against an idle one", 3, "", 5, 0, 3, true, [](Troop&, Troop& b) { b.fearFactor = 3; }},
      {"the enemy's item frightens", 3, "", 5, 0, 2, false, [](Troop&, Troop& b) { b.items[0] = 10 + 1; }},
      {"a spent item still frightens", 3, "", 5, 0, 3, false, [](Troop&, Troop& b) { b.items[4] = (10 + 1) | 0x80; }},
      {"an item of negative morale weakens", 3, "", 5, 0, 3, false, [](Troop&, Troop& b) { b.items[0] = 33 + 1; }},
      {"a courage spell gives a second chance", 3, "", 6, 0, 2, true,
       [](Troop&, Troop&) { add_troop_effect(3, 3, 147 >> 4, 147 & 15, 60, 1); }},
      {"own items of good morale give a second chance", 3, "", 7, 0, 2, true,
       [](Troop& a, Troop&) { a.items[1] = 32 + 1; }},
  };
  for (const Case& c : cases) {
    // The courage spell is kept outside the troop record and would otherwise help the rows after
    // it.
    reset_troop_effects();
    Troop* a = regiment(c.count, c.letters);
    a->morale = static_cast<uint8_t>(c.morale);
    // Troop 3 is built anew for each row, but the enemy lasts for the whole test, so whatever a
    // row changed on it is put back by hand.
    enemy->state = B_NIX;
    enemy->fearFactor = 0;
    for (uint8_t& item : enemy->items) item = 0;
    c.extra(*a, *enemy);
    dice({c.die});
    EXPECT_EQ(morale_test(3, 5, c.modifier), c.holds) << c.what;
    // A row decided without a die may leave its roll in the queue, where the next row would take
    // it for its own.
    fakes.rolls.clear();
  }
}

TEST_F(Morale, ABattleGroupAndRallyingHeroesStiffenTheTroop) {
  Troop* a = regiment(2);
  a->morale = 8;
  Troop* leader = troop_in_row(6, 30, 1, 12, 6);
  Troop* other = troop_in_row(7, 31, 1, 14, 6);
  leader->groupMoraleBonus = 2;
  // The upper half of groupLink names the leading troop and the lower half the next member, with
  // 0xffff ending the chain: here 6, then 3, then 7.
  leader->groupLink = 6 << 16 | 3;
  a->groupLink = 6 << 16 | 7;
  other->groupLink = 6 << 16 | 0xffff;
  dice({3});  // 2 + 3 + bonus 2 + one other member = 8
  EXPECT_TRUE(morale_test(3, 5, 0));
  a->morale = 9;
  dice({3});
  EXPECT_FALSE(morale_test(3, 5, 0));

  // A hero of the troop's side within five cells rallies it in the second chance.
  Troop* hero = troop_in_row(8, 40, 1, 10, 2);
  // The sum is still 8 against morale 9, so the first throw fails as before and only the hero's
  // second chance can save the troop.
  hero->troopClass = 20;
  hero->side = a->side;
  dice({3});
  EXPECT_TRUE(morale_test(3, 5, 0));
  EXPECT_EQ(count_rallying_figures(3, 5), 1);
  hero->side = static_cast<uint8_t>(a->side + 1);
  EXPECT_EQ(count_rallying_figures(3, 5), 0);
  a->side = enemy->side = hero->side = 4;
  // The class is cleared so that the unit type alone can make this figure count.
  hero->troopClass = 0;
  hero->unitTypeId = uint16_t{170};
  EXPECT_EQ(count_rallying_figures(3, 5), 1) << "on side 4 a unit of type 170 rallies too";
}

TEST_F(Morale, RallyAndChargeTestsUseTheirOwnSums) {
  struct RallyCase {
    int count;
    const char* letters;
    int morale, modifier, die;
    bool rallies;
  };
  // The modifier works the other way round from morale_test: here it helps, 2 + 3 + 1 = 6. A
  // leading d and each e or f add one, so "eff" gives 3 + 3 + 3 = 9, enough for 9 but not for 10.
  for (const RallyCase& c :
       {RallyCase{2, "", 5, 0, 3, true}, RallyCase{2, "", 6, 0, 3, false}, RallyCase{2, "", 6, 1, 3, true},
        RallyCase{1, "d", 4, 0, 2, true}, RallyCase{3, "eff", 9, 0, 3, true}, RallyCase{3, "eff", 10, 0, 3, false},
        RallyCase{1, "", 0, -9, 1, true}}) {
    Troop* t = regiment(c.count, c.letters);
    t->morale = static_cast<uint8_t>(c.morale);
    dice({c.die});
    EXPECT_EQ(rally_test(3, c.modifier), c.rallies) << c.letters << c.morale;
    fakes.rolls.clear();
  }
  struct ChargeCase {
    int threshold, count;
    const char* letters;
    int sizeA, sizeB, fearA, fearB, modifier, die;
    bool charges;
  };
  // With three figures the rows fit 4 + die + lead in size + lead in fear + modifier: 4 + 1 + 2 +
  // 1 = 8 just reaches 8, and a modifier of -1 spoils it. A leading d costs 2 here instead of
  // helping. A threshold of 0 means the troop does not charge at all, the opposite of a morale of
  // 0.
  for (const ChargeCase& c :
       {ChargeCase{6, 3, "", 0, 0, 0, 0, 0, 2, true}, ChargeCase{7, 3, "", 0, 0, 0, 0, 0, 2, false},
        ChargeCase{6, 3, "d", 0, 0, 0, 0, 0, 3, false}, ChargeCase{6, 3, "d", 0, 0, 0, 0, 0, 4, true},
        ChargeCase{8, 3, "", 3, 1, 2, 1, 0, 1, true}, ChargeCase{8, 3, "", 3, 1, 2, 1, -1, 1, false},
        ChargeCase{0, 9, "", 9, 0, 9, 0, 9, 6, false}}) {
    Troop* t = regiment(c.count, c.letters);
    t->chargeThreshold = static_cast<uint8_t>(c.threshold);
    t->size = static_cast<uint8_t>(c.sizeA);
    enemy->size = static_cast<uint8_t>(c.sizeB);
    t->fearFactor = static_cast<uint8_t>(c.fearA);
    enemy->fearFactor = static_cast<uint8_t>(c.fearB);
    dice({c.die});
    EXPECT_EQ(charge_test(3, 5, c.modifier), c.charges) << c.threshold << c.letters << c.die;
    fakes.rolls.clear();
  }
}

TEST_F(Morale, ABrokenTroopFleesAwayFromTheEnemy) {
  Troop* a = regiment(2);
  a->morale = 9;
  a->state = B_BEWEGEN;
  a->groupLink = 3 << 16 | 0xffff;
  // The second figure gets a leader mark and a speed of its own, to show that fleeing takes both
  // away and leaves figure 10 as the one leader.
  figureMotions[11]->isLeader = 1;
  figureMotions[11]->speed = int16_t{40};
  dice({1});
  ASSERT_TRUE(flee_if_morale_fails(3, 5, 0));
  EXPECT_EQ(a->state, B_FLUCHT_2);
  EXPECT_EQ(a->targetTroop, 5);
  EXPECT_EQ(a->orderHistoryCount, 1);
  EXPECT_TRUE(called("leave 3"));
  EXPECT_EQ(tick.calls.back(), "sound 3 kind 8 at 8,4");
  // Each figure gets the timer that keeps the troop from rallying straight away;
  // rally_or_leave_map tries nothing until it has nearly run out.
  EXPECT_EQ(figures[10]->actionTimer, kRallyBlockTicks);
  EXPECT_EQ(figures[11]->actionTimer, kRallyBlockTicks);
  EXPECT_EQ(figureMotions[11]->isLeader, 0);
  EXPECT_EQ(figureMotions[11]->speed, 128);
  const FigureMotion& lead = *figureMotions[10];
  EXPECT_EQ(lead.isLeader, 1);
  EXPECT_EQ(lead.targetCol, 19) << "east, to the outermost ring";
  EXPECT_EQ(lead.targetRow, 4);
  EXPECT_EQ(lead.pathStatus, kPathRequested);
  PathRequest request{};
  ASSERT_TRUE(pathRequests.Pop(&request));
  EXPECT_EQ(request.troop, 3);
  EXPECT_EQ(request.toCol, 19);

  // 2 + 6 = 8 meets the morale of 8, so the troop stays.
  dice({6});
  a->morale = 8;
  EXPECT_FALSE(flee_if_morale_fails(3, 5, 0)) << "holds";
  EXPECT_FALSE(flee_if_morale_fails(3, 99, 0)) << "no enemy";
}

// From column 8 fifty steps end at 58 on the wide map, while a map of 20 columns stops the walk at
// 19. A troop already on the last column keeps its own cell as target.
TEST_F(Morale, TheEscapeWalkEndsAfterFiftyStepsOrOnTheOuterRing) {
  struct Case {
    int width, col, target;
  };
  for (const Case& c : {Case{80, 8, 58}, Case{20, 8, 19}, Case{20, 19, 19}}) {
    make_map(c.width, 10);
    Troop* enemyHere = troop_in_row(5, 20, 1, 2, 4);
    Troop* a = troop_in_row(3, 10, 1, c.col, 4);
    a->morale = 9;
    (void)enemyHere;
    dice({1});
    ASSERT_TRUE(flee_if_morale_fails(3, 5, 0));
    EXPECT_EQ(figureMotions[10]->targetCol, c.target) << c.width << " from " << c.col;
    // The queue outlives make_map, so the request of this case is dropped before the next one.
    pathRequests.Clear();
  }
}

TEST_F(Morale, AFleeingTroopRalliesOrLeavesTheMapNearTheEdge) {
  Troop* a = regiment(2);
  a->morale = 3;
  a->state = B_FLUCHT_2;
  a->targetTroop = 5;
  FigureMotion& lead = *figureMotions[10];
  struct Case {
    int pathStep, timer;
    bool forced;
    int answer;
  };
  // The die would let it rally; whether it tries depends on the step and the timer.
  for (const Case& c :
       {Case{3, 0, false, 0}, Case{3, 0, true, 1}, Case{24, 1, false, 1}, Case{0, 0, false, 1}, Case{8, 2, true, 0}}) {
    a->state = B_FLUCHT_2;
    lead.pathStep = static_cast<uint8_t>(c.pathStep);
    figures[10]->actionTimer = static_cast<uint8_t>(c.timer);
    // The mark on figure 11 and the target column 0 are planted so that a refused try can be seen
    // to leave them alone.
    figureMotions[11]->isLeader = 1;
    dice({6});
    lead.targetCol = int16_t{0};
    EXPECT_EQ(rally_or_leave_map(3, c.forced, 0), c.answer) << c.pathStep << " timer " << c.timer;
    EXPECT_EQ(a->state, c.answer == 1 ? B_NIX : B_FLUCHT_2);
    EXPECT_EQ(lead.targetCol, c.answer == 1 ? 8 : 0) << "a rallied troop stops where it stands";
    EXPECT_EQ(figureMotions[11]->isLeader, c.answer == 1 ? 0 : 1);
    fakes.rolls.clear();
  }

  // Near the edge a troop that does not rally is gone, every figure booked as a loss to its enemy.
  Troop* b = troop_in_row(6, 30, 3, 1, 7);
  b->morale = 30;
  b->targetTroop = 5;
  dice({1});
  // The answer -1 says that the troop is gone, against 1 for rallied and 0 for still fleeing.
  // Three figures and a 1 are far below morale 30.
  EXPECT_EQ(rally_or_leave_map(6, true, 0), -1);
  EXPECT_EQ(b->figureCount, 0);
  EXPECT_EQ(dmg.losses, (std::vector<Loss>{{5, 6, 30}, {5, 6, 31}, {5, 6, 32}}));
  // The figure count seen at each loss is 3, 3 and then 1, so it is no running tally of the
  // figures still standing.
  EXPECT_EQ(dmg.countAtLoss, (std::vector<int>{3, 3, 1}));
  for (int f : {30, 31, 32}) {
    EXPECT_EQ(figures[f]->hp, 0);
    EXPECT_EQ(figures[f]->figureFlags, 1);
  }
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(cell(c, 7).figureSlots[0], 0);
}

// In a network game a troop leaves the map on its owner's copy, which tells the peers; the copy of
// another machine's troop at the edge flees on until that message comes.
TEST_F(Morale, AnEscapeIsTheOwnersDecisionAndIsSent) {
  fakes.multiplayer = 1;
  // The foreign controller comes first because fakes.sent is not emptied in between: an escape
  // sent by the owner's copy would still be there in the second round.
  for (const int controller : {5, 1}) {
    Troop* b = troop_in_row(6, 30, 2, 1, 7);
    b->controller = static_cast<uint8_t>(controller);
    b->morale = 30;
    b->state = B_FLUCHT_2;
    b->targetTroop = 5;
    dice({1});
    const bool owner = controller == 1;
    EXPECT_EQ(rally_or_leave_map(6, true, 0), owner ? -1 : 0) << controller;
    EXPECT_EQ(b->figureCount, owner ? 0 : 2);
    const SentMessage* escape = nullptr;
    for (const SentMessage& m : fakes.sent)
      if (m.type == kMsgFluchtVomFeld) escape = &m;
    ASSERT_EQ(escape != nullptr, owner);
    if (!owner) continue;
    ASSERT_EQ(escape->bytes.size(), static_cast<size_t>(kFluchtVomFeldBytes));
    // The message opens with the fleeing troop and, four bytes on, the enemy it fled from, both as
    // little-endian 32-bit numbers.
    EXPECT_EQ(load_le<int32_t>(escape->bytes.data()), 6);
    EXPECT_EQ(load_le<int32_t>(escape->bytes.data() + 4), 5);
  }
}

// In a network game the die of another machine's troop is its owner's: this copy neither breaks it
// nor rallies it (the owner sends the new state and the leader's path), and throws no die for it.
TEST_F(Morale, AnotherMachinesTroopBreaksAndRalliesOnlyOnItsOwnersCopy) {
  fakes.multiplayer = 1;
  Troop* a = regiment(2);
  a->morale = 9;
  a->state = B_BEWEGEN;
  a->controller = 5;
  figureMotions[10]->speed = int16_t{40};
  // This die would break the troop, 2 + 1 against 9, so standing firm shows that it was not
  // thrown. It stays queued for the steps below.
  dice({1});
  EXPECT_FALSE(flee_if_morale_fails(3, 5, 0));
  EXPECT_EQ(a->state, B_BEWEGEN);
  EXPECT_EQ(figureMotions[10]->speed, 40) << "its motion is left to the owner's messages";
  EXPECT_FALSE(pathRequests.IsPending(3));

  a->state = B_FLUCHT_2;
  // Morale 1, a timer of 0 and a forced try would make an own troop rally for certain; only the
  // foreign controller prevents it.
  a->morale = 1;
  figures[10]->actionTimer = 0;
  figureMotions[10]->pathStep = 0;
  figureMotions[10]->targetCol = int16_t{0};
  EXPECT_EQ(rally_or_leave_map(3, true, 0), 0);
  EXPECT_EQ(a->state, B_FLUCHT_2);
  EXPECT_EQ(figureMotions[10]->targetCol, 0);
  EXPECT_EQ(fakes.rolls.size(), 1u) << "no die thrown";

  a->controller = 1;  // its own copy decides, with the die left unthrown
  a->state = B_BEWEGEN;
  a->morale = 9;
  EXPECT_TRUE(flee_if_morale_fails(3, 5, 0));
  EXPECT_EQ(a->state, B_FLUCHT_2);
}

}  // namespace
