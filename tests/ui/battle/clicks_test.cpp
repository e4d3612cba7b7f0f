// Clicks on the command bar's buttons: what they do to the active troop, the spell ranges they arm,
// the options they switch, and the frightening song.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/sound_system.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/order_calls.h"
#include "ui/battle/song.h"
#include "ui/battle/spell_ranges.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

using gh2test::TroopSetup;

// Appends one text row of the action and returns its index.
int add_row(int action, int arg = 0, int orderKind = 0) {
  // The button count alone places a row: each starts 18 pixels below the last, from y = 100, so
  // the third row begins at 136.
  const int y = 100 + 18 * commandBar.buttonCount.load();
  commandBar.AddButton(100, y, 100, y, 150, 18, action, kTextRow, nullptr, nullptr, orderKind, arg);
  // AddButton appends at the end, so the new row's index is the new count minus one.
  return commandBar.buttonCount.load() - 1;
}

// Records the morale tests that the song and the flight order ask for.
struct FleeRecorder {
  // The list is static because the lambda that fills it captures nothing. The constructor empties
  // it, so each recorder starts without the calls of an earlier test.
  static inline std::vector<std::vector<int>> calls;
  FleeRecorder() {
    calls.clear();
    barOrderCalls.fleeIfMoraleFails = [](int troop, int enemy, int modifier) {
      calls.push_back({troop, enemy, modifier});
      // The same answer for every call keeps the caller on one path, whatever the troop's morale
      // is.
      return false;
    };
  }
  // Puts the order hooks back, so a recorder has to live until the last click or song it is meant
  // to watch.
  ~FleeRecorder() { reset_bar_order_calls(); }
};

// Only the value 2 for the second argument of Click acts. Every other value must return 0 and
// leave the flags, the hooks and the popup's two rows as they were.
TEST_F(CommandBarTest, ClickOtherThanACompletedLeftClickDoesNothing) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  activeTroop = t;
  FleeRecorder rec;
  for (int how : {0, 1, 3, -1}) {
    SCOPED_TRACE(how);
    // Without this the rows of earlier rounds would stay, and the count of 2 checked below would
    // hold in the first round only.
    commandBar.buttonCount = 0;
    const int music = add_row(60);
    const int flee = add_row(7);
    soundFlags = 0;
    EXPECT_EQ(commandBar.Click(music, how), 0);
    EXPECT_EQ(commandBar.Click(flee, how), 0);
    EXPECT_EQ(soundFlags.load(), 0u);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(commandBar.buttonCount.load(), 2);
  }
  // The two rows of the last round still stand, so index 1 is the flight row. This click shows
  // that the refusals above came from the click value and not from the row. The troop is passed as
  // its own enemy, with the modifier 50.
  EXPECT_EQ(commandBar.Click(1, 2), 1);
  EXPECT_EQ(rec.calls, (std::vector<std::vector<int>>{{t, t, 50}}));
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
}

// The drop row carries -1 and not an item, so what is dropped comes from the item row added before
// it. Items 3, 5, 7 become 3, 7, 0 and the countdown 9 moves from place 2 to place 1 with its
// item. A countdown left behind would then belong to the wrong item.
TEST_F(CommandBarTest, DroppingTheSecondOfThreeItemsMovesTheThirdDownWithItsCountdown) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  Troop& tr = *troops[t];
  const uint8_t items[5] = {3, 5, 7, 0, 0};
  const uint8_t cooldowns[5] = {0, 1, 9, 0, 0};
  std::copy(items, items + 5, tr.items);
  std::copy(cooldowns, cooldowns + 5, tr.itemCooldown);
  activeTroop = t;
  add_row(3, 5);
  const int drop = add_row(3, -1);
  EXPECT_EQ(commandBar.Click(drop, 2), 0);
  EXPECT_EQ(std::vector<int>(tr.items, tr.items + 5), (std::vector<int>{3, 7, 0, 0, 0}));
  EXPECT_EQ(tr.itemCooldown[1], 9);
  // The place that becomes free at the end must not keep a countdown.
  EXPECT_EQ(tr.itemCooldown[4], 0);
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
}

// The popup can name an item the troop has lost since. Item 5 is not among those carried, so item
// 3 has to stay and the popup still closes.
TEST_F(CommandBarTest, DropOfAnItemNoLongerCarriedOnlyEndsTheOrder) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  troops[t]->items[0] = 3;
  activeTroop = t;
  add_row(3, 5);
  EXPECT_EQ(commandBar.Click(add_row(3, -1), 2), 0);
  EXPECT_EQ(troops[t]->items[0], 3);
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
}

TEST_F(CommandBarTest, ItemBytesWithoutARowInTheItemTableAreNeverUsed) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  activeTroop = t;
  // The bytes include one with the top bit set: 0x80 | 0x7f is 255, which as an index would lie
  // far beyond 0x7f.
  for (int byte : {1, 0x7f, 0x80 | 0x7f, 63}) {
    SCOPED_TRACE(byte);
    troops[t]->items[0] = static_cast<uint8_t>(byte);
    commandBar.buttonCount = 0;
    EXPECT_EQ(commandBar.Click(add_row(3, byte), 2), 0);
    EXPECT_EQ(troops[t]->items[0], byte);  // not used, not dropped
    EXPECT_EQ(commandBar.buttonCount.load(), 0);
    // Ending an order clears the active troop, so it is named again before the second click; with
    // none active the drop would have nobody to act on.
    activeTroop = t;
    add_row(3, byte);
    commandBar.Click(add_row(3, -1), 2);  // dropped without a ground object for it
    EXPECT_EQ(troops[t]->items[0], 0);
    troops[t]->items[0] = static_cast<uint8_t>(byte);
    activeTroop = t;
  }
}

TEST_F(CommandBarTest, FormationChosenWhileWalkingIsStoredAndWhileStandingReformsAtOnce) {
  const int walker = add({.slot = 1, .col = 0, .row = 0, .figures = 6});
  const int stander = add({.slot = 2, .col = 0, .row = 2, .figures = 6});
  troops[walker]->state = B_BEWEGEN;
  troops[walker]->formation = 1;
  // The second member's column is kept to show that a walking troop stores the new formation
  // without moving its figures at once.
  const int16_t before = member_figure(*troops[walker], 1)->col;
  activeTroop = walker;
  EXPECT_EQ(commandBar.Click(add_row(24), 2), 1);  // KEIL
  EXPECT_EQ(troops[walker]->formation, 4);
  EXPECT_EQ(troops[walker]->targetFormation, 4);
  EXPECT_EQ(troops[walker]->state, B_BEWEGEN);
  EXPECT_EQ(member_figure(*troops[walker], 1)->col, before);

  troops[stander]->formation = 1;
  // With all eight bits set, the case does not depend on which formations the harness allows by
  // default.
  troops[stander]->allowedFormations = 0xff;
  activeTroop = stander;
  EXPECT_EQ(commandBar.Click(add_row(23), 2), 1);  // KARREE
  EXPECT_EQ(troops[stander]->state, B_FORM);
}

TEST_F(CommandBarTest, SpellRangesFollowKindSpellAndMagicLevel) {
  struct Case {
    int kind, spell, magic, range;
  };
  // Magic 0 and 1 reach 15 cells, 2 reaches 20, and 3 or more reaches 25, as the row with magic 9
  // shows. Spell 0 of kinds 34 and 35 reaches 40 at any level listed, while spell 1 of kind 34
  // follows the levels again. The last three rows give -1: a kind without spells, or a spell index
  // out of range.
  const Case cases[] = {
      {33, 0, 0, 15},  {33, 0, 1, 15},  {33, 2, 2, 20},  {33, 4, 3, 25}, {33, 1, 5, 25}, {37, 5, 2, 20},
      {34, 0, 1, 40},  {35, 0, 3, 40},  {34, 1, 1, 15},  {35, 3, 3, 25}, {17, 0, 0, 15}, {131, 1, 9, 25},
      {211, 0, 2, 20}, {212, 0, 2, 20}, {213, 0, 2, 20}, {45, 0, 1, 15}, {46, 0, 1, 15}, {47, 0, 1, 15},
      {20, 0, 1, -1},  {33, 6, 1, -1},  {33, -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " spell " << c.spell << " magic " << c.magic);
    EXPECT_EQ(spell_range(c.kind, c.spell, c.magic), c.range);
  }
}

TEST_F(CommandBarTest, SpellRowArmsTheNextMapClickWithItsRange) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  struct Case {
    int kind, magic, action, range;
  };
  // Action 46 takes the first spell and 47 the second. Kind 20 has no spell range, so the 7 set
  // beforehand must survive; writing -1 into orderRange would be wrong.
  for (const Case& c : {Case{33, 0, 46, 15}, Case{33, 5, 47, 25}, Case{34, 2, 46, 40}, Case{20, 2, 46, 7}}) {
    SCOPED_TRACE(c.kind);
    troops[t]->unitKind = static_cast<uint8_t>(c.kind);
    troops[t]->magic = static_cast<uint8_t>(c.magic);
    troops[t]->attackFlags = 0x3a;
    orderRange = 7;
    activeTroop = t;
    commandBar.buttonCount = 0;
    EXPECT_EQ(commandBar.Click(add_row(c.action, 0, 25), 2), 0);
    EXPECT_EQ(orderRange.load(), c.range);
    EXPECT_EQ(pendingOrderKind.load(), 25);
    // The spell's number, counted from 1, goes into the high four bits and the low four stay: 0x3a
    // becomes 0x1a for action 46 and 0x2a for 47.
    EXPECT_EQ(troops[t]->attackFlags, ((c.action - 46 + 1) << 4) | 0xa);
    // The troop stays active because the order is only armed; the map click that follows still
    // needs to know who casts.
    EXPECT_EQ(activeTroop.load(), t);
  }
}

// The test never names an active troop, yet one stands on the map, so a click that fell back to
// any troop would show in its state, its flags or the recorded calls.
TEST_F(CommandBarTest, OrdersWithoutAnActiveTroopDoNothing) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  FleeRecorder rec;
  for (int action : {6, 7, 9, 18, 30, 46, 69, 78, 79, 86}) {
    SCOPED_TRACE(action);
    commandBar.buttonCount = 0;
    EXPECT_EQ(commandBar.Click(add_row(action, 0, 5), 2), 0);
  }
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(troops[t]->state, B_NIX);
  EXPECT_EQ(troops[t]->troopFlags, 0);
  EXPECT_EQ(pendingOrderKind.load(), 0);
}

TEST_F(CommandBarTest, OptionRowsSwitchTheirBitsAndEndTheOrder) {
  struct Case {
    int action;
    std::atomic<uint32_t>* word;
    uint32_t bits;
    bool set;
  };
  // Each row that sets bits comes before the one that clears the same bits. Turned round, the
  // clearing cases would find nothing to clear and pass without proof.
  const Case cases[] = {
      {60, &soundFlags, SOUND_MUSIC_PAUSED, true},
      {59, &soundFlags, SOUND_MUSIC_PAUSED, false},
      {62, &soundFlags, 0xf, true},
      {61, &soundFlags, 0xf, false},
      {67, &runFlags, 0x40, true},
      {68, &runFlags, 0x40, false},
      {70, &uiFlags, 0x200, true},
      {71, &uiFlags, 0x200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    add_row(58);
    EXPECT_EQ(commandBar.Click(add_row(c.action), 2), 0);
    // For a setting row all the bits of the mask must be there, so with 0xf a single missing bit
    // fails.
    EXPECT_EQ(c.word->load() & c.bits, c.set ? c.bits : 0u);
    EXPECT_EQ(commandBar.buttonCount.load(), 0);
  }
  // The flag words are shared between tests, so none of the sound bits may remain.
  soundFlags = 0;
}

TEST_F(CommandBarTest, SaveAndLoadRowsAskForTheirDialogs) {
  for (auto [action, event] : {std::pair{54, SC_SAVE}, std::pair{55, SC_LOAD}}) {
    // Emptied first, so that the event of the previous round cannot pass for this one. The click
    // only leaves the event; it does not run the dialog itself.
    inputEvent = 0;
    EXPECT_EQ(commandBar.Click(add_row(action), 2), 0);
    EXPECT_EQ(inputEvent.load(), event);
  }
  inputEvent = 0;
}

TEST_F(CommandBarTest, AmmunitionRowsSwitchFireAmmunition) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 2, .shots = 5, .range = 8});
  activeTroop = t;
  // Bit 0x10 is there to be kept: row 20 may add only the lowest bit, giving 0x11, and row 21 may
  // take only that bit away.
  troops[t]->missileFlags = 0x10;
  commandBar.Click(add_row(20), 2);
  EXPECT_EQ(troops[t]->missileFlags, 0x11);
  activeTroop = t;
  commandBar.Click(add_row(21), 2);
  EXPECT_EQ(troops[t]->missileFlags, 0x10);
}

TEST_F(CommandBarTest, PressOverARowReleasedOutsideKeepsItPressed) {
  const int row = add_row(58);
  // The row covers x 100 to 250 and y 100 to 118, so (120, 105) lies on it and x = 600 lies to its
  // right.
  mouseX = 120;
  mouseY = 105;
  commandBar.PressAtMouse();
  EXPECT_EQ(commandBar.buttons[row].state, 4);
  mouseX = 600;
  commandBar.PressAtMouse();
  EXPECT_EQ(commandBar.buttons[row].state, 4);
}

// The cells within `steps` steps of a cell, found outward ring by ring.
std::set<std::pair<int, int>> cells_within(HexCell centre, int steps) {
  // The start cell is in the set from the beginning, so it belongs to the result and no later ring
  // can add it again.
  std::set<std::pair<int, int>> seen{{centre.col, centre.row}};
  std::vector<HexCell> ring{centre};
  for (int s = 0; s < steps; ++s) {
    std::vector<HexCell> next;
    for (HexCell c : ring) {
      for (int d = 0; d < 6; ++d) {
        const HexCell n = hex_neighbour(c, d);
        // Only a cell not seen before goes into the next ring. This keeps the rings from running
        // back inwards and makes the step count the shortest distance. Nothing is clipped to the
        // map here, so the caller has to leave enough room around the centre.
        if (seen.insert({n.col, n.row}).second) next.push_back(n);
      }
    }
    ring = next;
  }
  return seen;
}

TEST_F(CommandBarTest, SongTestsEveryCellWithinEightStepsAndSpareSideFour) {
  // On 21 by 21 cells a singer at (10, 10) has room for nine steps each way: columns and rows 1 to
  // 19.
  draw_map(std::vector<std::string>(21, std::string(21, '.')));
  const HexCell singer{10, 10};
  const int s = add({.slot = 1, .col = singer.col, .row = singer.row, .figures = 1});
  const auto near = cells_within(singer, kSongRadius);
  // One ring more than the song reaches, filled with troops as well, so a song that carries too
  // far is caught.
  const auto outer = cells_within(singer, kSongRadius + 1);
  std::map<int, std::pair<int, int>> cellOf;
  int slot = 2;
  for (const auto& [col, row] : outer) {
    if (col == singer.col && row == singer.row) continue;
    const int t = add({.slot = slot++, .col = col, .row = row, .figures = 1, .owner = 1});
    cellOf[t] = {col, row};
  }
  int sideFour = -1;
  for (const auto& [t, cell] : cellOf) {
    // Three cells from the singer is well inside the radius, so only the side can spare this
    // troop.
    if (cell == std::pair{singer.col - 3, singer.row}) {
      troops[t]->side = 4;
      sideFour = t;
    }
  }
  FleeRecorder rec;
  provoke_troops_in_range(s);
  EXPECT_EQ(member_figure(*troops[s], 0)->reload, kSongReload);

  std::map<int, int> tested;
  for (const auto& c : rec.calls) {
    // The singer is handed over as the enemy, with the modifier -2.
    EXPECT_EQ(c[1], s);
    EXPECT_EQ(c[2], -2);
    ++tested[c[0]];
  }
  for (const auto& [t, cell] : cellOf) {
    SCOPED_TRACE(testing::Message() << cell.first << "," << cell.second);
    if (t == sideFour) {
      EXPECT_EQ(tested.count(t), 0u);
    } else if (near.count(cell)) {
      // Troops in range may be tested more than once, so the lower bound is all that holds for
      // every cell.
      EXPECT_GE(tested[t], 1);
    } else {
      EXPECT_EQ(tested.count(t), 0u);
    }
  }
  for (int d = 0; d < 6; ++d) {
    const HexCell n = hex_neighbour(singer, d);
    for (const auto& [t, cell] : cellOf) {
      if (cell == std::pair{n.col, n.row}) {
        // Each direct neighbour is tested exactly 15 times. Visiting every cell just once would
        // pass the checks above but change how often these troops risk flight.
        EXPECT_EQ(tested[t], 15) << "direction " << d;
      }
    }
  }
}

}  // namespace

namespace {

int slots_of_kind(int kind) {
  int n = 0;
  for (const EffectSlot& s : effectSlots) n += s.kind.get() == kind;
  return n;
}

TEST_F(CommandBarTest, LightningAndFireWaveRowsPutAnEffectOnTheLeadersCell) {
  struct Case {
    int action, kind, objectType, step, length;
  };
  for (const Case& c : {Case{30, 9, 8, 1, 400}, Case{31, 12, 12, 20000, 14}}) {
    SCOPED_TRACE(c.action);
    // With all slots free the effect lands in slot 0, which is the one read below.
    std::fill(std::begin(effectSlots), std::end(effectSlots), EffectSlot{});
    const int t = add({.slot = 1, .col = 3, .row = 2, .figures = 1});
    activeTroop = t;
    EXPECT_EQ(commandBar.Click(add_row(c.action), 2), 1);
    ASSERT_EQ(slots_of_kind(c.kind), 1);
    const EffectSlot& s = effectSlots[0];
    EXPECT_EQ(s.step.get(), static_cast<int16_t>(c.step));
    EXPECT_EQ(s.length.get(), c.length);
    EXPECT_EQ(s.distX.get(), 3);
    EXPECT_EQ(s.distY.get(), 2);
    // The slot's accumulator keeps the index of the map object that was placed with the effect,
    // and distX and distY keep the cell.
    EXPECT_EQ(find_map_object(c.objectType, 3, 2), s.accumulator.get());
    EXPECT_EQ(commandBar.buttonCount.load(), 0);
  }
}

TEST_F(CommandBarTest, LightningWithoutAFreeEffectSlotStillEndsTheOrder) {
  // Every slot is taken by a kind the lightning does not use, so an overwritten slot would lower
  // the count of kind 3.
  for (EffectSlot& s : effectSlots) s.kind = 3;
  const int t = add({.slot = 1, .col = 3, .row = 2, .figures = 1});
  activeTroop = t;
  EXPECT_EQ(commandBar.Click(add_row(30), 2), 1);
  EXPECT_EQ(slots_of_kind(3), kEffectSlots);
  // Below 1 means no object was found. Without a slot to run the effect, no object may be left
  // lying on the map.
  EXPECT_LT(find_map_object(8, 3, 2), 1);
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
  // The slots are global; left full, they would stop the effects of later tests.
  std::fill(std::begin(effectSlots), std::end(effectSlots), EffectSlot{});
}

TEST_F(CommandBarTest, DroppedItemLiesOnTheLeadersCell) {
  const int t = add({.slot = 1, .col = 3, .row = 2, .figures = 1});
  troops[t]->items[0] = 5;
  activeTroop = t;
  add_row(3, 5);
  commandBar.Click(add_row(3, -1), 2);
  const int object = find_map_object(19, 3, 2);
  // Checked before the index is used, since a failed search must not be read as an object. Item 5
  // lies on the ground as graphic 4.
  ASSERT_GT(object, 0);
  EXPECT_EQ(mapObjects[object].graphicId.get(), 4);
}

}  // namespace
