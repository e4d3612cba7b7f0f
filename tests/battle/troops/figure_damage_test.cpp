/*
 * Checks the whole path of damage to figures: shields, hit points, potions, death, corpses, loot,
 * morale, ammunition and the messages that keep network copies alike. Tests call the damage and
 * kill functions directly, or feed a peer's message to receive_damage_message, which leads to the
 * same effects. Results are read from the global troop, figure and map tables and from the logs of
 * the fakes. Dice come from fakes.rolls in the order the code draws them, so a changed order of
 * draws changes the outcome of a test.
 */
#include <gtest/gtest.h>

#include "base/globals.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/damage_receive.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_effects.h"
#include "damage_fixture.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kShieldA = 19, kShieldB = 148, kShieldC = 84;

// Builds a message body of little-endian 32-bit values, whatever the machine's own byte order;
// three values make the 12 bytes passed as a length further down.
std::vector<uint8_t> words(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) {
    uint8_t b[4];
    store_le<int32_t>(b, v);
    out.insert(out.end(), b, b + 4);
  }
  return out;
}

class FigureDamage : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    make_map(12, 8);
    t = troop_in_row(3, 10, 3, 2, 2);  // figures 10, 11, 12 on (2..4, 2)
    // Controller 1 stands for this machine in the network tests; a test that needs a troop of
    // another machine sets 5.
    t->controller = 1;
    t->owner = 1;
    enemy = troop_in_row(5, 20, 1, 6, 2);
    enemy->controller = 1;
  }
  // An effect id holds two numbers, the upper one above the low four bits: 148 is 9 * 16 + 4, so
  // it is added as 9 and 4.
  void shield(int troop, int id, int value) { add_troop_effect(troop, troop, id >> 4, id & 15, 60, value); }
  Troop* t = nullptr;
  Troop* enemy = nullptr;
};

TEST_F(FigureDamage, ShieldsAbsorbInTheirOrderBeforeTheFigure) {
  struct Case {
    std::vector<std::pair<int, int>> shields;  // id, value
    int damage;
    int hp;
    std::vector<std::pair<int, int>> left;  // id, value left (0: removed)
  };
  // In the fourth case kShieldA takes 5 of the 7 points and kShieldB 2 of its 4, so the figure
  // keeps 10. That case and the last add the shields against the absorbing order, which shows that
  // the kind decides and not the order of adding.
  const Case cases[] = {
      {{{kShieldA, 5}}, 3, 10, {{kShieldA, 2}}},
      {{{kShieldA, 5}}, 7, 8, {{kShieldA, 0}}},
      {{{kShieldA, 5}}, 5, 10, {{kShieldA, 0}}},
      {{{kShieldB, 4}, {kShieldA, 5}}, 7, 10, {{kShieldA, 0}, {kShieldB, 2}}},
      {{{kShieldC, 3}, {kShieldA, 2}}, 6, 9, {{kShieldA, 0}, {kShieldC, 0}}},
      {{{kShieldC, 9}, {kShieldB, 1}}, 4, 10, {{kShieldB, 0}, {kShieldC, 6}}},
  };
  for (const Case& c : cases) {
    // Both the effects and the troop's references to them are cleared, or shields of one case
    // would absorb damage in the next.
    reset_troop_effects();
    t->effectRefs[0] = t->effectRefs[1] = t->effectRefs[2] = 0u;
    figures[11]->hp = int16_t{10};
    for (auto [id, value] : c.shields) shield(3, id, value);
    EXPECT_EQ(damage_figure(-1, 11, c.damage), c.hp) << c.damage;
    EXPECT_EQ(figures[11]->hp, c.hp);
    for (auto [id, value] : c.left) EXPECT_EQ(troop_effect_value(3, id), value) << "shield " << id;
  }
}

TEST_F(FigureDamage, AHugeBlowKillsAndNeverWrapsIntoHealing) {
  // Hit points are 16 bits wide: 10 - 40000 = -39990 would wrap to 25546, a healthy figure, so the
  // result stops at the lowest value.
  EXPECT_EQ(damage_figure(-1, 10, 40000), -32768);
  figures[11]->hp = int16_t{-32000};
  EXPECT_EQ(damage_figure(-1, 11, 2000000000), -32768);
}

TEST_F(FigureDamage, NetworkRulesDecideWhoAppliesAndSendsABlow) {
  struct Case {
    int multiplayer, host, actor, actorController;
    bool applied, sent;
  };
  // Actor -1 is nobody: the host applies and sends such a blow, and a joining machine waits for
  // it. A blow by a troop of another machine is left to that machine. Actor -2 marks a blow that
  // came from a peer, which is applied but not sent on.
  const Case cases[] = {
      {0, 0, -1, 1, true, false}, {1, 0, -1, 1, false, false}, {1, 1, -1, 1, true, true},
      {1, 1, 5, 5, false, false}, {1, 0, -2, 1, true, false},  {1, 0, 5, 1, true, true},
  };
  for (const Case& c : cases) {
    fakes.sent.clear();
    fakes.multiplayer = c.multiplayer;
    fakes.host = c.host;
    enemy->controller = static_cast<uint8_t>(c.actorController);
    figures[10]->hp = int16_t{10};
    EXPECT_EQ(damage_figure(c.actor, 10, 4), c.applied ? 6 : 10) << c.actor << " host " << c.host;
    ASSERT_EQ(fakes.sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(fakes.sent[0].type, MSG_SUB_HP);
      EXPECT_EQ(fakes.sent[0].bytes, words({c.actor, 10, 4}));
    }
  }
}

// A bolt's kill is booked to nobody, yet the copy that dealt the blow decides it: a joining machine
// whose own troop struck kills at once and tells the others, as for any kill (the host's word
// never comes, since the host only heard the blow).
TEST_F(FigureDamage, AKillBookedToNobodyIsDecidedAndSentByTheCopyThatDealtTheBlow) {
  struct Case {
    int multiplayer, host, actorController, figure;
    bool killed;
  };
  const Case cases[] = {
      {1, 1, 5, 10, false},  // another machine's troop struck: its kill comes from there
      {0, 0, 1, 10, true},   // single play
      {1, 0, 1, 11, true},   // a joiner's own troop struck
      {1, 1, 1, 12, true},   // the host's own troop struck
  };
  // The first case spares figure 10, so the second can use it again; the count then falls 3, 2, 1,
  // 0.
  int living = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "network " << c.multiplayer << " host " << c.host);
    fakes.sent.clear();
    dmg.losses.clear();
    fakes.multiplayer = c.multiplayer;
    fakes.host = c.host;
    enemy->controller = static_cast<uint8_t>(c.actorController);
    figures[c.figure]->hp = int16_t{0};
    fakes.rolls = {2, 0};  // the fall, then lying down
    // The fall is given as -1, so it is rolled: the first roll, 2, returns as the last value of
    // the message.
    EXPECT_EQ(kill_figure_booked_to_nobody(5, c.figure, -1), c.killed ? 1 : 0);
    living -= c.killed ? 1 : 0;
    EXPECT_EQ(t->figureCount, living);
    if (c.killed) {
      // Troop 5 decides whether the kill happens here, but the loss still names -1 as the killer.
      EXPECT_EQ(dmg.losses, (std::vector<Loss>{{-1, 3, c.figure}}));
    }
    const bool sent = c.killed && c.multiplayer;
    ASSERT_EQ(fakes.sent.size(), sent ? 1u : 0u);
    if (sent) {
      EXPECT_EQ(fakes.sent[0].type, MSG_DEL_BASE);
      EXPECT_EQ(fakes.sent[0].bytes, words({-1, c.figure, 2}));
    }
  }
}

TEST_F(FigureDamage, ALoneHeroDrinksItsHealingPotionAndABlockSharesItsHitPoints) {
  enemy->troopClass = 20;
  enemy->hitPoints = uint16_t{250};
  // A slot stores the item number plus one, so that 0 can mean an empty slot.
  enemy->items[1] = kItemHealing + 1;
  EXPECT_EQ(damage_figure(-1, 20, 8), 2) << "not yet at death's door";
  // The blow takes the figure from 2 to 1, where the potion is drunk before death; the 200 points
  // it adds give 201.
  EXPECT_EQ(damage_figure(-1, 20, 1), 201);
  EXPECT_EQ(enemy->items[1], 0);
  EXPECT_EQ(damage_figure(-1, 20, 201), 0) << "the potion is gone";

  // This flag makes the troop a block: the blow strikes figure 11 alone, yet all three go from 10
  // to 6.
  t->moveFlags = 1;
  EXPECT_EQ(damage_figure(-1, 11, 4), 6);
  for (int f : {10, 11, 12}) EXPECT_EQ(figures[f]->hp, 6);
  EXPECT_EQ(damage_figure(-1, 3999, 4), 0) << "no such figure";
}

TEST_F(FigureDamage, AKilledFigureGoesBehindTheLivingAndLeavesACorpse) {
  fakes.seconds = 77;
  figures[11]->facing = 9;
  EXPECT_EQ(kill_figure(5, 11, 4), 1);
  EXPECT_EQ(t->figureCount, 2);
  EXPECT_EQ(t->figureList[0], 10);
  EXPECT_EQ(t->figureList[1], 12);
  // The list is reordered, not shortened: its first figureCount entries are the living, and code
  // that walks them relies on this.
  EXPECT_EQ(t->figureList[2], 11);
  // The whole motion record is filled with 255, so no path or half-finished step outlives the
  // figure.
  for (int i = 0; i < static_cast<int>(sizeof(FigureMotion)); ++i)
    ASSERT_EQ(reinterpret_cast<const uint8_t*>(figureMotions[11])[i], 255) << "byte " << i;
  EXPECT_EQ(cell(3, 2).figureSlots[0], 0);
  EXPECT_EQ(figures[11]->facing, 4);
  EXPECT_EQ(figures[11]->animKind, 6);
  EXPECT_EQ(dmg.losses, (std::vector<Loss>{{5, 3, 11}}));
  const std::vector<int> objects = chain(3, 2);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(mapObjects[objects[0]].type, kCorpseStill);
  EXPECT_EQ(mapObjects[objects[0]].graphicId, 11);
  // A body lying still records the second of its death; one that is still falling has 0 here.
  EXPECT_EQ(mapObjects[objects[0]].extra, 77);
  EXPECT_EQ(mapObjects[objects[0]].params[0], 200);

  // A repeated kill must end before the books are touched, or the loss would count twice and
  // figureCount would fall below the number of living.
  EXPECT_EQ(kill_figure(5, 11, 4), 0) << "a dead figure dies once";
  EXPECT_EQ(kill_figure(5, 4000, 4), 0);
  EXPECT_EQ(dmg.losses.size(), 1u);
  EXPECT_EQ(t->figureCount, 2);
}

TEST_F(FigureDamage, ALossShakesTheTroopsMorale) {
  t->morale = 9;
  fakes.rolls = {0, 0, 0};  // lying down, the fall, then a die of 1 for the morale test
  kill_figure(5, 10, 0);
  EXPECT_EQ(t->state, B_FLUCHT_2);
  EXPECT_EQ(t->targetTroop, 5);
}

TEST_F(FigureDamage, AFigureWithAFallingAnimationLeavesAFallingPicture) {
  auto* table = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, 8, true));
  // The second byte of the table gives five frames, so the body ends on frame 4, the last one
  // counted from 0.
  table[1] = 5;
  figures[10]->anims[6].set(table);
  dmg.inView = 1;
  kill_figure(-1, 10, 0);
  ASSERT_EQ(chain(2, 2).size(), 1u);
  EXPECT_EQ(mapObjects[chain(2, 2)[0]].type, kCorpseFalling);
  EXPECT_EQ(mapObjects[chain(2, 2)[0]].extra, 0);
  EXPECT_EQ(figures[10]->animFrame, 4);
  figures[11]->classLetter = 240;
  kill_figure(-1, 11, 0);
  EXPECT_TRUE(chain(3, 2).empty()) << "ghosts leave nothing";
}

TEST_F(FigureDamage, ATroopThatIsGoneDropsItsItemsAsLoot) {
  enemy->owner = 2;
  enemy->items[0] = 12 + 1;
  enemy->items[2] = 33 + 1;
  // The high bit marks a spent item; it yields no loot, but its slot is emptied like the others.
  enemy->items[3] = (38 + 1) | 0x80;  // spent: nothing to drop
  enemy->itemCooldown[0] = 9;
  fakes.rolls = {1, 1};  // the first draw lands next to the dead figure
  EXPECT_EQ(kill_figure(3, 20, 0), 1);
  EXPECT_EQ(enemy->figureCount, 0);
  EXPECT_TRUE(called("loot 2 12"));
  EXPECT_TRUE(called("loot 2 33"));
  EXPECT_FALSE(called("loot 2 38"));
  for (uint8_t item : enemy->items) EXPECT_EQ(item, 0);
  int dropped = 0;
  // The cell of the drop is drawn by dice, so the whole map is searched; object index 0 ends a
  // cell's chain.
  for (int c = 0; c < mapCellCount; ++c)
    for (int i = mapCells[c].firstObject; i != 0; i = mapObjects[i].next)
      if (mapObjects[i].type == kObjItem) {
        ++dropped;
        EXPECT_TRUE(mapObjects[i].graphicId == 12 || mapObjects[i].graphicId == 33);
      }
  EXPECT_EQ(dropped, 2);

  // A peer's kill books the loot but leaves the objects to the peer that made them.
  dmg.calls.clear();
  // The troop has three figures, and its items are booked once the last has fallen, so all three
  // must be killed.
  t->items[0] = 12 + 1;
  kill_figure_from_peer(-1, 10, 0);
  kill_figure_from_peer(-1, 11, 0);
  kill_figure_from_peer(-1, 12, 0);
  EXPECT_TRUE(called("loot 1 12"));
  EXPECT_EQ(t->items[0], 0);
}

TEST_F(FigureDamage, KillersAreDecodedFromEveryForm) {
  struct Case {
    int figure;
    bool fromPeer;
    int killer;
    int booked;
  };
  // kill_figure reads a killer below -1 as troop -2 - killer of a peer: -7 gives -2 + 7 = 5.
  // kill_figure_from_peer takes the plain number and must keep -1 apart from that coding.
  const Case cases[] = {
      {10, false, -2, 0},  // a peer's kill by troop 0
      {11, false, -7, 5},  // a peer's kill by troop 5
      {12, true, -1, -1},  // a peer's kill by nobody stays a kill by nobody
  };
  // Network play is on so that a kill wrongly sent again would show up in fakes.sent.
  fakes.multiplayer = 1;
  for (const Case& c : cases) {
    dmg.losses.clear();
    EXPECT_EQ(c.fromPeer ? kill_figure_from_peer(c.killer, c.figure, 0) : kill_figure(c.killer, c.figure, 0), 1);
    EXPECT_EQ(dmg.losses, (std::vector<Loss>{{c.booked, 3, c.figure}})) << c.killer;
  }
  EXPECT_TRUE(fakes.sent.empty()) << "remote kills are not sent again";
}

TEST_F(FigureDamage, KillingFollowsTheTroopsRules) {
  // A leader unit's troop turns on everyone when its leader falls.
  t->unitTypeId = uint16_t{179};
  t->side = 2;
  kill_figure(-1, 10, 0);
  EXPECT_EQ(t->side, 13);
  EXPECT_EQ(t->state, B_NIX);

  // Troops whose losses are not booked.
  enemy->subClass = 255;
  kill_figure(-1, 20, 0);
  // The one loss is that of figure 10 above; figure 20 adds none.
  EXPECT_EQ(dmg.losses.size(), 1u);

  // The last figure of a group member leaves the group, the leader's dissolves it.
  Troop* a = troop_in_row(7, 30, 1, 1, 5);
  Troop* b = troop_in_row(8, 31, 2, 4, 5);
  // Troop 7 leads and links to troop 8, whose low half 0xffff ends the chain.
  a->groupLink = 7 << 16 | 8;
  b->groupLink = 7 << 16 | 0xffff;
  kill_figure(-1, 31, 0);
  EXPECT_FALSE(called("leave 8")) << "it still has a figure";
  kill_figure(-1, 32, 0);
  kill_figure(-1, 30, 0);
  EXPECT_TRUE(called("leave 8"));
  EXPECT_TRUE(called("dissolve 7"));

  // A block dies as a whole; every member leaves its cell.
  Troop* block = troop_in_row(9, 40, 3, 6, 6);
  block->moveFlags = 1;
  // Figure 41 is the middle one, yet 40 and 42 die with it.
  EXPECT_EQ(kill_figure(-1, 41, 1), 1);
  EXPECT_EQ(block->figureCount, 0);
  for (int c = 6; c <= 8; ++c) EXPECT_EQ(cell(c, 6).figureSlots[0], 0);
  EXPECT_EQ(figures[41]->figureFlags, 1) << "blocks always lie down";
}

TEST_F(FigureDamage, TheBloodOptionDecidesWhetherABodyStaysOnTheGround) {
  struct Case {
    uint32_t option;
    int roll;
    int flags;
  };
  // Under option 0 a roll of 1 sets the flag and 2 does not; under options 1, 2 and 3 it is set
  // from 40, 25 and 15 upward. Each limit is tried on both sides.
  const Case cases[] = {{0, 1, 1}, {0, 2, 0}, {1, 40, 1}, {1, 39, 0}, {2, 25, 1}, {2, 24, 0}, {3, 15, 1}, {3, 14, 0}};
  int figure = 60;
  for (const Case& c : cases) {
    // The option fills the two bits of the settings from bit 7 up.
    settingsFlags = c.option << 7;
    troop_in_row(11, figure, 1, 1, 7);
    fakes.rolls = {c.roll};
    kill_figure(-1, figure, 0);
    EXPECT_EQ(figures[figure]->figureFlags, c.flags) << c.option << " " << c.roll;
    ++figure;
  }
}

TEST_F(FigureDamage, AmmunitionNeverFallsBelowTwo) {
  struct Case {
    int start, delta, ammo;
  };
  // The lower bound holds even for a figure that starts with none: 0 - 1 gives 2. At the top 250 +
  // 10 stops at 255, where a byte would wrap to 4.
  for (const Case& c : {Case{2, -1, 2}, Case{0, -1, 2}, Case{10, -1, 9}, Case{250, 10, 255}, Case{5, 3, 8}}) {
    figures[10]->ammo = static_cast<uint8_t>(c.start);
    add_ammo(10, c.delta);
    EXPECT_EQ(figures[10]->ammo, c.ammo) << c.start << " " << c.delta;
  }
  fakes.multiplayer = 1;
  // The last case left 8, so this own gain makes 11 and is sent.
  add_ammo(10, 3);
  ASSERT_EQ(fakes.sent.size(), 1u);
  EXPECT_EQ(fakes.sent[0].type, MSG_ADD_MUNI);
  EXPECT_EQ(fakes.sent[0].bytes, words({10, 3}));
  t->controller = 5;
  add_ammo(10, 3);
  EXPECT_EQ(figures[10]->ammo, 11) << "another machine's figure";
  // The complement of the figure number marks a gain reported by a peer: it is applied to another
  // machine's figure, 11 + 3 = 14, and not sent back.
  add_ammo(~10, 3);
  EXPECT_EQ(figures[10]->ammo, 14);
  EXPECT_EQ(fakes.sent.size(), 1u);
}

TEST_F(FigureDamage, ACellHitKillsTheWeakAndShakesTheSurvivors) {
  // Figure 20 joins figure 10 in the cell struck by its own troop: 3 - 4 kills the one, 10 - 4
  // leaves the other 6, so the attacker's figures are not spared.
  place(20, 5, 2, 2, 1);
  figures[10]->hp = int16_t{3};
  enemy->magic = 3;
  hit_cell_figures(5, 31, 2, 2, 4);
  EXPECT_EQ(t->figureCount, 2);
  EXPECT_EQ(figures[20]->hp, 6);
  EXPECT_EQ(troop_effect_value(5, 130), 2);
  hit_cell_figures(5, 31, -1, 2, 4);  // off the map
  EXPECT_EQ(figures[20]->hp, 6);
}

TEST_F(FigureDamage, KillingACellsFiguresChoosesTheirFall) {
  kill_cell_figures(2, 0, 4, 2, 7);
  EXPECT_EQ(t->figureCount, 3) << "other modes do nothing";
  // The first pair is the point struck and the second the cell whose figures die; figure 12 falls
  // facing from its cell toward that point.
  kill_cell_figures(4, 0, 4, 2, kKillCellAtTarget);
  EXPECT_EQ(figures[12]->facing, hex_direction(4, 2, 4, 0));
  fakes.rolls = {0, 4};  // lying down, then the fall
  kill_cell_figures(0, 0, 3, 2, kKillCellRandom);
  EXPECT_EQ(figures[11]->facing, 4);
  EXPECT_EQ(t->figureCount, 1);
}

TEST_F(FigureDamage, InANetworkGameTheKillerChoosesTheFallAndTheOtherCopiesFollowIt) {
  fakes.multiplayer = 1;
  fakes.host = 1;
  fakes.rolls = {4, 0};  // the fall, then lying down
  // With -1 the killer's copy rolls the fall and puts the result, 4, in the message, so that the
  // bodies lie alike on all machines.
  EXPECT_EQ(kill_figure(5, 10, -1), 1);
  EXPECT_EQ(figures[10]->facing, 4);
  ASSERT_EQ(fakes.sent.size(), 1u);
  EXPECT_EQ(fakes.sent[0].type, MSG_DEL_BASE);
  EXPECT_EQ(fakes.sent[0].bytes, words({5, 10, 4}));
  fakes.rolls = {1, 1};  // a receiving copy's own dice do not turn the body
  receive_damage_message(MSG_DEL_BASE, words({5, 11, 4}).data(), 12);
  EXPECT_EQ(figures[11]->facing, 4);
}

TEST_F(FigureDamage, AGainSentAsANegativeLossPassesTheShieldsAndHeals) {
  shield(3, kShieldA, 5);
  figures[10]->hp = int16_t{6};
  // Taking away -3 gives 6 + 3 = 9; the shield must neither absorb the gain nor lose its 5 points.
  receive_damage_message(MSG_SUB_HP, words({3, 10, -3}).data(), 12);
  EXPECT_EQ(figures[10]->hp, 9);
  EXPECT_EQ(troop_effect_value(3, kShieldA), 5);
}

TEST_F(FigureDamage, APeersLethalBlowLeavesALoneFigureOfAnotherMachineToItsOwnersPotion) {
  fakes.multiplayer = 1;
  enemy->controller = 5;  // another machine's lone hero, its potion in slot 1
  enemy->troopClass = 20;
  enemy->hitPoints = uint16_t{250};
  enemy->items[1] = kItemHealing + 1;
  // The blow of 12 exceeds the 10 hit points, but this copy must not kill: the owner may be
  // drinking, and a dead figure could not be brought back by that message.
  receive_damage_message(MSG_SUB_HP, words({3, 20, 12}).data(), 12);
  EXPECT_EQ(enemy->figureCount, 1) << "the owner's copy drinks and lives";
  std::vector<uint8_t> drink = words({5, 1, 0});
  // The item number is the first byte of the third value, stored here without the plus one of the
  // item slots.
  drink[8] = kItemHealing;
  receive_damage_message(MSG_DING_BENUTZEN, drink.data(), 12);
  EXPECT_GT(figures[20]->hp, 0);
  EXPECT_EQ(enemy->items[1], 0);
  receive_damage_message(MSG_SUB_HP, words({3, 20, 1000}).data(), 12);
  EXPECT_EQ(enemy->figureCount, 0) << "without a potion the blow kills at once";
}

TEST_F(FigureDamage, APeersMessageWithABadIndexIsDropped) {
  // Each entry has an index out of range or too few bytes, such as figure 0, figure 4000 or a loss
  // message of two values.
  const std::vector<std::pair<int, std::vector<uint8_t>>> bad = {
      {MSG_SUB_HP, words({0, 0, 50})},          {MSG_SUB_HP, words({0, 4000, 50})},
      {MSG_SUB_HP, words({900, 10, 50})},       {MSG_SUB_HP, words({0, 10})},
      {MSG_DEL_BASE, words({-3, 10, 0})},       {MSG_DEL_BASE, words({0, -5, 0})},
      {MSG_ADD_MUNI, words({70000, 1})},        {MSG_HIT_STDOBJ, words({0, 96, 9})},
      {MSG_OBJ_AUFZU, words({3, 4})},           {MSG_OBJEKT_TREFFER_FERN, words({9, 0, 0, -1})},
      {MSG_DING_BENUTZEN, words({800, 0, 41})},
  };
  for (const auto& [type, bytes] : bad) {
    // True says that the type belongs to this receiver, even when the content is dropped; false is
    // for a type it does not know.
    EXPECT_TRUE(receive_damage_message(type, bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(t->figureCount, 3) << type;
    EXPECT_EQ(figures[10]->hp, 10) << type;
  }
  EXPECT_FALSE(receive_damage_message(MSG_SUB_HP + 1, nullptr, 0));

  // A lethal blow from a peer without an actor books the loss to nobody.
  const std::vector<uint8_t> lethal = words({-1, 10, 50});
  receive_damage_message(MSG_SUB_HP, lethal.data(), 12);
  EXPECT_EQ(t->figureCount, 2);
  EXPECT_EQ(dmg.losses, (std::vector<Loss>{{-1, 3, 10}}));
  const std::vector<uint8_t> byTroop0 = words({0, 11, 0});
  receive_damage_message(MSG_DEL_BASE, byTroop0.data(), 12);
  // Troop 0 is a real killer and must not be confused with -1, nobody.
  EXPECT_EQ(dmg.losses.back(), (Loss{0, 3, 11}));
  EXPECT_TRUE(fakes.sent.empty());
}

}  // namespace
