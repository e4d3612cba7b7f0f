// The campaign as the level loader, the save game, the referee and the animation scripts reach it
// through the game's wiring.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/hooks.h"
#include "battle/control/reset.h"
#include "campaign/campaign.h"
#include "campaign/hooks.h"
#include "campaign/reset.h"
#include "data/army_unit.h"
#include "data/hooks.h"
#include "data/reset.h"
#include "gfx3d/hooks.h"
#include "gfx3d/reset.h"
#include "programs/gh2/wire_hooks.h"
#include "support/testsupport.h"
#include "ui/battle/hooks.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/reset.h"

namespace {

// Calls the hook tables of the menus, the battle UI, the data library, battle control and the 3D
// graphics, and checks the answers against the global campaign object. The hooks carry no campaign
// state of their own into a test: a test fills or changes the campaign directly and reads through
// a hook, or writes through a hook and reads the campaign. Wiring has to come before the first
// hook call, and the reset list keeps one test's campaign out of the next.
class CampaignWiring : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_campaign_state, reset_control_state, reset_gfx3d_state, reset_data_state,
                            reset_menu_state};

  void SetUp() override { wire_game_hooks(); }
};

TEST_F(CampaignWiring, TheCampaignAndTheMenusReachEachOther) {
  // A battle of the campaign leaves its briefing for the dispatcher's return path.
  campaignHooks.setNextMenu("MissionBriefing");
  EXPECT_STREQ(nextMenuName, "MissionBriefing");

  // The campaign screen's texts: the current position's title and listing, nothing without one.
  campaign.positionCount = 1;
  // Nothing here sets currentIndex, so the texts below rely on the reset leaving position 0
  // selected.
  campaign.positions[0].Init(7, "Am Fluss");
  EXPECT_STREQ(menuHooks.campaignPositionText(), "Am Fluss");
  EXPECT_NE(std::string(menuHooks.campaignListing()).find("Am Fluss"), std::string::npos);
  // An index of -1 means no current position; both hooks then give an empty string, not null.
  campaign.currentIndex = -1;
  EXPECT_STREQ(menuHooks.campaignPositionText(), "");
  EXPECT_STREQ(menuHooks.campaignListing(), "");
}

TEST_F(CampaignWiring, TheCommandBarsShopPagesListTheCampaignsGroups) {
  EXPECT_FALSE(battleUiHooks.campaignActive());
  EXPECT_EQ(battleUiHooks.shopGroupCount(), 0);
  campaign.active = 1;
  campaign.AddShopGroup("Kaserne", ShopEntry{"Schwertkaempfer", 300, 12});
  // A group name that already exists gains an entry instead of a second group, so these three
  // calls make two groups: Kaserne at 0 with two entries, Tempel at 1 with one. The negative price
  // must come through unchanged.
  campaign.AddShopGroup("Kaserne", ShopEntry{"Bogenschuetze", -150, 14});
  campaign.AddShopGroup("Tempel", ShopEntry{"Priester", 500, 20});
  EXPECT_TRUE(battleUiHooks.campaignActive());
  ASSERT_EQ(battleUiHooks.shopGroupCount(), 2);
  EXPECT_STREQ(battleUiHooks.shopGroupName(1), "Tempel");
  EXPECT_EQ(battleUiHooks.shopEntryCount(0), 2);

  int32_t price = 0, kind = 0;
  const char* name = nullptr;
  ASSERT_TRUE(battleUiHooks.shopEntry(0, 1, &price, &kind, &name));
  EXPECT_EQ(price, -150);
  EXPECT_EQ(kind, 14);
  EXPECT_STREQ(name, "Bogenschuetze");
  // Past either end there is nothing to list.
  EXPECT_FALSE(battleUiHooks.shopEntry(0, 2, &price, &kind, &name));
  EXPECT_FALSE(battleUiHooks.shopEntry(2, 0, &price, &kind, &name));
  EXPECT_FALSE(battleUiHooks.shopEntry(-1, 0, &price, &kind, &name));
  // Outside the table the name is a null pointer, not an empty string, so a caller has to check
  // it; the entry count is simply 0.
  EXPECT_EQ(battleUiHooks.shopGroupName(2), nullptr);
  EXPECT_EQ(battleUiHooks.shopEntryCount(-1), 0);
}

TEST_F(CampaignWiring, TheLevelLoaderWorksOnTheActiveArmy) {
  EXPECT_FALSE(dataHooks.campaignActive());
  EXPECT_FALSE(dataHooks.hasActiveArmy());
  EXPECT_EQ(dataHooks.armyUnit(0), nullptr);
  // Without an active army the amount is dropped, not kept for an army that comes later.
  dataHooks.setArmyGold(5);
  EXPECT_EQ(dataHooks.armyGold(), 0) << "no army, no gold";

  campaign.active = 1;
  campaign.armies[2] = std::make_unique<CArmy>(2, "Haupt");
  campaign.SetActiveArmy(2);
  CArmy& army = *campaign.armies[2];
  army.AddUnits(4, 2, 1, "Garde");
  army.GetUnit(0).items[0] = 7;  // item 6: slots hold id + 1, the pool plain ids
  EXPECT_TRUE(dataHooks.campaignActive());
  EXPECT_TRUE(controlHooks.campaignActive());
  // The addresses match, so the hook hands out the army's own unit and a write through the pointer
  // changes the army.
  ASSERT_EQ(dataHooks.armyUnit(1), &army.GetUnit(1));
  EXPECT_EQ(dataHooks.armyUnit(2), nullptr);
  EXPECT_EQ(dataHooks.armyUnit(-1), nullptr);

  // A copy, because removing unit 0 moves unit 1 down to index 0. The changed copy is then
  // appended, which makes it the new unit 1.
  ArmyUnit back = army.GetUnit(1);
  back.alive = 3;
  // Removing a unit returns its items to the pool: slot value 7 arrives as item 6, ahead of the 12
  // added next.
  dataHooks.removeArmyUnit(0);
  dataHooks.appendArmyUnit(&back);
  dataHooks.addPoolItem(12);
  dataHooks.setArmyGold(250);
  ASSERT_EQ(army.GetUnits().size(), 2u);
  EXPECT_EQ(army.GetUnit(1).alive, 3);
  EXPECT_EQ(army.GetItems(), (std::vector<uint16_t>{6, 12}));
  EXPECT_EQ(dataHooks.armyGold(), 250);
}

TEST_F(CampaignWiring, TheRefereeReportsIntoTheCurrentPosition) {
  campaign.currentIndex = 3;
  controlHooks.campaignSetBattleResult(true);
  EXPECT_EQ(campaign.positions[3].battleResult, 1);
  // Clearing after setting shows that false overwrites an earlier result.
  controlHooks.campaignSetBattleResult(false);
  EXPECT_EQ(campaign.positions[3].battleResult, 0);
}

TEST_F(CampaignWiring, TheAnimationScriptsKeepTheOneMapPath) {
  gfx3dHooks.appendMapMark({5, 10, 20});
  gfx3dHooks.insertMapMark(0, {4, 1, 2});
  // An index past the end appends, so the path becomes (1,2), (10,20), (30,40).
  gfx3dHooks.insertMapMark(99, {5, 30, 40});
  ASSERT_EQ(gfx3dHooks.mapMarkCount(), 3);
  EXPECT_EQ(gfx3dHooks.mapMark(0)->x, 1);
  EXPECT_EQ(gfx3dHooks.mapMark(2)->y, 40);
  EXPECT_EQ(gfx3dHooks.mapMark(3), nullptr);
  int32_t x = 0, y = 0;
  campaign.MapScrollTarget(&x, &y);
  // The target follows the last mark and is not clamped at zero: 30 - 270 = -240.
  EXPECT_EQ(x, 30 - 270);
  int32_t w = -1, h = -1;
  EXPECT_EQ(gfx3dHooks.campaignMapPicture(&w, &h), nullptr);
}

TEST_F(CampaignWiring, TheSaveGameCarriesTheCampaignBlock) {
  std::vector<uint8_t> out;
  dataHooks.writeSaveBlock(SAVE_BLOCK_CAMPAIGN, &out);
  EXPECT_TRUE(out.empty()) << "no positions, no block";

  campaign.positionCount = 1;
  campaign.positions[0].Init(1, "Anfang");
  campaign.active = 1;
  campaign.armies[0] = std::make_unique<CArmy>(0, "Haupt");
  campaign.armies[0]->SetGold(321);
  dataHooks.writeSaveBlock(SAVE_BLOCK_CAMPAIGN, &out);
  ASSERT_FALSE(out.empty());
  out.push_back(0xee);  // the next block
  // The campaign is emptied so that what is found later can only come from the block.
  reset_campaign_state();

  const auto size = static_cast<int64_t>(out.size());
  // With false the block is only measured and checked, leaving the campaign inactive; true applies
  // it. Both return the block's own length, without the extra byte.
  EXPECT_EQ(dataHooks.readSaveBlock(SAVE_BLOCK_CAMPAIGN, out.data(), size, false), size - 1);
  EXPECT_FALSE(campaign.IsActive());
  EXPECT_EQ(dataHooks.readSaveBlock(SAVE_BLOCK_CAMPAIGN, out.data(), size, true), size - 1);
  EXPECT_TRUE(campaign.IsActive());
  ASSERT_NE(campaign.GetArmy(0), nullptr);
  EXPECT_EQ(campaign.GetArmy(0)->GetGold(), 321);

  // A block cut short is reported as damaged, while data that does not start with the tag counts
  // as an absent block and consumes 0 bytes.
  EXPECT_EQ(dataHooks.readSaveBlock(SAVE_BLOCK_CAMPAIGN, out.data(), 100, false), kSaveBlockDamaged);
  EXPECT_EQ(dataHooks.readSaveBlock(SAVE_BLOCK_CAMPAIGN, out.data() + 1, size - 1, true), 0) << "no tag";
}

}  // namespace
