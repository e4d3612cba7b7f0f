/*
 * Drives troop_upkeep for one troop of two figures and checks what the fixture's fakes recorded.
 * Time comes in twice: the fake clock in seconds decides when fire hurts, while the tick count
 * passed to the call decides how many upkeep steps run. Effects are read from the troop and its
 * figures or from the lists in tick. Dice answers are queued in fakes.rolls before the call that
 * draws them.
 */
#include <gtest/gtest.h>

#include "battle/troops/item_table.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_upkeep.h"
#include "tick_fixture.h"

namespace {

class Upkeep : public TickTest {
 protected:
  void SetUp() override {
    TickTest::SetUp();
    make_map(8, 4);
    // Troop 4 has figure 10 on (1, 1) and figure 11 on (2, 1), each with 40 hit points, so burning
    // one cell hurts one figure.
    t = troop_in_row(4, 10, 2, 1, 1, 40);
    t->fireDamage = 10;
    t->state = B_NIX;
  }
  void burn(int col, int row) { area(col, row).areaBits |= 0x8000; }
  // Upkeep steps at game seconds `from`..`to`, one 20-tick step each.
  void steps_at(std::initializer_list<int> seconds) {
    for (int s : seconds) {
      fakes.seconds = s;
      troop_upkeep(4, kUpkeepStep);
    }
  }
  Troop* t = nullptr;
};

TEST_F(Upkeep, FireDamagesOnlyAfterMoreThanTwoSecondsAndTheFigureRuns) {
  burn(1, 1);
  // The first step in the fire starts the count at 100. At 102 two seconds have passed, which is
  // not yet more than two; at 103 it is three and the full 10 is dealt.
  steps_at({100, 101, 102});
  EXPECT_TRUE(tick.damaged.empty());
  steps_at({103});
  EXPECT_EQ(tick.damaged, (std::vector<std::pair<int, int>>{{10, 10}}));
  EXPECT_EQ(figureMotions[10]->fireTime, 103);
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"flee 4"}));
  steps_at({104});  // burning again counts from the last damage
  EXPECT_EQ(tick.damaged.size(), 1u);
}

TEST_F(Upkeep, AWeatherSensitiveTroopBurnsAtHalfDamageAtOnceAndDiesInFlames) {
  t->weatherSensitive = 1;
  t->state = B_LAUFEN;  // already running: no new flight
  burn(2, 1);
  steps_at({100, 101});
  // Half of the troop's fire damage of 10.
  EXPECT_EQ(tick.damaged, (std::vector<std::pair<int, int>>{{11, 5}}));
  EXPECT_TRUE(tick.calls.empty());
  // The limit is 32 (80 % of 40): 35 is still above it, 30 is not.
  steps_at({102, 103});  // 35 -> 30: at 80 % of 40 or less it dies
  ASSERT_EQ(tick.killed, (std::vector<int>{11}));
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"fire animation 5 at 420,272"}));
  EXPECT_EQ(t->figureCount, 1);
}

TEST_F(Upkeep, FireProtectionAndNetworkClientsTakeNoFireDamage) {
  burn(1, 1);
  // Long overdue at second 200, so nothing but the protection under test can keep the damage away.
  figureMotions[10]->fireTime = 50;
  struct Case {
    const char* what;
    int multiplayer, host, item;
    bool effect;
  } cases[] = {
      {"network client", 1, 0, 0, false},
      {"fire protection effect", 0, 0, 0, true},
      {"item 23", 0, 0, kFireProtectionItem, false},
  };
  for (const Case& c : cases) {
    fakes.multiplayer = c.multiplayer;
    fakes.host = c.host;
    // An item slot holds the id plus one, because 0 means an empty slot.
    t->items[0] = static_cast<uint8_t>(c.item ? c.item + 1 : 0);
    if (c.effect) add_troop_effect(0, 4, 6, 5, 100, 0);
    steps_at({200});
    EXPECT_TRUE(tick.damaged.empty()) << c.what;
    // Taken off after each case, or the effect would shield the item case too and hide a broken
    // item check.
    remove_troop_effect(4, kEffectFireProtection);
  }
  fakes.multiplayer = 1;
  fakes.host = 1;
  t->items[0] = 0;
  // Overdue again, so the one damage depends on the host flag and not on what the loop left
  // behind.
  figureMotions[10]->fireTime = 50;
  steps_at({200});
  EXPECT_EQ(tick.damaged.size(), 1u) << "the host decides";
}

TEST_F(Upkeep, TimersRunDownByTheStepsPassedAndDeadFiguresAreTakenAway) {
  t->itemCooldown[1] = 3;
  figures[10]->reload = 5;
  figures[10]->meleeCooldown = 1;
  figures[10]->actionTimer = 2;
  figures[10]->figureMarks = 0x05;
  figures[11]->actionTimer = 9;
  figures[11]->hp = 0;
  // 45 ticks hold two whole steps of 20 and the remaining 5 take nothing off: a timer of 3 ends at
  // 1, and one of 1 stops at 0 instead of going below.
  troop_upkeep(4, 45);  // two steps
  EXPECT_EQ(t->itemCooldown[1], 1);
  EXPECT_EQ(figures[10]->reload, 3);
  EXPECT_EQ(figures[10]->meleeCooldown, 0);
  EXPECT_EQ(figures[10]->actionTimer, 0);
  // Bit 0x04 is cleared while bit 0x01 has to survive.
  EXPECT_EQ(figures[10]->figureMarks, 0x01);
  EXPECT_EQ(figures[11]->actionTimer, 7);
  EXPECT_EQ(tick.killed, (std::vector<int>{11}));
}

TEST_F(Upkeep, TheMinimapShowsTheSideAndAFadedLeaderLooksAgain) {
  t->side = 3;
  fakes.rgb565 = 1;
  // Shorter than one step, yet both figures still get their minimap dot.
  troop_upkeep(4, 5);
  ASSERT_EQ(tick.minimap.size(), 2u);
  EXPECT_EQ(tick.minimap[1].col, 2);
  EXPECT_EQ(tick.minimap[1].colour, 0xF800 | 0x07E0);
  fakes.rgb565 = 0;
  // The 5-5-5 layout has red at 0x7C00 and green at 0x03E0, where 5-6-5 has 0xF800 and 0x07E0;
  // blue is 0x1F in both.
  EXPECT_EQ(troop_minimap_colour(1), 0x7C00);
  EXPECT_EQ(troop_minimap_colour(8), 0x7C00 | 0x1F);
  EXPECT_EQ(troop_minimap_colour(0), 0x03E0 | 0x1F);
  EXPECT_EQ(troop_minimap_colour(13), 0);

  std::vector<uint8_t> view(static_cast<size_t>(mapCellCount), 70);
  visibilityMaps[0] = view.data();
  t->sightCountdown = 0;
  troop_upkeep(4, 5);
  EXPECT_EQ(t->sightCountdown, 0) << "the leader's cell is still seen";
  // Lowering the leader's cell from 70 to 1 makes the spent countdown start again, at the base
  // plus the roll.
  view[static_cast<size_t>(index(1, 1))] = 1;
  fakes.rolls = {7};
  troop_upkeep(4, 5);
  EXPECT_EQ(t->sightCountdown, kSightCountdownBase + 7);
  // The global table points into the local vector, so the pointer must go before view is
  // destroyed.
  visibilityMaps[0] = nullptr;
}

TEST_F(Upkeep, Kind157HealsOnlyInPassesBelowTwentyTicks) {
  t->unitKind = kRegeneratingKind;
  figures[10]->hp = 30;
  figures[11]->hp = 39;
  // Each healing figure draws its gain first and its wait second: roll 2 turns 30 into 33, and
  // roll 5 ends up in the timer of 25. Roll 0 is still enough to bring 39 to 40.
  fakes.rolls = {2, 5, 0, 0};
  troop_upkeep(4, 20);
  EXPECT_EQ(figures[10]->hp, 30);
  troop_upkeep(4, 19);
  EXPECT_EQ(figures[10]->hp, 33);
  EXPECT_EQ(figures[10]->actionTimer, 25);
  EXPECT_EQ(figures[11]->hp, 40);  // not above full
  troop_upkeep(4, 19);
  EXPECT_EQ(figures[10]->hp, 33) << "waits for its action timer";
}

TEST_F(Upkeep, InANetworkGameOnlyTheOwnersCopyHealsAndSendsEachGain) {
  t->unitKind = kRegeneratingKind;
  fakes.multiplayer = 1;
  struct Case {
    const char* what;
    int controller;
    std::vector<std::pair<int, int>> sent;  // figure, loss
    int hp10, hp11;
  } cases[] = {
      {"own troop", 1, {{10, -3}, {11, -1}}, 33, 40},
      {"another machine's troop", 5, {}, 30, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tick.damaged.clear();
    t->controller = static_cast<uint8_t>(c.controller);
    // Hit points and timers go back for each case; otherwise the timer left by the first case
    // would block healing in the second and hide a missing owner check.
    figures[10]->hp = 30;
    figures[11]->hp = 39;
    figures[10]->actionTimer = 0;
    figures[11]->actionTimer = 0;
    fakes.rolls = {2, 5, 0, 0};
    troop_upkeep(4, 19);
    // A gain is sent as a negative loss, so healing 3 is recorded as -3.
    EXPECT_EQ(tick.damaged, c.sent);
    EXPECT_EQ(figures[10]->hp, c.hp10);
    EXPECT_EQ(figures[11]->hp, c.hp11);
  }
}

}  // namespace
