/*
 * Exercises who may use an item, what using it does to the troop and its surroundings, and when
 * the use is sent to peers. A test builds troop 3 in a chosen kind, puts items into its slots and
 * calls use_item with troop, item and slot. Results are read back from the troop, the global
 * figure tables, the troop effects and the recorded calls. Dice, clock and network come from the
 * shared `fakes`, so a roll has to be queued before the use that consumes it.
 */
#include "battle/troops/item_use.h"

#include <gtest/gtest.h>

#include "battle/troops/damage_messages.h"
#include "battle/troops/damage_receive.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_effects.h"
#include "damage_fixture.h"

namespace {

enum Kind { Hero, Mage, Regiment, Block, Ranger, OrcShaman };

class ItemUse : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    make_map(30, 30);
  }
  // Troop 3 of a kind, on side `side`, standing from (10, 10) eastwards.
  Troop* troop(Kind kind, int side = 0) {
    // Figures are numbered from 10, so a Regiment or Block owns 10, 11 and 12 and the other kinds
    // own just 10, the leader that the tests inspect.
    const int count = kind == Regiment || kind == Block ? 3 : 1;
    Troop* t = troop_in_row(3, 10, count, 10, 10, 50);
    t->side = static_cast<uint8_t>(side);
    t->hitPoints = uint16_t{120};
    // Controller 1 is this machine in these tests; a troop with controller 5 belongs to a peer.
    t->controller = 1;
    switch (kind) {
      case Hero: t->troopClass = 20; break;
      case Mage: t->troopClass = 36, t->magic = 1; break;
      case Block: t->moveFlags = 1; break;
      case Ranger: t->troopClass = 114; break;
      case OrcShaman: t->unitKind = 34; break;
      case Regiment: break;
    }
    return t;
  }
  void carry(Troop* t, int slot, int item, int cooldown = 0) {
    // A slot stores the item number plus one, so that 0 can mean an empty slot: item 42 is stored
    // as 43.
    t->items[slot] = static_cast<uint8_t>(item + 1);
    t->itemCooldown[slot] = static_cast<uint8_t>(cooldown);
  }
};

TEST_F(ItemUse, WhoMayUseAnItemDependsOnItsSideAndLetter) {
  struct Case {
    int item;
    Kind kind;
    int side;
    bool may;
  };
  const Case cases[] = {
      {43, Regiment, 2, true}, {42, Hero, 0, true},      {42, Mage, 0, true},      {42, Regiment, 0, false},
      {41, Hero, 3, false},    {41, Hero, 4, true},      {50, Regiment, 3, true},  {50, Block, 3, false},
      {50, Hero, 3, false},    {32, Regiment, 4, true},  {58, Regiment, 0, true},  {1, Hero, 0, true},
      {1, Mage, 0, false},     {18, OrcShaman, 1, true}, {18, Regiment, 1, false}, {40, Mage, 0, true},
      {40, Hero, 0, false},    {24, Ranger, 1, true},    {40, Ranger, 0, false},   {0, Hero, 0, false},
      {61, Hero, 0, false},    {-1, Hero, 0, false},
  };
  // Each case rebuilds troop 3, so kind and side come from the case alone.
  for (const Case& c : cases) {
    troop(c.kind, c.side);
    EXPECT_EQ(may_use_item(3, c.item), c.may) << "item " << c.item << " kind " << c.kind << " side " << c.side;
  }
  // Troop numbers outside the table are answered with false, even for item 43, which a side 2
  // Regiment may use.
  EXPECT_FALSE(may_use_item(800, 43));
  EXPECT_FALSE(may_use_item(-1, 43));
}

TEST_F(ItemUse, AConsumedItemsSlotClosesWithTheCooldownsMovingAlong) {
  Troop* t = troop(Hero);
  carry(t, 0, 43, 5);
  carry(t, 1, 42, 6);
  carry(t, 2, 12, 7);
  carry(t, 3, 33, 8);
  // Slot 1 is emptied and the later slots move down one. Items 43, 42, 12, 33 with cooldowns 5, 6,
  // 7, 8 become 43, 12, 33 with 5, 7, 8, so an item keeps its own cooldown.
  use_item(3, 42, 1);
  const uint8_t items[5] = {44, 13, 34, 0, 0};
  const uint8_t cooldowns[5] = {5, 7, 8, 0, 0};
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(t->items[s], items[s]) << s;
    EXPECT_EQ(t->itemCooldown[s], cooldowns[s]) << s;
  }
}

TEST_F(ItemUse, ItemFortyStaysWithACooldownOfAHundred) {
  Troop* t = troop(Mage);
  carry(t, 0, 40);
  t->abilityPoints = 10;
  // The fake dice are zero-based, so rolls 1 and 3 are a 2 and a 4. The 2 itself adds nothing: 10
  // + 4 = 14.
  fakes.rolls = {1, 3};  // a 2 lets it add a second die: 4
  use_item(3, 40, 0);
  EXPECT_EQ(t->items[0], 41);
  EXPECT_EQ(t->itemCooldown[0], kItemCooldownAfterUse);
  EXPECT_EQ(t->abilityPoints, 14);
  EXPECT_TRUE(called("effect17 -80 10 10 2130734959"));
  // Roll 5 is a 6, so 14 - 6 = 8. This use takes effect although the previous one has just set the
  // cooldown: use_item leaves waiting for it to its caller.
  fakes.rolls = {5};  // a 6 takes six off
  use_item(3, 40, 0);
  EXPECT_EQ(t->abilityPoints, 8);
  t->abilityPoints = 2;
  // Roll 4 is a 5, more than the 2 points left, so the result has to stop at 0.
  fakes.rolls = {4};
  use_item(3, 40, 0);
  EXPECT_EQ(t->abilityPoints, 0) << "never below none";
}

TEST_F(ItemUse, EachItemHasItsEffectAndIsConsumedSpentOrKept) {
  // Consumed closes the slot, Spent leaves the item there with its top bit set, and Kept leaves
  // the slot byte unchanged.
  enum Fate { Consumed, Spent, Kept };
  struct Case {
    int item;
    Kind kind;
    int side;
    Fate fate;
    // A plain function pointer, so the checks capture nothing and reach figures, effects and
    // recorded calls through globals.
    void (*check)(const Troop& t);
  };
  const Case cases[] = {
      {7, Hero, 1, Kept,
       [](const Troop& t) {
         EXPECT_TRUE(called("await 25 15"));
         EXPECT_EQ(t.attackFlags >> 4, 7);
       }},
      {9, Hero, 3, Kept,
       [](const Troop& t) {
         EXPECT_TRUE(called("await 5 15"));
         EXPECT_EQ(t.attackFlags >> 4, 12);
       }},
      {35, Hero, 0, Kept, [](const Troop& t) { EXPECT_EQ(t.attackFlags, (8 << 4) | 3); }},
      {24, Ranger, 1, Spent, [](const Troop&) { EXPECT_GE(find_troop_effect(3, 21), 0); }},
      {38, Hero, 3, Consumed, [](const Troop&) { EXPECT_GE(find_troop_effect(3, 9), 0); }},
      {48, Hero, 0, Consumed, [](const Troop&) { EXPECT_GE(find_troop_effect(3, 8), 0); }},
      {39, Mage, 4, Spent, [](const Troop& t) { EXPECT_EQ(t.abilityPoints, 10); }},
      {41, Hero, 4, Consumed, [](const Troop&) { EXPECT_EQ(figures[10]->hp, 120) << "no more than full"; }},
      {42, Hero, 0, Consumed, [](const Troop&) { EXPECT_EQ(figures[10]->hp, 120); }},
      {43, Regiment, 0, Consumed,
       [](const Troop& t) {
         EXPECT_EQ(figureMotions[10]->stamina, 10 * t.staminaValue);
         EXPECT_EQ(figureMotions[10]->staminaTime, 33);
         EXPECT_EQ(figures[10]->reload, 0);
         EXPECT_EQ(figures[10]->actionTimer, 0);
         EXPECT_EQ(figures[11]->reload, 9) << "only the leader";
       }},
      {36, Mage, 4, Spent, [](const Troop&) { EXPECT_EQ(visibilityMaps[0][5], 127); }},
      {19, Hero, 1, Kept, [](const Troop&) { EXPECT_TRUE(tick.calls.empty()) << "not while it lives"; }},
      {49, Regiment, 2, Kept, [](const Troop&) { EXPECT_LT(find_troop_effect(3, 8), 0); }},
  };
  // One byte for each cell of the 30 x 30 map. The item 36 case expects cell 5 to become 127.
  std::vector<uint8_t> view(900, 0);
  visibilityMaps[0] = view.data();
  for (const Case& c : cases) {
    // The cases share troop 3, so logs and effects must be cleared in between. Otherwise effect 8
    // from item 48 would still be found in the item 49 case, which expects none.
    dmg.calls.clear();
    tick.calls.clear();
    reset_troop_effects();
    Troop* t = troop(c.kind, c.side);
    t->staminaValue = 7;
    // The low bits start at 3 to show that they survive when the upper four are set: item 35 ends
    // at 8 * 16 + 3 = 131.
    t->attackFlags = 3;
    // Starting at 9 makes a reset to 0 visible. The null check is needed because a single-figure
    // kind does not create figures 11 and 12.
    for (int f : {10, 11, 12})
      if (figures[f]) figures[f]->reload = figures[f]->actionTimer = 9;
    // Healing starts 20 below the full 120, so both the gain and the upper limit show.
    figures[10]->hp = int16_t{100};
    fakes.seconds = 33;
    carry(t, 0, c.item, 4);
    // A second item with another cooldown reveals whether slot 0 was closed. In the item 43 case
    // both slots hold the same byte, and just the cooldown going from 4 to 6 tells them apart.
    carry(t, 1, 43, 6);
    use_item(3, c.item, 0);
    switch (c.fate) {
      case Consumed:
        EXPECT_EQ(t->items[0], 44) << "item " << c.item;
        EXPECT_EQ(t->itemCooldown[0], 6) << "item " << c.item;
        break;
      // Item 24 is stored as 25, and once spent it reads 25 | 0x80 = 153.
      case Spent: EXPECT_EQ(t->items[0], (c.item + 1) | 0x80) << "item " << c.item; break;
      case Kept: EXPECT_EQ(t->items[0], c.item + 1) << "item " << c.item; break;
    }
    c.check(*t);
  }
  // The global must not outlive `view`, which is local to this test.
  visibilityMaps[0] = nullptr;
}

TEST_F(ItemUse, RingItemsReachTheFiguresAroundTheUser) {
  Troop* t = troop(Hero);
  // The blast visits a cell once for every ring that reaches past it.
  Troop* near = troop_in_row(5, 20, 1, 13, 10, 500);
  Troop* far = troop_in_row(6, 21, 1, 25, 10, 500);
  near->morale = far->morale = 30;
  // The three uses below all name slot 0: each consumed item lets the next one move down, so 12,
  // 45 and 33 arrive there in turn.
  carry(t, 0, 12);
  carry(t, 1, 45);
  carry(t, 2, 33);
  use_item(3, 12, 0);  // dice 0: 5 damage
  // The exact loss is not checked, because the 5 damage can land more than once on the same cell.
  EXPECT_LT(figures[20]->hp, 500);
  EXPECT_EQ(figures[21]->hp, 500) << "beyond the blast";
  use_item(3, 45, 0);
  EXPECT_EQ(near->state, B_FLUCHT_2);
  EXPECT_EQ(far->state, B_NIX);
  use_item(3, 33, 0);
  EXPECT_EQ(troop_effect_value(5, 10), 2);
  EXPECT_LT(find_troop_effect(6, 10), 0);
}

TEST_F(ItemUse, AnItemOfTheLastStandShowsOnlyWhenTheTroopIsGone) {
  Troop* t = troop(Hero, 1);
  carry(t, 0, 19);
  // With no figures left item 19 is consumed and fires its animation; the table test above shows
  // it kept while the troop lives.
  t->figureCount = 0;
  use_item(3, 19, 0);
  EXPECT_EQ(t->items[0], 0);
  ASSERT_FALSE(tick.calls.empty());
  EXPECT_EQ(tick.calls.back(), "fire animation -215 at 714,578");
}

TEST_F(ItemUse, AUseGoesToThePeersOnlyFromTheTroopsOwnMachine) {
  Troop* t = troop(Hero);
  carry(t, 2, 42);
  fakes.multiplayer = 1;
  figures[10]->hp = int16_t{10};
  t->controller = 5;
  use_item(3, 42, 2);
  EXPECT_TRUE(fakes.sent.empty());
  EXPECT_EQ(t->items[2], 43) << "another machine's troop is left alone";

  t->controller = 1;
  // Slot 2 holds item 42, so a call naming 41 does nothing. Item and slot have to agree.
  use_item(3, 41, 2);
  EXPECT_TRUE(fakes.sent.empty()) << "not the item in that slot";
  use_item(3, 42, 2);
  ASSERT_EQ(fakes.sent.size(), 1u);
  EXPECT_EQ(fakes.sent[0].type, MSG_DING_BENUTZEN);
  // Three little-endian 32-bit numbers: troop 3, slot 2, item 42.
  EXPECT_EQ(fakes.sent[0].bytes, (std::vector<uint8_t>{3, 0, 0, 0, 2, 0, 0, 0, 42, 0, 0, 0}));
  EXPECT_EQ(figures[10]->hp, 120);

  carry(t, 0, 42);
  t->controller = 5;
  figures[10]->hp = int16_t{10};
  const std::vector<uint8_t> fromPeer = fakes.sent[0].bytes;
  std::vector<uint8_t> slot0 = fromPeer;
  // Byte 4 is the low byte of the slot number. Changing it from 2 to 0 points the message at the
  // item just carried in slot 0.
  slot0[4] = 0;
  // The same use that was refused locally for controller 5 applies when it arrives as a message,
  // and it is not sent on again, or peers would echo each other.
  receive_damage_message(MSG_DING_BENUTZEN, slot0.data(), static_cast<int>(slot0.size()));
  EXPECT_EQ(figures[10]->hp, 120) << "a peer's use applies";
  EXPECT_EQ(fakes.sent.size(), 1u);
}

}  // namespace
