// The troop management screen on the campaign's active army: stored values, sales, orders,
// refills, promotions and value raises, with the questions answered from a script; its input step
// driven with set pointer words (help, controls, drops, naming).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "battle/troops/item_table.h"
#include "battle/troops/item_use.h"
#include "battle/troops/troop_tables.h"
#include "camp_fixture.h"
#include "campaign/troop_management.h"
#include "core/text_table.h"
#include "platform/sys/clock.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/hooks.h"
#include "ui/screen/modal_dialog.h"

namespace camptest {
namespace {

// scripted() is a free function that knows no fixture, so its log and its answer stand at
// namespace scope. SetUp resets both, and the tests count the entries to tell a refusal before the
// question from a "no" to it.
std::vector<std::string> questions;
bool answer = true;
bool scripted(const char* question) {
  questions.emplace_back(question);
  return answer;
}

class TroopManagementTest : public CampTest {
 protected:
  // Army 0 has to exist before army() is called, which dereferences that entry. The 1000 gold set
  // here is the base of the amounts expected in the tests.
  void SetUp() override {
    CampTest::SetUp();
    campaign.armies[0] = std::make_unique<CArmy>(0, "Haupt");
    campaign.activeArmy = 0;
    army().SetGold(1000);
    campaignConfirmPurchase = scripted;
    questions.clear();
    answer = true;
  }
  // The screen goes before the army it was opened on. The value 5 has bits 7 and 8 clear, so a
  // difficulty set by one test does not reach the next.
  void TearDown() override {
    screen.reset();
    campaign.armies[0].reset();
    settingsFlags = 5;
    CampTest::TearDown();
  }
  CArmy& army() { return *campaign.armies[0]; }
  // A unit of the army, stored after a battle when `figures` is given (of `maxFigures`).
  ArmyUnit& add(int type, int figures = 0, int maxFigures = 0) {
    army().AddUnits(type, 1, -1, nullptr);
    // The new unit is expected at the back of the list. Tests with two units look them up by type
    // after open() and do not rely on the order of adding.
    ArmyUnit& u = army().GetUnits().back();
    u.alive = static_cast<uint8_t>(figures);
    u.fullStrength = static_cast<uint8_t>(maxFigures);
    return u;
  }
  void open() { screen = std::make_unique<CTroopManagement>(); }
  // Selects without a click and needs open() first, as screen is null until then. Index and troop
  // must name the same unit: the index leads into the army, the slot into troops. The troop is
  // returned so that a test can set its value, level or experience.
  Troop& select(int index) {
    screen->selectedIndex = index;
    screen->selectedTroop = army().GetUnit(index).troopSlot.get();
    return *troops[screen->selectedTroop];
  }
  // The difficulty lies in bits 7 and 8: 3 << 7 is 0x180, the whole mask. Only 0 to 3 fit; a
  // larger number would spill into the bits above.
  static void set_difficulty(int d) {
    settingsFlags = (settingsFlags.load() & ~0x180u) | static_cast<uint32_t>(d) << 7;
  }
  std::unique_ptr<CTroopManagement> screen;
};

// Opening the screen cuts 34 and 31 to 30, the initiative 20 to 15 and the level 9 to 5. The
// cavalry, added without figures, shows the other case, where the values come from the troop.
TEST_F(TroopManagementTest, StoredValuesComeBackCappedAndNewUnitsTakeTheirTroopsValues) {
  ArmyUnit& stored = add(kRegiment, 4, 6);
  stored.meleeTotal = 34;
  stored.rangedTotal = 31;
  stored.initiative = 20;
  stored.level = 9;
  add(kCavalry);
  open();
  const ArmyUnit& s = army().GetUnit(0).unitTypeId == kRegiment ? army().GetUnit(0) : army().GetUnit(1);
  const ArmyUnit& n = army().GetUnit(0).unitTypeId == kRegiment ? army().GetUnit(1) : army().GetUnit(0);
  EXPECT_EQ(s.meleeTotal.get(), 30);
  EXPECT_EQ(s.rangedTotal.get(), 30);
  EXPECT_EQ(s.initiative.get(), 15);
  EXPECT_EQ(s.level.get(), 5);
  const Troop& t = *troops[s.troopSlot.get()];
  // The cap must reach the troop as well, where the unit's single melee total is split into a base
  // and a bonus.
  EXPECT_EQ(t.melee + t.meleeBonus, 30);
  EXPECT_EQ(t.figureCount, 4);
  const Troop& c = *troops[n.troopSlot.get()];
  EXPECT_EQ(n.fullStrength, c.fullStrength);
  EXPECT_EQ(n.meleeTotal.get(), c.melee + c.meleeBonus);
}

// A unit worth 200 with 5 of 10 figures counts 100, and difficulty 2 halves that to 50; at full
// strength and difficulty 0 it brings 95 percent, 190. Items follow their own scale, 80 percent at
// difficulty 2.
TEST_F(TroopManagementTest, SalePricesFollowFiguresAndDifficulty) {
  EXPECT_EQ(unit_sale_price(200, 5, 10, 2), 50);
  EXPECT_EQ(unit_sale_price(200, 1, 1, 0), 190);
  const struct { int difficulty, percent; } cases[] = {{0, 95}, {1, 90}, {2, 80}, {3, 75}};
  for (const auto& c : cases) EXPECT_EQ(item_sale_price(9, c.difficulty), itemTypes[9].price * c.percent / 100);
}

TEST_F(TroopManagementTest, SellingARegimentAsksAndPaysItsShareOfTheValue) {
  add(kRegiment, 3, 6);
  add(kHero, 1, 1);
  set_difficulty(2);
  open();
  const int regiment = army().GetUnit(0).unitTypeId == kRegiment ? 0 : 1;
  Troop& t = select(regiment);
  // With 3 of 6 figures a value of 200 counts 100, and difficulty 2 pays half of it, hence 1050
  // gold after the sale.
  t.value = 200;
  answer = false;
  EXPECT_FALSE(screen->SellSelected());
  ASSERT_EQ(questions.size(), 1u);
  answer = true;
  ASSERT_TRUE(screen->SellSelected());
  EXPECT_EQ(army().GetGold(), 1050);
  EXPECT_EQ(army().GetUnits().size(), 1u);
  // A hero is not sold.
  select(0);
  // The hero is the only unit left, so index 0 is his. He is refused before the question, which
  // keeps the count at the two asked for the regiment.
  EXPECT_FALSE(screen->SellSelected());
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(TroopManagementTest, AnItemSoldAtDifficultyThreeBringsThreeQuarters) {
  army().AddItems(9, 1);
  set_difficulty(3);
  open();
  ASSERT_TRUE(screen->SellItem(0));
  EXPECT_EQ(army().GetGold(), 1000 + itemTypes[9].price * 75 / 100);
  EXPECT_TRUE(army().GetItems().empty());
  // The pool is empty after the first sale, so index 0 is now out of range and has to be refused.
  EXPECT_FALSE(screen->SellItem(0));
}

TEST_F(TroopManagementTest, AnOrderGoesToOneRegimentOncePerMission) {
  add(kRegiment, 6, 6);
  add(kHero, 1, 1);
  open();
  const int regiment = army().GetUnit(0).unitTypeId == kRegiment ? 0 : 1;
  campaign.missionCount = 0;
  select(regiment);
  EXPECT_FALSE(screen->AwardOrder());  // before a mission
  campaign.CountMission();
  // With two units in the army, 1 - regiment is the index of the other one, the hero.
  select(1 - regiment);
  EXPECT_FALSE(screen->AwardOrder());  // a single figure
  select(regiment);
  ASSERT_TRUE(screen->AwardOrder());
  EXPECT_EQ(army().GetUnit(regiment).fearless, 1);
  EXPECT_EQ(campaign.GetMissionCount(), 0);
  // Awarding the order set the mission count back to 0. Counting a mission again leaves the
  // decoration as the only reason for the next refusal.
  campaign.CountMission();
  EXPECT_FALSE(screen->AwardOrder());  // already decorated
  // Only the successful award asked; the three refusals came before any question.
  EXPECT_EQ(questions.size(), 1u);
}

// Two of six figures are missing, so a value of 300 costs 300 * 2 / 6 = 100 gold. The experience
// of the four old figures is spread over six: 90 * 4 / 6 = 60.
TEST_F(TroopManagementTest, ReplenishingPaysForTheMissingFiguresAndDilutesExperience) {
  ArmyUnit& u = add(kRegiment, 4, 6);
  u.experience = 90;
  open();
  Troop& t = select(0);
  t.value = 300;
  screen->Replenish();
  EXPECT_EQ(army().GetGold(), 1000 - 300 * 2 / 6);
  EXPECT_EQ(army().GetUnit(0).experience.get(), 60);
  // Strength and experience are held twice, in the army's unit and in its troop, and a refill has
  // to bring both up to date.
  EXPECT_EQ(army().GetUnit(0).alive, army().GetUnit(0).fullStrength);
  EXPECT_EQ(t.figureCount, t.fullStrength);
  EXPECT_EQ(t.experience.get(), 60);
  screen->Replenish();  // nothing missing now
  EXPECT_EQ(questions.size(), 1u);
}

TEST_F(TroopManagementTest, HeroesArePromotedBelowLevelThreeAndValueRaisesStopAtFive) {
  add(kHero, 1, 1);
  open();
  Troop& t = select(0);
  // The level is set on the troop alone; the unit keeps its own. That is why the two levels differ
  // further down although the raises move both.
  t.level = 2;
  t.experience = 1500;
  EXPECT_TRUE(screen->CanPromote());
  // 3000 is more than 3 x 750, so only the level limit for heroes can refuse here.
  t.level = 3;
  t.experience = 3000;
  EXPECT_FALSE(screen->CanPromote());
  t.level = 3;
  // Three raises are tried from level 3: the first two lead to 5 and the third does nothing.
  screen->RaiseValue(kRaiseMelee);
  screen->RaiseValue(kRaiseRanged);
  screen->RaiseValue(kRaiseInitiative);
  EXPECT_EQ(t.level, 5);
  EXPECT_EQ(army().GetUnit(0).level.get(), 2);  // the unit's level moved by the same two steps
  const int melee = army().GetUnit(0).meleeTotal.get();
  screen->RaiseValue(kRaiseMelee);
  EXPECT_EQ(army().GetUnit(0).meleeTotal.get(), melee);
  // A promotion still goes through at level 5, where the other raises stop. It sets both levels to
  // 1 and clears the unit's experience.
  screen->RaiseValue(kRaisePromotion);
  EXPECT_EQ(t.level, 1);
  EXPECT_EQ(army().GetUnit(0).level.get(), 1);
  EXPECT_EQ(army().GetUnit(0).experience.get(), 0);
}

// The screen's input step with set pointer words on a fake clock.
class TroopManagementEventTest : public TroopManagementTest {
 protected:
  void SetUp() override {
    TroopManagementTest::SetUp();
    plat::set_clock(&clock);
    // The expected help lines and questions are compared with these texts, so they must be in the
    // table before the screen looks them up.
    for (const auto& [key, text] : kTexts) lngTable2.CacheShort(key, text);
    shown = nullptr;
    // The lambda captures nothing and reaches the screen through the static pointer; -1 stands for
    // no screen.
    battleUiHooks.managedTroop = [] { return shown ? shown->GetSelectedTroop() : -1; };
  }
  // The pointer is cleared before the base class destroys the screen, so the hook cannot read a
  // dead object. The clock is a member of the fixture and has to be detached before it goes.
  void TearDown() override {
    shown = nullptr;
    plat::set_clock(nullptr);
    mouseDeltaX = mouseDeltaY = 0;
    leftButton = rightButton = 0;
    TroopManagementTest::TearDown();
  }
  // Hides the base version, which is not virtual. A test that called the base one would leave the
  // hook answering -1.
  void open() {
    TroopManagementTest::open();
    shown = screen.get();
  }
  // One event at (x, y) with the buttons as given.
  void event(int32_t x, int32_t y, int left, int right = 0) {
    mouseX = x;
    mouseY = y;
    leftButton = left;
    rightButton = right;
    // A leftover event is cleared first, so that the step sees only the pointer words set above.
    inputEvent = 0;
    screen->HandleEvent(IE_MOUSE);
    clock.AdvanceMs(100);
  }
  // A click: pressed, then released.
  void click(int32_t x, int32_t y) {
    event(x, y, 1);
    event(x, y, 0);
  }
  // Index of the first army unit of the type.
  int index_of(int type) {
    // The result is -1 when no such unit exists. Callers hand it straight to select(), so the type
    // must be in the army.
    for (int i = 0; i < static_cast<int>(army().GetUnits().size()); ++i)
      if (army().GetUnit(i).unitTypeId == type) return i;
    return -1;
  }
  // The actions of the command bar's popup.
  static std::vector<int32_t> popup_actions() {
    std::vector<int32_t> out;
    // With no buttons the list stays empty, which the promotion test reads as no popup being open.
    for (int i = 0; i < commandBar.buttonCount.load(); ++i) out.push_back(commandBar.buttons[i].action);
    return out;
  }

  // The umlauts are single bytes written as hex escapes. Such an escape swallows every hex digit
  // after it; here an s or an r ends it, but a letter from a to f would need the string to be
  // split.
  static constexpr std::pair<const char*, const char*> kTexts[] = {
      {"HTR05", "Aufwerten"},
      {"HTR06", "Aufl\xF6sen"},
      {"HTR07", "Orden verleihen"},
      {"HTR12", "Truppenverwaltung verlassen"},
      {"EINVERK", "Wollen Sie die Einheit %s f\xFCr %dGold verkaufen?"},
      {"DINGVERK", "Wollen Sie %s f\xFCr %dGold verkaufen?"},
      {"ORDENV", "Wollen Sie der Einheit %s den Orden verleihen?"},
  };
  static inline const CTroopManagement* shown = nullptr;
  plat::FakeClock clock;
};

TEST_F(TroopManagementEventTest, HelpLinesNameTheScreensOwnControls) {
  add(kRegiment, 6, 6);
  open();
  const struct {
    int32_t x, y;
    const char* help;
  } cases[] = {
      {850, 460, "Truppenverwaltung verlassen"},
      {105, 150, "Aufwerten"},
      {180, 270, "Aufl\xF6sen"},
      {60, 400, "Orden verleihen"},
  };
  for (const auto& c : cases) {
    event(c.x, c.y, 0);
    EXPECT_STREQ(campHelpText, c.help) << c.x << ", " << c.y;
  }
}

TEST_F(TroopManagementEventTest, ThePromotionClickOpensTheRaisePageOnlyWhenThePromotionIsDue) {
  add(kHero, 1, 1);
  open();
  const struct {
    int level, experience;
    int32_t x;
    bool opens;
  } cases[] = {
      {2, 1500, 90, true},
      {2, 1499, 90, false},   // 2 x 750 not reached
      {3, 3000, 90, false},   // heroes stop at level 3
      {2, 1500, 165, false},  // the help's area, beside the control
  };
  for (const auto& c : cases) {
    Troop& t = select(0);
    t.level = static_cast<uint8_t>(c.level);
    t.experience = static_cast<uint16_t>(c.experience);
    // The press alone opens the page; no release is sent before the popup is read.
    event(c.x, 150, 1);
    const std::vector<int32_t> actions = popup_actions();
    EXPECT_EQ(!actions.empty(), c.opens) << "level " << c.level << ", experience " << c.experience << ", x " << c.x;
    if (c.opens) {
      EXPECT_NE(std::find(actions.begin(), actions.end(), kRaiseMelee), actions.end());
      EXPECT_NE(std::find(actions.begin(), actions.end(), kRaiseInitiative), actions.end());
      // The page offers the values to raise, but not the promotion itself again.
      EXPECT_EQ(std::find(actions.begin(), actions.end(), kRaisePromotion), actions.end());
    }
    event(500, 750, 1);  // a click elsewhere closes the popup
    event(500, 750, 0);
  }
}

TEST_F(TroopManagementEventTest, SaleAndOrderClicksAskFirstAndActOnlyOnYes) {
  add(kRegiment, 6, 6);
  add(kHero, 1, 1);
  set_difficulty(0);
  open();
  campaign.CountMission();
  const int regiment = index_of(kRegiment);
  select(regiment);
  // The button's light is worked out in the input step, so one event without a press has to run
  // before orderLit is read.
  event(500, 750, 0);
  EXPECT_TRUE(screen->orderLit) << "the order button is lit for a regiment after a mission";

  // A "no" must leave the order unspent, since the same click is to award it right afterwards.
  answer = false;
  click(60, 400);
  EXPECT_EQ(army().GetUnit(regiment).fearless, 0);
  answer = true;
  click(60, 400);
  EXPECT_EQ(army().GetUnit(regiment).fearless, 1);
  EXPECT_FALSE(screen->orderLit);
  click(60, 400);  // decorated: no further question
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[1].find("den Orden verleihen"), std::string::npos);

  const int hero = index_of(kHero);
  select(hero);
  click(180, 270);  // heroes are not sold
  EXPECT_EQ(questions.size(), 2u);
  Troop& t = select(index_of(kRegiment));
  // At full strength and difficulty 0 the price is 95 percent of 200, the 190 that the fourth
  // question names.
  t.value = 200;
  answer = false;
  click(180, 270);
  EXPECT_EQ(army().GetUnits().size(), 2u);
  answer = true;
  click(180, 270);
  ASSERT_EQ(questions.size(), 4u);
  EXPECT_NE(questions[3].find("f\xFCr 190Gold"), std::string::npos) << questions[3];
  EXPECT_EQ(army().GetUnits().size(), 1u);
  EXPECT_EQ(army().GetGold(), 1190);
  EXPECT_EQ(screen->gold, 1190) << "the help bar shows the army's gold";
  EXPECT_EQ(screen->selectedIndex, -1);

  // Set to another mode first, so that GM_NONE can only come from the click.
  gameMode = GM_SIDE_SCREENS;
  event(850, 460, 1);
  EXPECT_EQ(gameMode.load(), GM_NONE) << "\"Fertig\" leaves";
}

TEST_F(TroopManagementEventTest, DropsGiveThroughTheArmyAndTheShopButtonSellsAtTheReducedPrice) {
  add(kHero, 1, 1);
  set_difficulty(3);
  open();
  ArmyUnit& hero = army().GetUnit(0);
  int id = 0;
  // Takes the first item the hero may use. Searching from 1 leaves 0 free to mean that none was
  // found.
  for (int i = 1; i < kItemTypes - 1 && id == 0; ++i)
    if (may_use_item(hero.troopSlot.get(), i)) id = i;
  ASSERT_NE(id, 0);
  // Onto the unit: into the first empty slot twice; with both full the third stays in the pool.
  army().AddItems(id, 3);
  for (int k = 0; k < 3; ++k) {
    // The item is on the pointer after this call; the event with the button up is the drop.
    screen->PickPoolItem(0);
    event(100, 540, 0);
  }
  // A unit's slot holds the item's number plus one, with 0 for empty, while the pool holds the
  // plain number.
  EXPECT_EQ(hero.items[0], id + 1);
  EXPECT_EQ(hero.items[1], id + 1);
  EXPECT_EQ(hero.items[2], 0);
  EXPECT_EQ(army().GetItems(), (std::vector<uint16_t>{static_cast<uint16_t>(id)}));
  EXPECT_EQ(dragMode, 0);
  EXPECT_EQ(screen->dragItem, -1);

  // Onto the shop button: asked first; an item of price 100 brings 75 at difficulty 3. Just above
  // the button's drop area it falls back into the pool.
  ASSERT_EQ(itemTypes[49].price.get(), 100);
  const struct {
    int32_t y;
    bool yes;
    size_t questionsAfter;
    int32_t goldAfter;
    bool sold;
  } cases[] = {{450, false, 1, 1000, false}, {415, true, 1, 1000, false}, {450, true, 2, 1075, true}};
  // The pool is replaced, so index 0 is item 49 and not the one left over. The order of the cases
  // matters: the first two return the item to the pool, and the last sells it.
  army().GetItems() = {49};
  for (const auto& c : cases) {
    answer = c.yes;
    screen->PickPoolItem(0);
    event(200, c.y, 0);
    EXPECT_EQ(questions.size(), c.questionsAfter) << c.y << (c.yes ? " yes" : " no");
    EXPECT_EQ(army().GetGold(), c.goldAfter) << c.y << (c.yes ? " yes" : " no");
    EXPECT_EQ(army().GetItems().empty(), c.sold) << c.y << (c.yes ? " yes" : " no");
    EXPECT_EQ(dragMode, 0);
  }
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[1].find("f\xFCr 75Gold"), std::string::npos) << questions[1];
}

TEST_F(TroopManagementEventTest, ANameTypedAfterAClickOnTheCardGoesIntoTheArmysUnit) {
  add(kHero, 1, 1);
  open();
  // The old name is emptied so that the typed letters make up the whole new one.
  select(0).text[0] = '\0';
  {
    // Code 13 is Enter, which accepts the name. Each typist has its own block, so the first is
    // gone before the second is made.
    DialogTypist typist(600, 70, {'r', 'o', 'l', 'f', 13});
    event(600, 70, 1);
  }
  EXPECT_STREQ(army().GetUnit(0).name, "rolf");
  {
    DialogTypist typist(600, 70, {'x', 27});  // Esc keeps the name
    event(600, 70, 1);
  }
  EXPECT_STREQ(army().GetUnit(0).name, "rolf");
}

}  // namespace
}  // namespace camptest
