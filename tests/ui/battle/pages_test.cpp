// The command bar's button lists: where the popup opens, which rows a troop's page offers, the
// bottom panel's icons and the buying lists.
#include <algorithm>
#include <string>
#include <vector>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "core/text_table.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/hooks.h"
#include "ui/battle/interface_words.h"
#include "view/level_inputs.h"

namespace {

using gh2test::TroopSetup;
using Actions = std::vector<int>;

// Each test sets up a troop, the pointer or the game's hooks, has the command bar build a page or
// select a troop, and reads back the resulting buttons. BuildButtons fills the popup's text rows
// for a troop, or -1 for none, and a page number, while SetTroop also brings the icons of the
// bottom panel. Both kinds share one button array, so the tests filter by kind and mostly compare
// the action numbers in order. Hooks and troop fields have to be set before the build, since the
// buttons are not recomputed until the next call.
bool has(const Actions& actions, int action) {
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

// The order and any repeats are kept, so a test can count how often an action occurs.
Actions icon_actions(const std::vector<CommandButton>& icons) {
  Actions out;
  for (const CommandButton& b : icons) out.push_back(b.action);
  return out;
}

TEST_F(CommandBarTest, PopupNearTheRightEdgeOpensLeftOfThePointer) {
  mouseX = 680;
  mouseY = 100;
  commandBar.BuildButtons(-1, 15);
  // The popup's right side, 488 + 150 = 638, ends 42 pixels left of the pointer at 680. With the
  // pointer at 600 the popup opens to the right instead, again 42 pixels away: 642.
  EXPECT_EQ(popupX.load(), 488);
  const auto rows = buttons(kTextRow);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].x, 488);
  EXPECT_EQ(rows[0].hotRight, 488 + 150);
  // The first row starts at the pointer's y of 100 and each row is 18 high.
  EXPECT_EQ(rows[1].y, 118);

  mouseX = 600;
  commandBar.BuildButtons(-1, 15);
  EXPECT_EQ(popupX.load(), 642);
}

TEST_F(CommandBarTest, LongPageIsPushedUpToEndAt760) {
  add({.slot = 1, .col = 1, .row = 1, .figures = 6});
  mouseY = 700;
  commandBar.BuildButtons(-1, 15);  // opens the popup at the pointer
  commandBar.BuildButtons(1, 2);    // nine rows, opened where the game menu stood
  const auto rows = buttons(kTextRow);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows.back().hotBottom, 760);
  // Nine rows of 18 take 162 pixels. Opened at 700 they would end at 862, so the page is moved up
  // to start at 598.
  EXPECT_EQ(rows.front().y, 760 - 9 * 18);
  // The hit rectangle has to move with the drawn row, or clicks would land on the wrong entry.
  EXPECT_EQ(rows.front().hotTop, rows.front().y);
}

TEST_F(CommandBarTest, NewPageReplacesTheRowsAndKeepsTheIcons) {
  add({.slot = 1, .col = 1, .row = 1});
  commandBar.SetTroop(1);
  const int icons = static_cast<int>(buttons(kIconButton).size());
  ASSERT_GT(icons, 0);
  commandBar.BuildButtons(1, 15);
  commandBar.BuildButtons(1, 16);
  // The rows of page 15 are gone: a build replaces the text rows and does not add to them.
  EXPECT_EQ(row_actions(), (Actions{57, 58}));
  EXPECT_EQ(static_cast<int>(buttons(kIconButton).size()), icons);
  commandBar.BuildButtons(1, 99);  // no such page: the rows go, nothing comes
  EXPECT_TRUE(row_actions().empty());
}

TEST_F(CommandBarTest, TroopInMeleeIsOfferedOnlyFlightAndItsCard) {
  const int t = add({.slot = 1, .col = 1, .row = 1, .figures = 5});
  troops[t]->state = B_KAMPF;
  // Outside melee the group link and the item would each bring rows of their own; here they are
  // set to show that melee suppresses them.
  troops[t]->groupLink = 1 * 65536 + 0xffff;
  troops[t]->items[0] = 3;
  commandBar.BuildButtons(t, 0);
  EXPECT_EQ(row_actions(), (Actions{7, kCardAction}));
  // The card row is 82 pixels high, unlike the 18 of a normal text row.
  EXPECT_EQ(buttons(kTextRow).back().hotBottom - buttons(kTextRow).back().hotTop, 82);

  const int single = add({.slot = 2, .col = 3, .row = 1});
  troops[single]->state = B_KAMPF;
  commandBar.BuildButtons(single, 0);
  EXPECT_EQ(row_actions(), (Actions{kCardAction}));
}

TEST_F(CommandBarTest, FormationsNeedMoreThanThreeFigures) {
  for (int figures : {3, 4}) {
    const int t = add({.slot = figures, .col = 0, .row = figures - 3, .figures = figures});
    // The mask allows the formations behind rows 25, 24, 23 and 28, so with three figures it is
    // the figure count alone that holds them back.
    troops[t]->allowedFormations = 8 | 4 | 2 | 64;
    activeTroop = t;
    commandBar.SetTroop(t);
    const Actions rows = row_actions(), icons = icon_actions(buttons(kIconButton));
    const bool offered = figures > 3;
    // The icons cover all eight actions from 22 to 29, more than the mask brings as rows.
    for (int action = 22; action <= 29; ++action) EXPECT_EQ(has(icons, action), offered) << figures << " " << action;
    EXPECT_EQ(has(rows, 25) && has(rows, 24) && has(rows, 23) && has(rows, 28), offered) << figures;
    EXPECT_FALSE(has(rows, 26)) << "needs more than five figures";
  }
}

TEST_F(CommandBarTest, LongOrdersPageOffersOneFormationsRow) {
  const int t = add({.slot = 1, .col = 0, .row = 0, .figures = 10, .shots = 4, .range = 6});
  troops[t]->allowedFormations = 0xff;
  troops[t]->groupLink = 1 * 65536 + 0xffff;  // row 42
  troops[t]->state = B_BEWEGEN;               // row 69
  troops[t]->subClass = 134;                  // row 86
  commandBar.BuildButtons(t, 0);
  // Four order rows come before the formations here, so row 34 stands in for the whole list. Once
  // the group link is gone three remain, and the six formation rows are listed one by one.
  EXPECT_EQ(row_actions(), (Actions{42, 69, 20, 86, 34, kCardAction}));
  troops[t]->missileFlags = 1;  // fire ammunition loaded
  troops[t]->groupLink = 0;
  commandBar.BuildButtons(t, 0);
  // Loaded fire ammunition also exchanges action 20 for 21 in the same place.
  EXPECT_EQ(row_actions(), (Actions{69, 21, 86, 25, 26, 27, 24, 23, 28, kCardAction}));
}

TEST_F(CommandBarTest, OnlyReadyItemsAreListedEachWithItsAbilityRow) {
  lngTable1.CacheShort("DING6", "Zauberring");
  lngTable1.CacheShort("DING12", "Heiltrank");
  const int t = add({.slot = 1, .col = 1, .row = 1});
  Troop& troop = *troops[t];
  // An item is stored as its number plus one, so that 0 can mean an empty place: 6 + 1 gets its
  // label from "DING6". The button's arg carries the stored value, 7.
  troop.items[0] = 6 + 1;
  troop.items[1] = 0x80 | 9;  // used up
  troop.items[2] = 4;         // recharging
  troop.itemCooldown[2] = 2;
  troop.items[3] = 12 + 1;
  troop.itemCooldown[3] = 1;  // nearly ready: listed
  commandBar.BuildButtons(t, 0);
  const auto rows = buttons(kTextRow);
  // Two listed items with two rows each and the card make five. The used-up item and the one with
  // a cooldown of 2 leave no gap.
  ASSERT_EQ(rows.size(), 5u);
  const struct {
    int arg;
    const char* label;
  } expected[] = {{7, "Zauberring"}, {13, "Heiltrank"}};
  for (int i = 0; i < 2; ++i) {
    const CommandButton& item = rows[2 * i];
    const CommandButton& ability = rows[2 * i + 1];
    EXPECT_EQ(item.action, 3);
    EXPECT_EQ(item.arg, expected[i].arg);
    EXPECT_STREQ(static_cast<const char*>(item.picture), expected[i].label);
    // Item and ability share one line: the item's hit area is 120 wide and the ability starts
    // right where it ends. Its arg of -1 tells a click on it from one on the item.
    EXPECT_EQ(item.hotRight - item.hotLeft, 120);
    EXPECT_EQ(ability.action, 3);
    EXPECT_EQ(ability.arg, -1);
    EXPECT_STREQ(static_cast<const char*>(ability.picture), "Abl.");
    EXPECT_EQ(ability.x, item.x + 120);
    EXPECT_EQ(ability.y, item.y);
  }
  EXPECT_EQ(rows[4].action, kCardAction);
}

class MageTest : public CommandBarTest {
 protected:
  // The troop gets 255 ability points so that cost does not hide a spell; tests that need a
  // different state change the troop after this call.
  int mage(int side, int kind) {
    const int t = add({.slot = 1, .col = 1, .row = 1});
    Troop& troop = *troops[t];
    troop.side = static_cast<uint8_t>(side);
    troop.unitKind = static_cast<uint8_t>(kind);
    troop.troopClass = 36;
    troop.magic = 1;
    troop.abilityPoints = 255;
    return t;
  }
};

TEST_F(MageTest, RegeneratingMageGetsOneTimeRowInPlaceOfItsSpells) {
  const int t = mage(1, 33);
  // The running timer of the first figure is enough to replace all five spell rows with a single
  // row of action 0, which has no text of its own.
  member_figure(*troops[t], 0)->actionTimer = 30;
  commandBar.BuildButtons(t, 0);
  EXPECT_EQ(row_actions(), (Actions{0, kCardAction}));
  EXPECT_EQ(buttons(kTextRow)[0].picture, nullptr);
}

TEST_F(MageTest, ReadyMageOffersTheSpellsOfItsKindThatItCanPayFor) {
  lngTable1.CacheShort("ZS02", "Heilung");
  const int t = mage(1, 33);
  commandBar.BuildButtons(t, 0);
  EXPECT_EQ(row_actions(), (Actions{46, 47, 48, 49, 50, kCardAction}));
  const auto rows = buttons(kTextRow);
  // The order kinds belong to actions 46 to 50 in turn; 48 and 50 share kind 27, and 46 and 47
  // share kind 5.
  const int orders[] = {5, 5, 27, 25, 27};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rows[k].orderKind, orders[k]) << k;
  EXPECT_STREQ(static_cast<const char*>(rows[2].picture), "Heilung");

  // With no points left each spell row goes, while the card stays because it costs nothing to
  // show.
  troops[t]->abilityPoints = 0;
  commandBar.BuildButtons(t, 0);
  EXPECT_EQ(row_actions(), (Actions{kCardAction}));
}

TEST_F(MageTest, SideOneSpellIconsAreNotOfferedInANetworkGame) {
  const int t = mage(1, 33);
  commandBar.SetTroop(t);
  const Actions local = icon_actions(buttons(kIconButton));
  // Action 32 stands for four icons at once, so the count is checked and not just its presence.
  EXPECT_EQ(std::count(local.begin(), local.end(), 32), 4);
  EXPECT_TRUE(has(local, 30) && has(local, 31));

  troopsHooks.multiplayerOn = [] { return 1; };
  // The same troop is selected again because the icons of the first call were built before the
  // hook reported a network game.
  commandBar.SetTroop(t);
  for (int action : icon_actions(buttons(kIconButton))) EXPECT_TRUE(action < 30 || action > 32) << action;
}

TEST_F(CommandBarTest, IconsStandOnTheBottomPanelOnlyWhileItIsOn) {
  const int t = add({.slot = 1, .col = 1, .row = 1, .figures = 6});
  commandBar.SetTroop(t);
  const auto icons = buttons(kIconButton);
  ASSERT_FALSE(icons.empty());
  EXPECT_EQ(icons[0].action, 22);
  // The drawing position counts from the panel's top edge, the hit rectangle from the screen's:
  // the panel is 128 high, so its icons take clicks from 640 to 699.
  EXPECT_EQ(icons[0].y, 0);
  EXPECT_EQ(icons[0].hotTop, 768 - 128);
  EXPECT_EQ(icons[0].hotBottom, 768 - 128 + 59);

  runFlags = 0;
  commandBar.SetTroop(t);
  // The second selection also has to clear the icons left by the first, so the total count is
  // checked and not the kind.
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
}

TEST_F(CommandBarTest, DrawPositionsScaleOnANarrowScreenButHitRectanglesDoNot) {
  struct Case {
    // Positions are scaled from 1024 x 768 and cut to whole pixels: at 800 x 600, 500 becomes
    // 390.6 and then 390, and 300 becomes 234.4 and then 234.
    int width, height, x, y;
  } cases[] = {{1024, 768, 500, 300}, {800, 600, 390, 234}, {640, 480, 312, 187}};
  for (const Case& c : cases) {
    screenWidth = c.width;
    screenHeight = c.height;
    // Emptying the list makes the new button land at index 0 in every round.
    commandBar.buttonCount = 0;
    ASSERT_TRUE(commandBar.AddButton(500, 300, 500, 300, 150, 18, 53, kTextRow, nullptr, nullptr, 0, 0));
    EXPECT_EQ(commandBar.buttons[0].x, c.x) << c.width;
    EXPECT_EQ(commandBar.buttons[0].y, c.y) << c.width;
    EXPECT_EQ(commandBar.buttons[0].hotLeft, 500) << c.width;
    EXPECT_EQ(commandBar.buttons[0].hotBottom, 318) << c.width;
  }
}

TEST_F(CommandBarTest, AShopCategoryOfSixtyOneItemsBuildsAtMostFiftyButtons) {
  battleUiHooks.campEntryCount = [](int32_t) { return int32_t{61}; };
  battleUiHooks.campEntryName = [](int32_t, int32_t) -> const char* { return "Schwert"; };
  commandBar.BuildButtons(-1, 103);
  // The entries past the array's room are left out, so the list ends with the fiftieth.
  ASSERT_EQ(commandBar.buttonCount.load(), kMaxButtons);
  const CommandButton& last = commandBar.buttons[kMaxButtons - 1];
  EXPECT_EQ(last.action, 88);
  // The low half of arg is the entry's index, 49 for the fiftieth, and the high half is 2 for this
  // page.
  EXPECT_EQ(last.arg, 2 * 65536 + 49);
  EXPECT_EQ(last.hotRight - last.hotLeft, 250);
}

TEST_F(CommandBarTest, CampaignShopRowsShowPriceKindAndName) {
  battleUiHooks.campaignActive = [] { return true; };
  battleUiHooks.shopEntryCount = [](int32_t) { return int32_t{3}; };
  battleUiHooks.shopEntry = [](int32_t, int32_t i, int32_t* price, int32_t* kind, const char** name) {
    static const int32_t kinds[] = {55, 38, 12};
    *price = i == 0 ? -120 : 45;
    *kind = kinds[i];
    *name = i == 0 ? "Feuermagier" : "Bogen";
    return true;
  };
  commandBar.BuildButtons(-1, 101);
  const auto rows = buttons(kTextRow);
  ASSERT_EQ(rows.size(), 3u);
  // The price is shown without its sign and right-aligned to four places: -120 becomes " 120".
  // Kind 55 adds "Magier" and 38 "Priester"; 12 has no such word, which leaves two spaces before
  // the name.
  EXPECT_STREQ(static_cast<const char*>(rows[0].picture), " 120 Magier / Feuermagier");
  EXPECT_STREQ(static_cast<const char*>(rows[1].picture), "  45 Priester / Bogen");
  EXPECT_STREQ(static_cast<const char*>(rows[2].picture), "  45  Bogen");
}

TEST_F(CommandBarTest, CampaignBuyingGroupsOfferReplenishingForAWeakenedTroop) {
  const int t = add({.slot = 1, .col = 1, .row = 1, .figures = 4});
  battleUiHooks.campaignActive = [] { return true; };
  battleUiHooks.managedTroop = [] { return int32_t{1}; };
  battleUiHooks.shopGroupCount = [] { return int32_t{2}; };
  commandBar.BuildButtons(-1, 100);
  EXPECT_EQ(row_actions(), (Actions{87, 87}));
  // The troop was set up with four figures. Lowering just the present count leaves its full
  // strength at four, and that difference brings row 72 in front of the groups.
  troops[t]->figureCount = 3;
  commandBar.BuildButtons(-1, 100);
  EXPECT_EQ(row_actions(), (Actions{72, 87, 87}));
  // Index 2 is the second group, now that the replenishing row has pushed both groups down by one.
  EXPECT_EQ(buttons(kTextRow)[2].arg, 102);
}

TEST_F(CommandBarTest, ChatPageEmptiesTheLineAndTakesTheKeys) {
  std::snprintf(chatLine, sizeof chatLine, "%s", "hallo");
  commandBar.BuildButtons(-1, 18);
  EXPECT_EQ(chatLine[0], '\0');
  // The flag is what sends the keys to the chat line, so it has to be set along with the emptied
  // text.
  EXPECT_EQ(commandBar.chatEntry.load(), 1);
  ASSERT_EQ(row_actions(), (Actions{0}));
  // The entry line is 300 wide, twice the width of an ordinary popup row.
  EXPECT_EQ(buttons(kTextRow)[0].hotRight - buttons(kTextRow)[0].hotLeft, 300);
}

}  // namespace
