// The army purchase screen: a generated script's menu entered through the run time, its offers read
// from a generated unit archive, its buttons clicked with the mouse, and the roster it hands over.
#include <cstdio>

#include "battle/control/mission_opcodes.h"
#include "battle/troops/item_table.h"
#include "battle/troops/troop_records.h"
#include "callback_fixture.h"
#include "campaign/roster_handover.h"
#include "core/text_table.h"
#include "platform/sys/paths.h"
#include "ui/menu/army_purchase.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_callbacks.h"

namespace {

using callbacktest::kItemPicture;
using callbacktest::kUnitPicture;

// The hero costs one more than the 299 gold that the refusal test leaves in the edit field, so
// that test probes the price limit by a single coin.
constexpr int kRegimentPrice = 10, kHeroPrice = 300;
// Buttons in script order.
enum { FERTIG, CLEAR, ST1, ST2, ST3, BUY, BACK };

// Fields not set here stay zero: class 0 makes a plain regiment, and the missing ranged value is
// what the panel shows as " - ". Melee 7 and bonus 2 are kept different so that the expected sum 9
// cannot come from either field alone.
Troop unit(const char* name, uint8_t side, uint16_t price, uint8_t figures) {
  Troop t{};
  std::snprintf(t.name, sizeof t.name, "%s", name);
  t.side = side;
  t.value = price;
  t.fullStrength = figures;
  t.hitPoints = 20;
  t.unitValue229 = 5;
  t.melee = 7;
  t.meleeBonus = 2;
  return t;
}

// Each test starts in a freshly entered purchase menu. The archive, the text table and the
// player's side are globals that must be ready before the menu is entered, because its OnInit
// function already calls InitArmeeKauf; TearDown puts them back before the base fixture ends.
class PurchaseTest : public callbacktest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    // Types 0 a regiment and 1 a hero of realm 1, 2 an orc, 3 a mounted hero (never offered), 4 a
    // record cut off by the end of the data file.
    Troop hero = unit("Held", 1, kHeroPrice, 1);
    // Class 20 sets the hero apart from the regiment, along with its price and single figure; the
    // offers list it as kind 'H' instead of 'E'.
    hero.troopClass = 20;
    Troop rider = unit("Reiterheld", 1, 50, 1);
    rider.troopClass = 20;
    // Side, class and figures equal those of the hero that is offered, and the price is
    // affordable, so this field is what must keep the rider out of the list.
    rider.groupClass = 162;
    std::vector<uint8_t> data;
    std::vector<testdata::RawKey> keys;
    for (const Troop& t : {unit("Speertr\xE4ger", 1, kRegimentPrice, 6), hero, unit("Ork", 4, 40, 6), rider}) {
      // The offset is taken before the record is appended, so it is the record's first byte: 0 for
      // the first unit, sizeof(Troop) for the second, and so on.
      keys.push_back({static_cast<int32_t>(data.size()), static_cast<int32_t>(sizeof t)});
      const auto* p = reinterpret_cast<const uint8_t*>(&t);
      data.insert(data.end(), p, p + sizeof t);
    }
    // The key starts 100 bytes before the end of the data but claims the length of a whole record,
    // so reading it would run past the last byte.
    keys.push_back({static_cast<int32_t>(data.size() - 100), static_cast<int32_t>(sizeof(Troop))});
    const std::string dir = (home.drive_c() / "data").string();
    ASSERT_TRUE(
        testdata::write_archive(dir + "/new_unit.dat", dir + "/new_unit.key", testdata::ArchiveImage{data, keys}));
    // unitLib is shared by the whole program, so what it may still hold is closed before it is
    // opened on the generated pair.
    close_lib(&unitLib);
    ASSERT_NE(open_lib(&unitLib, "c:\\data\\new_unit.dat", "c:\\data\\new_unit.key", 0), nullptr);
    // Item n is named "Ding n", which lets a test build the expected label from an entry's source
    // number alone. Numbering starts at 1, so item 0 gets no text.
    std::vector<std::pair<std::string, std::string>> texts{{"NAH_L", "Nahkampf"}};
    for (int id = 1; id < kItemTypes; ++id)
      texts.push_back({"DING" + std::to_string(id), "Ding " + std::to_string(id)});
    ASSERT_TRUE(testdata::write_lng((home.drive_c() / "deu1.lng").string(), texts));
    ASSERT_EQ(lngTable1.Open("c:\\deu1.lng"), 1);
    playerSide[0] = 1;
    // The order of the elements matters: the tests reach them by index. Edit 0 holds the gold,
    // list 0 the offers, list 1 the army, and the buttons must follow the enum above. Four buttons
    // share add_unit and differ only in caption and place.
    enter({"DEF_MENU:Armeekauf",
           "DEF_FUNK:f",
           "MODE:OnInit",
           "DEF_ACTION:",
           "CALLBACK:InitArmeeKauf",
           "ACTION_END",
           "FUNK_END",
           "DEF_EDIT:",
           "CHARS:20",
           "EDIT_END",
           "DEF_BUTTON:Fertig",
           "POS:10,700,80,30",
           "DEF_ACTION:",
           "CALLBACK:KaufeArmee",
           "ACTION_END",
           "BUTTON_END",
           "DEF_BUTTON:Clear",
           "POS:100,700,80,30",
           "CALLBACK:clear_unit",
           "BUTTON_END",
           "DEF_BUTTON:St.1",
           "POS:200,700,80,30",
           "CALLBACK:add_unit",
           "BUTTON_END",
           "DEF_BUTTON:St.2",
           "POS:300,700,80,30",
           "CALLBACK:add_unit",
           "BUTTON_END",
           "DEF_BUTTON:St.3",
           "POS:400,700,80,30",
           "CALLBACK:add_unit",
           "BUTTON_END",
           "DEF_BUTTON:>>",
           "POS:500,700,80,30",
           "CALLBACK:add_unit",
           "BUTTON_END",
           "DEF_BUTTON:<<",
           "POS:600,700,80,30",
           "CALLBACK:del_unit",
           "BUTTON_END",
           "DEF_LISTBOX:Einheiten Liste",
           "POS:100,200,300,200",
           "ESIZE:280,18,300,20",
           "CALLBACK:AlleEinheiten",
           "OWNERTEXT",
           "LISTBOX_END",
           "DEF_LISTBOX:Armee Liste",
           "POS:600,200,300,200",
           "ESIZE:280,28,300,30",
           "CALLBACK:MeineEinheiten",
           "OWNERTEXT",
           "LISTBOX_END",
           "MENU_END"});
    offers = element<MenuListBox>(MENU_LISTBOX, 0);
    army = element<MenuListBox>(MENU_LISTBOX, 1);
    ASSERT_NE(army, nullptr);
  }
  // The counts are zeroed by hand along with closing the stream, so that no later test finds
  // texts, a roster or a player's side left over from this one.
  void TearDown() override {
    close_lib(&unitLib);
    lngTable1.stream.Close();
    lngTable1.shortCount = lngTable1.longCount = 0;
    rosterCount = rosterPresent = 0;
    playerSide[0] = -1;
    CallbackTest::TearDown();
  }
  // Clicks row n of a list.
  static void pick(const MenuListBox* l, int row) { click(l->rect.x + 50, l->rect.y + row * l->rowHeight + 5); }
  // The first offered item that costs something, and its row.
  int first_item_row() const {
    // Kind 0 marks an item, as units carry 'E' or 'H'. Free items are passed over because buying
    // or refunding one would not change the gold the tests compare.
    for (size_t i = 0; i < purchaseCatalogue.size(); ++i)
      if (purchaseCatalogue[i].kind == 0 && purchaseCatalogue[i].cost > 0) return static_cast<int>(i);
    return -1;
  }
  // Both pointers are looked up once in SetUp, after the menu is entered, and are not freed by the
  // fixture.
  MenuListBox* offers = nullptr;
  MenuListBox* army = nullptr;
};

TEST_F(PurchaseTest, EnteringShowsTheStartGoldAnEmptyArmyAndOnlyTheBuyButton) {
  EXPECT_EQ(edit_text(0), "3500");
  EXPECT_EQ(army->itemCount, 0);
  for (int b : {ST1, ST2, ST3}) EXPECT_TRUE(hidden(b)) << b;
  EXPECT_FALSE(hidden(BUY));
}

TEST_F(PurchaseTest, TheOffersAreTheRealmsUnitsWithTheirKindsThenItsItems) {
  ASSERT_GE(purchaseCatalogue.size(), 2u);
  // A label is the price, two spaces and the name. The hex escape ends after E4 because the
  // following 'g' is not a hex digit.
  EXPECT_STREQ(purchaseCatalogue[0].label, "10  Speertr\xE4ger");
  EXPECT_EQ(purchaseCatalogue[0].kind, 'E');
  EXPECT_EQ(purchaseCatalogue[0].melee, 9) << "melee and its bonus";
  EXPECT_STREQ(purchaseCatalogue[1].label, "300  Held");
  EXPECT_EQ(purchaseCatalogue[1].kind, 'H');
  // For a unit, source is its type number in the archive; for an item it is the index into
  // itemTypes, as the loop below uses it.
  EXPECT_EQ(purchaseCatalogue[1].source, 1);
  // Units come first, so with two of them accepted every row from 2 on has to be an item, either
  // of side 0 or of the player's realm 1.
  for (size_t i = 2; i < purchaseCatalogue.size(); ++i) {
    const PurchaseEntry& e = purchaseCatalogue[i];
    EXPECT_EQ(e.kind, 0) << "no orc, no mounted hero, no record past the data file: " << e.label;
    EXPECT_TRUE(itemTypes[e.source].side == 0 || itemTypes[e.source].side == 1) << e.label;
    char label[90];
    std::snprintf(label, sizeof label, "%d  Ding %d", e.cost, e.source);
    EXPECT_STREQ(e.label, label);
  }
  EXPECT_EQ(offers->itemCount, static_cast<int32_t>(purchaseCatalogue.size()));
}

TEST_F(PurchaseTest, AHeroOfferShowsTheThreeStrengthButtonsAndEachBuysAtThePlainPrice) {
  pick(offers, 1);
  EXPECT_EQ(offers->selectedRow, 1);
  for (int b : {ST1, ST2, ST3}) EXPECT_FALSE(hidden(b)) << b;
  EXPECT_TRUE(hidden(BUY));
  // The strength choice does not alter the price: the third button also leaves 3500 - 300 = 3200.
  press(ST3);
  EXPECT_EQ(edit_text(0), std::to_string(3500 - kHeroPrice));
  EXPECT_EQ(army->itemCount, 1);
  pick(offers, 0);
  EXPECT_TRUE(hidden(ST1));
  EXPECT_FALSE(hidden(BUY));
}

TEST_F(PurchaseTest, AnItemShowsUnderItsUnitAndIsTakenBackBeforeTheUnit) {
  pick(offers, 1);
  press(ST1);
  const int item = first_item_row();
  ASSERT_GT(item, 1);
  // With topRow at the item, the click on visible row 0 selects it, while selectedRow still counts
  // from the start of the catalogue and so equals item.
  offers->topRow = item;  // scrolled to it
  pick(offers, 0);
  ASSERT_EQ(offers->selectedRow, item);
  // The item goes to the unit selected in the army list, so that row is picked before buying.
  pick(army, 0);
  press(BUY);
  const int cost = purchaseCatalogue[item].cost;
  EXPECT_EQ(edit_text(0), std::to_string(3500 - kHeroPrice - cost));
  const auto texts = draw();
  const auto* unitRow = find_text(texts, "300  Held");
  // The offers list is scrolled to the same item and draws the same label, so the left edge, 600 +
  // 30 = 630, is given to find the army's copy.
  const auto* itemRow = find_text(texts, purchaseCatalogue[item].label, army->rect.x + 30);
  ASSERT_NE(unitRow, nullptr);
  ASSERT_NE(itemRow, nullptr);
  EXPECT_EQ(itemRow->rect.top, unitRow->rect.top + 12) << "under the unit's name";
  EXPECT_EQ(itemRow->rect.left, army->rect.x + 30);
  EXPECT_EQ(picture_at(850 + 2, 20 + 2), kItemPicture) << "the army panel shows the item";
  EXPECT_EQ(picture_at(693 + 2, 150 - 2), kUnitPicture) << "and the unit, standing on the panel's bottom";

  press(BACK);
  EXPECT_EQ(edit_text(0), std::to_string(3500 - kHeroPrice));
  EXPECT_EQ(army->itemCount, 1) << "the first take-back refunds only the item";
  press(BACK);
  EXPECT_EQ(edit_text(0), "3500");
  EXPECT_EQ(army->itemCount, 0);
}

TEST_F(PurchaseTest, ClearRefundsEveryUnitAndItem) {
  for (int i = 0; i < 3; ++i) {
    pick(offers, 0);
    press(BUY);
  }
  const int item = first_item_row();
  // The selections are written directly, which avoids scrolling; army row 2 is the third regiment
  // bought.
  offers->selectedRow = item;
  army->selectedRow = 2;
  press(BUY);
  ASSERT_EQ(edit_text(0), std::to_string(3500 - 3 * kRegimentPrice - purchaseCatalogue[item].cost));
  // A planted count shows that clearing also empties a roster handed over earlier, instead of
  // merely finding it at zero.
  rosterCount = 7;
  press(CLEAR);
  EXPECT_EQ(edit_text(0), "3500");
  EXPECT_EQ(army->itemCount, 0);
  EXPECT_TRUE(purchaseArmy.empty());
  EXPECT_EQ(rosterCount, 0);
}

TEST_F(PurchaseTest, FertigHandsTheArmyToTheRosterAndAnEmptyArmyLeavesNone) {
  rosterPresent = 0;
  press(FERTIG);
  EXPECT_EQ(rosterPresent, 0);
  EXPECT_EQ(rosterCount, 0);

  // The hero is bought first, so it takes roster place 0 and the regiment place 1, where the item
  // is then added.
  pick(offers, 1);
  press(ST2);
  pick(offers, 0);
  press(BUY);
  const int item = first_item_row();
  offers->selectedRow = item;
  army->selectedRow = 1;
  press(BUY);
  press(FERTIG);
  EXPECT_EQ(rosterPresent, 1);
  ASSERT_EQ(rosterCount, 2);
  EXPECT_EQ(rosterTable[0], 1u);
  // The low half of an entry is the unit type and the high half the item: regiment type 0 with
  // item 5 would give 0x00050000. The hero's entry is plain 1, as it carries no item.
  EXPECT_EQ(rosterTable[1], static_cast<uint32_t>(purchaseCatalogue[item].source) << 16);
}

TEST_F(PurchaseTest, TheArmyTakesTwoHundredNinetyNineEntriesAndRefusesMore) {
  MenuCallback buy = find_menu_callback("add_unit");
  MenuButton* button = element<MenuButton>(MENU_BUTTON, BUY);
  offers->selectedRow = 0;
  // With this much gold a refusal can only come from the size of the army: 299 regiments cost just
  // 2990.
  menu_set_edit_text(0, "100000");
  // The first 298 purchases call the callback directly; the two at the limit go through real
  // clicks.
  for (int i = 0; i < 298; ++i) buy(CALLBACK_CLICK, &button->head, 0, 0);
  ASSERT_EQ(army->itemCount, 298);
  press(BUY);
  EXPECT_EQ(army->itemCount, 299) << "the 299th is accepted";
  press(BUY);
  EXPECT_EQ(army->itemCount, 299) << "the 300th is refused";
  EXPECT_EQ(edit_text(0), std::to_string(100000 - 299 * kRegimentPrice));
}

TEST_F(PurchaseTest, AnOfferDearerThanTheGoldLeftIsNotBought) {
  menu_set_edit_text(0, "299");
  pick(offers, 1);
  press(ST1);
  EXPECT_EQ(army->itemCount, 0);
  EXPECT_EQ(edit_text(0), "299");
}

TEST_F(PurchaseTest, TheOfferPanelShowsTheSelectedUnitsValues) {
  pick(offers, 1);
  const auto texts = draw();
  EXPECT_TRUE(drawn(texts, "Nahkampf"));
  EXPECT_TRUE(drawn(texts, " - ")) << "no ranged value";
  EXPECT_EQ(picture_at(71 + 2, 150 - 2), kUnitPicture);
  const auto* selected = find_text(texts, "300  Held");
  ASSERT_NE(selected, nullptr);
}

}  // namespace
