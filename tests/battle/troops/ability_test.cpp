/*
 * Runs the ability code of one caster against one target and checks what it costs, what it
 * produces and what goes over the network. A casting takes two calls of `use_ability`: the first
 * starts it and settles whether it fails, the second stands for the casting effect calling back,
 * which pays and applies. The hooks turn created effects into text lines in the shared `effects`
 * list, which the tests compare. A caster index passed as its complement, `~kCaster`, marks a
 * casting that came from another machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/troops/ability_messages.h"
#include "battle/troops/ability_table.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/cast_spell.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/troop_effects.h"
#include "damage_fixture.h"

namespace {

std::vector<std::string> effects;  // "effect 42: 3 5 5 300"
// Answers every level query through `level_of`; a test that needs level 2 sets it before casting.
int magicLevel = 1;

// Flattens a call into one line, so a test can compare kind and arguments at once. The result 7 is
// a fixed value that no test here looks at.
int record_effect(int kind, const int* args, int count) {
  std::string s = "effect " + std::to_string(kind) + ":";
  for (int i = 0; i < count; ++i) s += " " + std::to_string(args[i]);
  effects.push_back(s);
  return 7;
}
void record_summon(int troop, int cell, int count) {
  effects.push_back("summon " + std::to_string(troop) + " " + std::to_string(cell) + " " + std::to_string(count));
}
// Ignores its argument, so each troop has the same level.
int level_of(int) { return magicLevel; }
int yes() { return 1; }

constexpr int kCaster = 3, kTarget = 5;
constexpr int kSucceeds = 99;  // a fail die of 100: no ability fails

// A single-figure caster (troop 3, figure 10 at (4, 4)) and a target troop (5, figure 20 at
// (8, 4)) with ability points to spend.
class Ability : public DamageTest {
 protected:
  // `effects` and `magicLevel` are globals that outlive a test, so they are reset here. The map is
  // made before the troops, because the troops are placed on its cells.
  void SetUp() override {
    DamageTest::SetUp();
    make_map(30, 24);
    effects.clear();
    magicLevel = 1;
    troopsHooks.createEffect = record_effect;
    troopsHooks.summonSpiritTroop = record_summon;
    troopsHooks.heroMagicLevel = level_of;
    caster = troop_in_row(kCaster, 10, 1, 4, 4);
    target = troop_in_row(kTarget, 20, 1, 8, 4);
    caster->abilityPoints = 50;
    caster->castTime = 10;
    aim(kTarget, 8, 4);
  }
  // Only fills the caster's fields; nothing is cast until `use_ability` reads them. A troop of -1
  // aims at a bare cell.
  void aim(int troop, int col, int row) {
    caster->spellTarget = static_cast<int16_t>(troop);
    caster->attackCol = static_cast<int16_t>(col);
    caster->attackRow = static_cast<int16_t>(row);
  }
  // Starts the casting with this fail die and lets the casting effect call back.
  void cast(int kind, int ability, int failDie = kSucceeds) {
    // The upper four bits of `attackFlags` hold the ability plus one: ability 2 gives 0x30.
    caster->unitKind = static_cast<uint8_t>(kind);
    caster->attackFlags = static_cast<uint8_t>((ability + 1) << 4);
    fakes.rolls = {failDie};
    // The first call throws the fail die and marks the figure as casting; because of that mark the
    // second, identical call counts as the call back.
    use_ability(ability, kCaster);
    use_ability(ability, kCaster);
  }
  // Compares whole lines, so "effect 33: 3 8 4 5" does not match the same effect with strength 3.
  bool made(const std::string& e) const { return std::find(effects.begin(), effects.end(), e) != effects.end(); }
  Troop* caster = nullptr;
  Troop* target = nullptr;
};

// Makes the two calls by hand instead of through `cast`, to look at the points and marks between
// them. The start leaves all 50 points; the call back takes 5 and clears the casting marks.
TEST_F(Ability, TheStartPaysNothingAndTheCallBackPaysAndApplies) {
  caster->unitKind = 33;
  magicLevel = 2;
  fakes.rolls = {kSucceeds};
  EXPECT_EQ(use_ability(3, kCaster), 1);
  EXPECT_EQ(caster->abilityPoints, 50);
  EXPECT_EQ(figures[10]->figureMarks & kCastingStarted, kCastingStarted);
  EXPECT_EQ(effects, std::vector<std::string>{"effect 42: 3 4 4 300"}) << "the casting effect at the caster";

  EXPECT_EQ(use_ability(3, kCaster), 1);
  EXPECT_EQ(caster->abilityPoints, 45);
  EXPECT_EQ(figures[10]->figureMarks & 3, 0);
  EXPECT_TRUE(made("effect 33: 3 8 4 5")) << "strength 5 at level 2";
  EXPECT_GE(figures[10]->actionTimer, 5) << "the recovery: half of castTime to all of it";
  EXPECT_LE(figures[10]->actionTimer, 10);
}

TEST_F(Ability, KindThirtyThreesShieldPaysItsTableCostInItsSecondPhase) {
  magicLevel = 2;
  cast(33, 2);
  EXPECT_EQ(caster->abilityPoints, 45) << "the cost table's 5, not 20";
  // The value follows the magic level: 1500 here at level 2, 1000 in the item 27 test at level 1.
  EXPECT_EQ(troop_effect_value(kTarget, 19), 1500);
  const SpellEffect& e = troopEffects[find_troop_effect(kTarget, 19)];
  EXPECT_EQ(e.effectDuration, 300);
  EXPECT_TRUE(std::find(tick.calls.begin(), tick.calls.end(), "sound 54013 kind 7 at 4,4") != tick.calls.end());
}

struct BlockCase {
  int col;
  bool blocks;
};

TEST_F(Ability, ATroopWithItemTwentyFiveWithinEightCellsBlocksAtNoCost) {
  // The caster stands in column 4, so column 12 is 8 cells away and still blocks, while column 13
  // is 9 away and does not.
  for (const BlockCase c : {BlockCase{12, true}, BlockCase{13, false}}) {
    SCOPED_TRACE(c.col);
    // Both cases share one test, so the fixture is rebuilt by hand; otherwise the second would
    // inherit the first one's points, marks and warden.
    TearDown();
    SetUp();
    Troop* warden = troop_in_row(7, 30, 1, c.col, 4);
    // An item slot holds the item number plus one, so item 25 is stored as 26.
    warden->items[2] = 25 + 1;
    cast(33, 3);
    EXPECT_EQ(caster->abilityPoints, c.blocks ? 50 : 45);
    EXPECT_EQ(made("effect 33: 3 8 4 3"), !c.blocks);
    // The marks are cleared in the blocked case too; a mark left behind would make the next start
    // look like a call back.
    EXPECT_EQ(figures[10]->figureMarks & 3, 0);
  }
}

TEST_F(Ability, ItemTwentySevenTurnsTheSpellBackOnceAndIsUsedUp) {
  target->items[0] = 27 + 1;
  cast(33, 2);
  // The shield lands on the caster instead of the target.
  EXPECT_EQ(troop_effect_value(kCaster, 19), 1000);
  EXPECT_EQ(find_troop_effect(kTarget, 19), -1);
  EXPECT_EQ(target->itemCooldown[0], 200);

  // Aims afresh, so the second casting depends only on the item and not on what the first left in
  // the caster's fields. With the item spent, the target now gets the shield.
  aim(kTarget, 8, 4);
  cast(33, 2);
  EXPECT_EQ(troop_effect_value(kTarget, 19), 1000);
}

TEST_F(Ability, ItemTwentyEightMakesTheSpellFizzleUnpaid) {
  target->items[4] = 28 + 1;
  cast(33, 2);
  EXPECT_EQ(caster->abilityPoints, 50);
  EXPECT_EQ(find_troop_effect(kTarget, 19), -1);
}

// One caster kind with the points left from 50 and the animation expected when its casting fails.
struct FailCase {
  int kind;
  int pointsAfter;
  const char* animation;
};

TEST_F(Ability, AFailedCastingShowsTheFailureAndOnlyKinds211To213StillPay) {
  const FailCase cases[] = {
      {212, 45, "fire animation -251 at 483,374"},
      {33, 50, "fire animation -227 at 483,374"},
      {46, 50, "fire animation -239 at 483,374"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TearDown();
    SetUp();
    // The scripted rolls count from 0, so a roll of 0 is a die of 1.
    cast(c.kind, 4, 0);  // a fail die of 1 fails every ability
    EXPECT_EQ(caster->castFails & 1, 1);
    EXPECT_EQ(caster->abilityPoints, c.pointsAfter);
    EXPECT_TRUE(std::find(tick.calls.begin(), tick.calls.end(), c.animation) != tick.calls.end());
    EXPECT_EQ(effects.size(), 1u) << "only the casting effect";
  }
}

TEST_F(Ability, ACostAboveThePointsLeavesNoneInsteadOfWrapping) {
  // Three points are fewer than the cost, and the casting still goes ahead. Plain subtraction in
  // an unsigned field would leave a huge number, so the payment has to stop at 0.
  caster->abilityPoints = 3;
  cast(33, 1);
  EXPECT_EQ(caster->abilityPoints, 0);
}

TEST_F(Ability, ATroopWithoutPointsOrAbilitiesDoesNothing) {
  caster->abilityPoints = 0;
  cast(33, 1);
  // Not even the casting effect appears, so the refusal comes at the start and not in the call
  // back.
  EXPECT_TRUE(effects.empty());
  caster->abilityPoints = 50;
  cast(99, 1);
  EXPECT_TRUE(effects.empty());
  EXPECT_EQ(caster->abilityPoints, 50);
}

TEST_F(Ability, CastSpellCarriesTheCastingInSixteenExactBytes) {
  fakes.multiplayer = 1;
  caster->controller = 1;
  caster->unitKind = 212;
  caster->attackFlags = 0x31;
  // These values show sign and byte order in the message: -2 becomes fe ff and 0x1234 becomes 34
  // 12, low byte first.
  aim(kTarget, -2, 0x1234);
  fakes.rolls = {0};
  use_ability(2, kCaster);
  ASSERT_EQ(fakes.sent.size(), 1u);
  EXPECT_EQ(fakes.sent[0].type, kMsgCastSpell);
  EXPECT_EQ(fakes.sent[0].mode, 2);
  // In order: caster 3, target 5, column, row, the caster's `attackFlags` unchanged, and the fail
  // flag, which is 1 because the roll of 0 fails.
  const std::vector<uint8_t> expected = {3, 0, 0, 0, 5, 0, 0xfe, 0xff, 0x34, 0x12, 0x31, 0, 1, 0, 0, 0};
  EXPECT_EQ(fakes.sent[0].bytes, expected);

  caster->controller = 5;  // another machine's troop: its owner sends
  // Without clearing the mark the next call would be a call back and not a new start, and would
  // prove nothing about sending.
  figures[10]->figureMarks = 0;
  use_ability(2, kCaster);
  EXPECT_EQ(fakes.sent.size(), 1u);
}

TEST_F(Ability, APeersCastingUsesTheSendersFailFlagAndThrowsNoDice) {
  caster->unitKind = 33;
  // The flags byte 0x40 means ability 3, since 4 - 1 = 3. Byte 12 is the sender's fail flag, here
  // set.
  uint8_t payload[kCastSpellBytes] = {3, 0, 0, 0, 5, 0, 8, 0, 4, 0, 0x40, 0, 1, 0, 0, 0};
  fakes.rolls = {kSucceeds};
  ASSERT_TRUE(receive_ability_message(kMsgCastSpell, payload, kCastSpellBytes));
  EXPECT_EQ(fakes.rolls.size(), 1u) << "no die thrown";
  EXPECT_EQ(caster->castFails & 1, 1);
  use_ability(3, ~kCaster);  // the casting effect calls back on this machine
  EXPECT_FALSE(made("effect 33: 3 8 4 3"));

  // The same casting with the fail flag cleared; the losing roll now waiting must not be used.
  payload[12] = 0;
  fakes.rolls = {0};  // would fail if thrown
  receive_ability_message(kMsgCastSpell, payload, kCastSpellBytes);
  use_ability(3, ~kCaster);
  EXPECT_TRUE(made("effect 33: 3 8 4 3"));
  EXPECT_TRUE(fakes.sent.empty());
}

// Kind 211's fourth ability heals the casters: their copy heals and sends the gain, the other
// copy heals nobody on its own (a heal applied on each copy would land before or after a peer's
// blow, and the copies would end apart).
TEST_F(Ability, TheCastersCopyHealsItsCastersAndTellsTheOtherCopies) {
  fakes.multiplayer = 1;
  caster->hitPoints = 100;
  caster->controller = 1;
  figures[10]->hp = 40;
  cast(211, 4);
  EXPECT_EQ(figures[10]->hp, 65);
  // The message carries hit points to subtract, so a heal of 25 travels as -25, after troop 3 and
  // figure 10.
  const std::vector<uint8_t> gain = {3, 0, 0, 0, 10, 0, 0, 0, 0xe7, 0xff, 0xff, 0xff};  // -25
  EXPECT_TRUE(std::any_of(fakes.sent.begin(), fakes.sent.end(),
                          [&](const auto& m) { return m.type == MSG_SUB_HP && m.bytes == gain; }));

  fakes.sent.clear();
  caster->controller = 5;  // the other copy: the caster is another machine's
  figures[10]->hp = 40;
  // Clears the marks so that the two calls below are again a start and a call back.
  figures[10]->figureMarks = 0;
  fakes.rolls = {kSucceeds};
  use_ability(4, ~kCaster);
  use_ability(4, ~kCaster);
  EXPECT_EQ(figures[10]->hp, 40);
  EXPECT_TRUE(fakes.sent.empty());
}

// The caster's owner decides whether it has the points: a peer's casting goes ahead on this copy
// even where its count of the caster's points ran short (item 40 throws a die on every copy).
TEST_F(Ability, APeersCastingIsNotRefusedForThePointsThisCopyCounts) {
  caster->unitKind = 33;
  caster->abilityPoints = 0;
  uint8_t payload[kCastSpellBytes] = {3, 0, 0, 0, 5, 0, 8, 0, 4, 0, 0x40, 0, 0, 0, 0, 0};
  receive_ability_message(kMsgCastSpell, payload, kCastSpellBytes);
  use_ability(3, ~kCaster);
  EXPECT_TRUE(made("effect 33: 3 8 4 3"));
  EXPECT_EQ(caster->abilityPoints, 0);

  figures[10]->figureMarks = 0;
  // The same call without the complement is this machine's own casting and is refused at 0 points.
  EXPECT_EQ(use_ability(3, kCaster), 0) << "its own casting needs the points";
}

TEST_F(Ability, APeersCastingOfAnAbilityOutOfRangeChangesNothing) {
  caster->unitKind = 33;
  // The upper four bits minus one give abilities -1, 6 and 14.
  for (uint8_t code : {uint8_t{0x00}, uint8_t{0x70}, uint8_t{0xf0}}) {
    SCOPED_TRACE(code);
    // Target 9 and cell (1, 1) differ from the caster's present aim, so a field written before the
    // range check would show up in the comparison.
    uint8_t payload[kCastSpellBytes] = {3, 0, 0, 0, 9, 0, 1, 0, 1, 0, code, 0, 1, 0, 0, 0};
    Troop before;
    // Copying the raw bytes takes any padding along, so `memcmp` can compare the whole structure.
    std::memcpy(&before, caster, sizeof(Troop));
    EXPECT_TRUE(receive_ability_message(kMsgCastSpell, payload, kCastSpellBytes));
    EXPECT_EQ(std::memcmp(&before, caster, sizeof(Troop)), 0);
    EXPECT_EQ(figures[10]->figureMarks, 0);
  }
  uint8_t shortPayload[8] = {3, 0, 0, 0, 9, 0, 1, 0};
  // Half a message still counts as handled, but the caster keeps its old target.
  EXPECT_TRUE(receive_ability_message(kMsgCastSpell, shortPayload, 8));
  EXPECT_EQ(caster->spellTarget, kTarget);
  EXPECT_TRUE(effects.empty());
}

TEST_F(Ability, TheAttackAbilityPutsTheCasterIntoCasting) {
  cast(212, 0);
  EXPECT_EQ(caster->state, B_MAGIE);
  EXPECT_EQ(caster->targetTroop, kTarget);
  EXPECT_EQ(figures[10]->actionTimer, 2);
}

TEST_F(Ability, FireRainFallsFiveTimesTheLevelAroundTheTargetCell) {
  magicLevel = 2;
  cast(47, 1);
  // `rfind` with position 0 tests for a prefix, so the place of each fire does not matter. Level 2
  // gives 5 * 2 = 10.
  EXPECT_EQ(std::count_if(tick.calls.begin(), tick.calls.end(),
                          [](const std::string& s) { return s.rfind("fire animation -239", 0) == 0; }),
            10);
}

TEST_F(Ability, TheRefereeHearsOfEveryAbilityInATutorial) {
  troopsHooks.tutorialGoals = yes;
  cast(46, 3);
  EXPECT_TRUE(called("referee 8 3 68")) << "ability 3 + 1 with kind 46's code 0x40";
}

TEST_F(Ability, ThePlaceChangeWaitsForAPlaceThenMovesTheTroop) {
  int pending = 0x1b;
  // The hooks take no captures, so the lambdas reach the local `pending` through this static
  // pointer.
  static int* order = nullptr;
  order = &pending;
  troopsHooks.pendingOrder = [] { return *order; };
  troopsHooks.setPendingOrder = [](int o) { *order = o; };
  caster->items[1] = 35 + 1;
  aim(-1, 10, 10);
  // The first call finds 0x1b pending: it changes the order to 0x19 and moves nobody. The second
  // call, made with 0x19 pending, does the move.
  EXPECT_EQ(use_ability(7, kCaster), 0);
  EXPECT_EQ(pending, 0x19);
  EXPECT_EQ(figures[10]->col, 4);

  fakes.rolls = {0};  // a die of 1: the troop arrives alive
  EXPECT_EQ(use_ability(7, kCaster), 1);
  EXPECT_EQ(figures[10]->col, 10);
  EXPECT_EQ(cell(10, 10).figureSlots[0], 10);
  // The old cell must be emptied as well, or the figure would stand on the map twice.
  EXPECT_EQ(cell(4, 4).figureSlots[0], 0);
  EXPECT_EQ(caster->figureCount, 1);
  EXPECT_EQ(caster->itemCooldown[1], 250);

  // Two figures, so that a count of 0 shows the whole troop dying and not just one figure.
  caster = troop_in_row(kCaster, 10, 2, 10, 10);
  aim(-1, 12, 12);
  fakes.rolls = {9};  // a die of 10: two uses in ten kill the whole troop
  EXPECT_EQ(use_ability(7, kCaster), 1);
  EXPECT_EQ(caster->figureCount, 0);
}

TEST_F(Ability, ItemUsesNeedTheirItemAndSpendIt) {
  // Without the items the uses return 0.
  EXPECT_EQ(use_ability(6, kCaster), 0);
  EXPECT_EQ(use_ability(11, kCaster), 0);
  EXPECT_EQ(use_ability(8, kCaster), 0);
  caster->items[0] = 7 + 1;
  caster->items[3] = 9 + 1;
  EXPECT_EQ(use_ability(6, kCaster), 1);
  EXPECT_EQ(use_ability(11, kCaster), 1);
  // The list keeps the order of the calls: use 6 makes effect 15 and use 11 makes effect 53.
  EXPECT_EQ(effects, (std::vector<std::string>{"effect 15: 3 8 4 5", "effect 53: 3 5 0 0"}));
  EXPECT_EQ(caster->itemCooldown[0], 250);
  EXPECT_EQ(caster->itemCooldown[3], 130);
  EXPECT_EQ(use_ability(6, kCaster), 0) << "used up";
}

}  // namespace
