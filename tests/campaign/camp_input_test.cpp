// The army camp's actions: level raises, dismissal, giving and selling carried items, sorting,
// the scroll clock and the naming dialog.
#include <cstring>
#include <string>
#include <utility>

#include "base/shared_flags.h"
#include "battle/troops/item_table.h"
#include "battle/troops/item_use.h"
#include "battle/troops/troop_tables.h"
#include "camp_fixture.h"
#include "campaign/camp_input.h"
#include "platform/sys/clock.h"
#include "ui/battle/command_bar.h"
#include "ui/screen/modal_dialog.h"
#include "view/level_inputs.h"

namespace camptest {
namespace {

Troop& troop_of(const ArmyUnit& u) { return *troops[u.troopSlot.get()]; }

// The first item the unit's troop may use, 0 when there is none.
int usable_item(const ArmyUnit& u) {
  for (int id = 1; id < kItemTypes - 1; ++id)
    if (may_use_item(u.troopSlot.get(), id)) return id;
  return 0;
}

class CampInputTest : public CampTest {
 protected:
  void SetUp() override {
    CampTest::SetUp();
    armyCamp.Open(1, 1000);
  }
  void TearDown() override {
    armyCamp.Close();
    CampTest::TearDown();
  }
  void select(int index) {
    armyCamp.selectedIndex = index;
    armyCamp.selectedTroop = armyCamp.roster[static_cast<size_t>(index)].troopSlot.get();
  }
  void carry(int id) {
    armyCamp.itemPool.push_back(static_cast<uint16_t>(id));
    armyCamp.PickPoolItem(static_cast<int>(armyCamp.itemPool.size()) - 1);
  }
};

TEST_F(CampInputTest, LevelRaiseCostsValueByLevelForHeroesOfOneFigureBelowLevelThree) {
  const struct {
    int type, level;
    int32_t gold;
    bool raised;
    int32_t goldAfter;
    int valueAfter, levelAfter;
  } cases[] = {
      {kHero, 2, 1000, true, 850, 450, 3},    // 300 / 2 = 150
      {kHero, 0, 1000, true, 700, 600, 2},    // level 0 counts as 1
      {kHero, 3, 1000, false, 1000, 300, 3},  // no raise from level 3
      {kHero, 2, 149, false, 149, 300, 2},    // the gold does not cover it
      {kRegiment, 1, 1000, false, 1000, 200, 1},
  };
  for (const auto& c : cases) {
    armyCamp.roster.clear();
    ArmyUnit& u = add_unit(c.type);
    troop_of(u).level = static_cast<uint8_t>(c.level);
    select(0);
    armyCamp.gold = c.gold;
    EXPECT_EQ(armyCamp.RaiseLevel(), c.raised) << c.type << " level " << c.level;
    EXPECT_EQ(armyCamp.gold, c.goldAfter) << c.type << " level " << c.level;
    EXPECT_EQ(troop_of(u).value.get(), c.valueAfter) << c.type << " level " << c.level;
    EXPECT_EQ(troop_of(u).level, c.levelAfter) << c.type << " level " << c.level;
    if (c.raised) {
      EXPECT_EQ(u.value.get(), c.valueAfter);
      EXPECT_EQ(u.level.get(), c.levelAfter);
    }
  }
}

TEST_F(CampInputTest, ASecondRaiseAtLevelThreeDoesNothing) {
  ArmyUnit& u = add_unit(kHero);
  troop_of(u).level = 2;
  select(0);
  ASSERT_TRUE(armyCamp.RaiseLevel());
  EXPECT_FALSE(armyCamp.RaiseLevel());
  EXPECT_EQ(armyCamp.gold, 850);
  EXPECT_EQ(u.value.get(), 450);
}

TEST_F(CampInputTest, DismissalReturnsBothItemsFirstSlotFirstAndRefundsTheValue) {
  add_unit(kRegiment);
  ArmyUnit& u = add_unit(kHero, 12, 5);
  const int slot = u.troopSlot.get();
  const int leader = troop_member(*troops[slot], 0);
  troops[slot]->value = 450;
  armyCamp.itemPool = {7};
  select(1);
  armyCamp.gold = 10;
  ASSERT_TRUE(armyCamp.Dismiss());
  EXPECT_EQ(armyCamp.itemPool, (std::vector<uint16_t>{7, 12, 5}));
  EXPECT_EQ(armyCamp.gold, 460);
  EXPECT_EQ(armyCamp.roster.size(), 1u);
  EXPECT_EQ(troops[slot], nullptr);
  EXPECT_EQ(figures[leader], nullptr);
  EXPECT_EQ(armyCamp.selectedIndex, -1);
  EXPECT_EQ(armyCamp.selectedTroop, -1);
  EXPECT_FALSE(armyCamp.Dismiss());
}

TEST_F(CampInputTest, ACarriedItemGoesIntoTheFirstEmptyOfTheFirstTwoSlots) {
  ArmyUnit& u = add_unit(kHero);
  const int id = usable_item(u);
  ASSERT_NE(id, 0);
  armyCamp.itemPool = {static_cast<uint16_t>(id), static_cast<uint16_t>(id)};
  armyCamp.PickPoolItem(1);
  EXPECT_EQ(dragMode, 1);
  EXPECT_EQ(armyCamp.dragItem, id);
  ASSERT_TRUE(armyCamp.GiveCarried(0));
  EXPECT_EQ(u.items[0], id + 1);
  EXPECT_EQ(armyCamp.itemPool.size(), 1u);
  armyCamp.PickPoolItem(0);
  ASSERT_TRUE(armyCamp.GiveCarried(0));
  EXPECT_EQ(u.items[1], id + 1);
  EXPECT_TRUE(armyCamp.itemPool.empty());
  // Both slots full: the item stays in the pool and slot 3 stays empty.
  carry(id);
  EXPECT_FALSE(armyCamp.GiveCarried(0));
  EXPECT_EQ(armyCamp.itemPool.size(), 1u);
  EXPECT_EQ(u.items[2], 0);
  // No unit there.
  EXPECT_FALSE(armyCamp.GiveCarried(5));
}

TEST_F(CampInputTest, AnItemSoldBackReturnsItsFullPrice) {
  armyCamp.itemPool = {3};
  carry(9);
  armyCamp.gold = 0;
  armyCamp.SellCarried();
  EXPECT_EQ(armyCamp.gold, itemTypes[9].price);
  EXPECT_EQ(armyCamp.itemPool, (std::vector<uint16_t>{3}));
}

TEST_F(CampInputTest, TheFirstItemTakenFromTheCardIsCarriedAtOnce) {
  ArmyUnit& u = add_unit(kHero, 12, 5);
  select(0);
  ASSERT_TRUE(armyCamp.TakeFirstItem());
  EXPECT_EQ(armyCamp.itemPool, (std::vector<uint16_t>{12}));
  EXPECT_EQ(u.items[0], 5 + 1);
  EXPECT_EQ(u.items[1], 0);
  EXPECT_EQ(armyCamp.dragItem, 12);
  EXPECT_EQ(armyCamp.dragPoolIndex, 0);
}

TEST_F(CampInputTest, SortingKeepsTheSelectedUnitSelected) {
  add_unit(kRegiment);
  add_unit(kCavalry);
  const int heroSlot = add_unit(kHero).troopSlot.get();
  select(2);
  armyCamp.Sort(5);
  EXPECT_EQ(campSortKind, 5);
  EXPECT_EQ(armyCamp.roster[0].troopSlot.get(), heroSlot);
  EXPECT_EQ(armyCamp.selectedIndex, 0);
  EXPECT_EQ(armyCamp.selectedTroop, heroSlot);
  // A kind outside 0..5 only records itself and finds the unit again.
  armyCamp.Sort(9);
  EXPECT_EQ(campSortKind, 9);
  EXPECT_EQ(armyCamp.selectedIndex, 0);
}

TEST_F(CampInputTest, TheScrollStepCountsFourPerHundredthWithinOneSecond) {
  plat::FakeClock clock(1000000);
  plat::set_clock(&clock);
  reset_camp_input();
  EXPECT_EQ(armyCamp.ScrollStep(false), 0);  // the first call only starts the clock
  clock.AdvanceMs(50);
  EXPECT_EQ(armyCamp.ScrollStep(false), 20);
  clock.AdvanceMs(1000);
  EXPECT_EQ(armyCamp.ScrollStep(false), 400);
  clock.AdvanceMs(1010);
  EXPECT_EQ(armyCamp.ScrollStep(false), 0);  // a longer pause
  clock.AdvanceMs(30);
  EXPECT_EQ(armyCamp.ScrollStep(true), 0);
  clock.AdvanceMs(30);
  EXPECT_EQ(armyCamp.ScrollStep(false), 12);
  plat::set_clock(nullptr);
}

class NamingDialogTest : public CampInputTest {
 protected:
  void open(ArmyUnit& u) {
    slot = u.troopSlot.get();
    plat::flags_set(uiFlags, UF_MODAL_DIALOG);
    naming_dialog_proc(DIALOG_OPEN, 0, 0, &slot);
  }
  void key(int32_t code) {
    lastKey = code;
    naming_dialog_proc(DIALOG_EVENT, 0, IE_KEY, &slot);
  }
  int32_t slot = -1;
};

TEST_F(NamingDialogTest, EnterTakesAtMostSeventyNineCharactersAndEscKeepsTheOldName) {
  ArmyUnit& u = add_unit(kHero);
  std::strcpy(troop_of(u).text, "Alt");
  open(u);
  for (int i = 0; i < 3; ++i) key(8);  // Backspace empties the old name
  for (int i = 0; i < 85; ++i) key('A' + i % 26);
  key(13);
  EXPECT_EQ(dialogResult, 1);
  EXPECT_FALSE(plat::flags_test(uiFlags, UF_MODAL_DIALOG));
  const std::string name = troop_of(u).text;
  EXPECT_EQ(name.size(), 79u);
  EXPECT_EQ(name.substr(0, 3), "abc");  // lower case without Shift

  open(u);
  key('x');
  key(27);
  EXPECT_EQ(dialogResult, 0);
  EXPECT_EQ(std::string(troop_of(u).text), name);
}

TEST_F(NamingDialogTest, ShiftTypesUpperCase) {
  ArmyUnit& u = add_unit(kHero);
  open(u);
  shiftDown = 1;
  key('r');
  key(0xE4);
  shiftDown = 0;
  key('O');
  key(13);
  const std::string name = troop_of(u).text;
  ASSERT_GE(name.size(), 3u);
  EXPECT_EQ(name.substr(name.size() - 3), "R\304o");
}

}  // namespace
}  // namespace camptest

namespace camptest {
namespace {

// The camp's input step driven with set pointer words.
class CampEventTest : public CampInputTest {
 protected:
  void SetUp() override {
    CampInputTest::SetUp();
    plat::set_clock(&clock);
    reset_camp_input();
  }
  void TearDown() override {
    plat::set_clock(nullptr);
    mouseDeltaX = mouseDeltaY = 0;
    leftButton = rightButton = 0;
    CampInputTest::TearDown();
  }
  void units(int n) {
    for (int i = 0; i < n; ++i) add_unit(kRegiment);
  }
  void event(int32_t x, int32_t y, int left, int right, int32_t dx = 0) {
    mouseX = x;
    mouseY = y;
    mouseDeltaX = dx;
    leftButton = left;
    rightButton = right;
    inputEvent = 0;
    armyCamp.HandleEvent(IE_MOUSE);
    clock.AdvanceMs(100);
  }
  int32_t scroll() const { return armyCamp.panelScrollX[kRosterPanel]; }
  plat::FakeClock clock;
};

TEST_F(CampEventTest, DraggingTheThumbStopsAtEitherEnd) {
  units(20);  // seven columns
  event(45, 490, 1, 0, 5000);
  EXPECT_EQ(rosterThumb, kThumbRange);
  EXPECT_EQ(scroll(), 7 * kTileWidth - 952);  // the roster band keeps its last column inside the window
  event(45, 490, 1, 0, -9000);                // still dragging, wherever the pointer is
  EXPECT_EQ(rosterThumb, 0);
  EXPECT_EQ(scroll(), 0);
}

TEST_F(CampEventTest, NineUnitsNeverScroll) {
  units(9);
  event(45, 490, 1, 0, 300);
  EXPECT_EQ(scroll(), 0);
  event(45, 490, 0, 0);
  event(500, 600, 0, 1, -200);
  EXPECT_EQ(scroll(), 0);
}

TEST_F(CampEventTest, ReleasingTheRightButtonGlidesToTheNextColumnInTheDragsDirection) {
  units(20);
  const struct { int32_t start, drag, rest; } cases[] = {{0, -119, 238}, {476, 119, 238}, {238, -1, 476}};
  for (const auto& c : cases) {
    armyCamp.panelScrollX[kRosterPanel] = c.start;
    event(500, 600, 0, 1, c.drag);
    ASSERT_EQ(scroll(), c.start - c.drag);
    for (int i = 0; i < 30 && scroll() % kTileWidth != 0; ++i) event(500, 600, 0, 0);
    EXPECT_EQ(scroll(), c.rest) << "from " << c.start << " by " << c.drag;
    EXPECT_EQ(scrollMomentum, 0);
  }
}

TEST_F(CampEventTest, DropsGiveToAUnitWithRoomSellAtTheShopButtonOrFallBack) {
  ArmyUnit& full = add_unit(kHero, 12, 5);
  const int id = usable_item(full);
  ASSERT_NE(id, 0);
  // On a unit with both slots full: the item stays in the pool.
  armyCamp.itemPool = {static_cast<uint16_t>(id)};
  armyCamp.PickPoolItem(0);
  event(100, 540, 0, 0);
  EXPECT_EQ(armyCamp.itemPool.size(), 1u);
  EXPECT_EQ(dragMode, 0);
  EXPECT_EQ(armyCamp.dragItem, -1);
  EXPECT_EQ(armyCamp.selectedIndex, 0);
  // On the shop button: sold for the full price.
  armyCamp.gold = 0;
  armyCamp.PickPoolItem(0);
  event(200, 450, 0, 0);
  EXPECT_TRUE(armyCamp.itemPool.empty());
  EXPECT_EQ(armyCamp.gold, itemTypes[id].price);
  // On a unit with room.
  ArmyUnit& free = add_unit(kHero);
  armyCamp.itemPool = {static_cast<uint16_t>(id)};
  armyCamp.PickPoolItem(0);
  event(100, 540 + kTileHeight, 0, 0);
  EXPECT_TRUE(armyCamp.itemPool.empty());
  EXPECT_EQ(free.items[0], id + 1);
}

TEST_F(CampEventTest, ClicksSelectUnitsAndFertigLeaves) {
  units(2);
  gameMode = GM_SIDE_SCREENS;
  event(100, 540 + kTileHeight, 1, 0);
  EXPECT_EQ(armyCamp.selectedIndex, 1);
  event(100, 540 + kTileHeight, 0, 0);
  event(100, 540 + 2 * kTileHeight, 1, 0);  // no unit there
  EXPECT_EQ(armyCamp.selectedIndex, -1);
  event(100, 540, 0, 0);
  EXPECT_EQ(gameMode.load(), GM_SIDE_SCREENS);
  event(850, 460, 1, 0);
  EXPECT_EQ(gameMode.load(), GM_NONE);
}

// The pointer is drawn at the menu cursor: every step of the camp moves it to where the camp's
// poll saw the mouse, not where the level list took its last click.
TEST_F(CampEventTest, EveryStepPutsTheDrawnPointerWhereTheMouseIs) {
  units(2);
  menuCursorX = 790;
  menuCursorY = 732;
  const struct {
    int32_t x, y;
    int left;
  } steps[] = {{980, 740, 0}, {100, 540, 1}, {100, 540, 0}, {500, 300, 0}};
  for (const auto& p : steps) {
    event(p.x, p.y, p.left, 0);
    EXPECT_EQ(menuCursorX.load(), p.x);
    EXPECT_EQ(menuCursorY.load(), p.y);
  }
}

// A redrawn step asks for the next step at once; a pointer at rest on a help area (here "Fertig")
// redraws the help line once, and then leaves the camp to poll the pointer and buttons again.
TEST_F(CampEventTest, APointerRestingOnAHelpAreaLetsTheNextClickThrough) {
  units(2);
  gameMode = GM_SIDE_SCREENS;
  event(850, 460, 0, 0);
  EXPECT_EQ(inputEvent.load(), 1) << "the new help line is drawn and the next step asked for";
  event(850, 460, 0, 0);
  EXPECT_EQ(inputEvent.load(), 0) << "nothing changed: the camp waits for the pointer";
  event(850, 460, 1, 0);
  EXPECT_EQ(gameMode.load(), GM_NONE);
}

// The shop's popup opens over the help bar: while it shows, the help line stays empty, where it
// would show the help of the bar under the popup cut off at the popup's edge.
TEST_F(CampEventTest, WhileTheShopsPopupShowsTheHelpLineIsEmpty) {
  lngTable2.CacheShort("HTR03", "Kontexthilfe");
  event(330, 452, 0, 0);
  EXPECT_STREQ(campHelpText, "Kontexthilfe");
  commandBar.buttonCount = 2;
  for (const auto& [x, y] : {std::pair{330, 452}, {850, 460}}) {
    event(x, y, 0, 0);
    EXPECT_STREQ(campHelpText, "") << x << ", " << y;
  }
  commandBar.buttonCount = 0;
  event(330, 452, 0, 0);
  EXPECT_STREQ(campHelpText, "Kontexthilfe");
}

TEST_F(CampEventTest, ANameTypedAfterAClickOnTheCardIsWhatTheLevelLoaderGets) {
  ArmyUnit& u = add_unit(kHero);
  select(0);
  troop_of(u).text[0] = '\0';
  {
    DialogTypist typist(600, 70, {'r', 'o', 'l', 'f', 13});
    event(600, 70, 1, 0);
  }
  EXPECT_STREQ(armyCamp.GetRosterUnit(0)->name, "rolf");
  EXPECT_STREQ(troop_of(u).text, "rolf");
  {
    DialogTypist typist(600, 70, {'x', 27});  // Esc keeps the name
    event(600, 70, 1, 0);
  }
  EXPECT_STREQ(armyCamp.GetRosterUnit(0)->name, "rolf");
}

TEST_F(CampEventTest, ANewNameGoesIntoTheRosterUnitTheLevelLoaderReads) {
  add_unit(kHero);
  select(0);
  armyCamp.RenameSelected("Siegfried");
  EXPECT_STREQ(armyCamp.GetRosterUnit(0)->name, "Siegfried");
  EXPECT_STREQ(troop_of(*armyCamp.GetRosterUnit(0)).text, "Siegfried");
}

}  // namespace
}  // namespace camptest
