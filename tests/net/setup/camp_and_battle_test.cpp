// The army camp of a network game with a recording camp, and the own settings applied at the
// battle start: referee rules, realm hostility, fog of war, weather, time and wind.
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/world_clock.h"
#include "battle/troops/battle_dice.h"
#include "campaign/roster_handover.h"
#include "net/game_settings.h"
#include "net/setup_actions.h"
#include "setup_fixture.h"
#include "view/view_inputs.h"

namespace setuptest {
namespace {

using MpArmyCamp = SetupTest;

// The two lists given to level are realm and gold by slot. Slot 1 therefore opens the camp with
// realm 4 and gold 600.
TEST_F(MpArmyCamp, OpensWithTheSlotsGoldAndRealmAndRunsUntilThePlayerLeaves) {
  level("zwei.gh2", {1, 4, 0}, {500, 600, 0});
  gameMode = GM_MENUS;
  open_mp_army_camp("zwei.gh2", 1, 0);
  ASSERT_EQ(setup.camps.size(), 1u);
  EXPECT_EQ(setup.camps[0].realm, 4);
  EXPECT_EQ(setup.camps[0].gold, 600);
  EXPECT_EQ(setup.campEvents, 1);
  EXPECT_EQ(setup.campCloses, 1);
  EXPECT_EQ(gameMode.load(), GM_MENUS) << "the mode before the camp comes back";
}

// Opens the camp once for each case and compares the realm and gold handed to the recording camp.
// Shift gives 10000 gold even where the level has none, but it cannot replace missing level info.
// An army already bought passes -1 instead of a budget, and an ally realm takes the place of the
// slot's own while the slot's gold stays.
TEST_F(MpArmyCamp, BudgetAndRealmFollowShiftTheBoughtArmyAllyAndOwnSettings) {
  level("zwei.gh2", {1, 4, 0}, {500, 600, 0});
  level("leer.gh2", {1, 4, 0}, {500, 600, 0}, false);
  // All slots have zero gold here, which separates a level without a budget from one without info.
  level("arm.gh2", {1, 4, 0}, {0, 0, 0});
  struct Case {
    const char* name;
    const char* file;
    int slot, ally;
    bool shift, bought, custom, campaign;
    int realm, gold;  // gold -2: no camp
  };
  const Case cases[] = {
      {"plain", "zwei.gh2", 0, 0, false, false, false, false, 1, 500},
      {"shift", "zwei.gh2", 0, 0, true, false, false, false, 1, 10000},
      {"no info", "leer.gh2", 0, 0, false, false, false, false, 0, -2},
      {"no info, shift", "leer.gh2", 0, 0, true, false, false, false, 0, -2},
      {"no gold", "arm.gh2", 0, 0, false, false, false, false, 0, -2},
      {"no gold, shift", "arm.gh2", 0, 0, true, false, false, false, 1, 10000},
      {"second entry", "zwei.gh2", 0, 0, false, true, false, false, 1, -1},
      {"ally", "zwei.gh2", 1, 11, false, false, false, false, 11, 600},
      {"own settings", "zwei.gh2", 1, 0, false, false, true, false, 3, 2500},
      {"campaign runs", "zwei.gh2", 0, 0, false, false, false, true, 0, -2},
      {"not a level", "zwei.txt", 0, 0, false, false, false, false, 0, -2},
      {"slot outside", "zwei.gh2", 3, 0, false, false, false, false, 0, -2},
      {"ally outside", "zwei.gh2", 0, 14, false, false, false, false, 0, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder adds to its list, so it is emptied for each case.
    setup.camps.clear();
    setup.shift = c.shift;
    setup.campaign = c.campaign;
    rosterPresent = c.bought ? 1 : 0;
    // The reset comes before the case's own values because it turns custom off and sets all gold
    // to 1000. It also supplies realm 3 for slot 1, which the own settings case expects in place
    // of the level's 4.
    reset_game_settings();
    gameSession.settings.custom = c.custom ? 1 : 0;
    gameSession.settings.gold[1] = 2500;
    gameMode = GM_MENUS;
    open_mp_army_camp(c.file, c.slot, c.ally);
    if (c.gold == -2) {
      EXPECT_TRUE(setup.camps.empty());
      continue;
    }
    ASSERT_EQ(setup.camps.size(), 1u);
    EXPECT_EQ(setup.camps[0].realm, c.realm);
    EXPECT_EQ(setup.camps[0].gold, c.gold);
  }
}

// Three shop visits make only two camps: V3 opens the ally realm 10, V4 finds -1 and opens
// nothing, and the last opens slot 1's own realm 4. All three return 1, so the result does not
// tell whether a camp was opened.
TEST_F(MpArmyCamp, TheShopsSetTheBuyingStateAndComeBackToTheSeatMenu) {
  level("zwei.gh2", {1, 4, 0}, {500, 600, 0});
  seats(2, 2, 1);
  std::snprintf(gameSession.mpLevelName, sizeof gameSession.mpLevelName, "%s", "zwei.gh2");
  gameSession.settings.allyRealms[1][2] = 10;
  gameSession.settings.allyRealms[1][3] = -1;
  EXPECT_EQ(Eigen_V_EnterV3(), 1);
  EXPECT_EQ(Eigen_V_EnterV4(), 1) << "an ally entry that is not set opens nothing";
  EXPECT_EQ(Eigen_V_EnterKaufen(), 1);
  ASSERT_EQ(setup.camps.size(), 2u);
  EXPECT_EQ(setup.camps[0].realm, 10);
  EXPECT_EQ(setup.camps[1].realm, 4);
  EXPECT_EQ(gameSession.seatState[1].load(), PS_MULTIPLAYER_MENU);
}

// Each test starts from default settings with the network game switched on and then changes only
// the values it checks.
class NetworkAlliances : public SetupTest {
 protected:
  void SetUp() override {
    reset_game_settings();
    gameSession.multiplayerOn.store(1);
  }
};

// With two players the whole matrix must stay byte for byte as it was, although both are in group
// 0. With three, realms 1 and 4 share group 0 and realm 3 is alone in group 1, so only 1 and 4 are
// friends in both directions. Realms nobody plays become hostile to all but themselves.
TEST_F(NetworkAlliances, TwoPlayersKeepTheMatrixAndThreeAreAlliedByGroup) {
  for (int players : {2, 3}) {
    SCOPED_TRACE(players);
    seats(players, players);
    reset_realm_hostility();
    GameSettings& g = gameSession.settings;
    g.realm[0] = 1;
    g.realm[1] = 4;
    g.realm[2] = 3;
    g.allianceGroup[0] = 0;
    g.allianceGroup[1] = 0;
    g.allianceGroup[2] = 1;
    int before[kSideCodes][kSideCodes];
    std::memcpy(before, realmHostility, sizeof before);
    setup_network_alliances();
    if (players == 2) {
      EXPECT_EQ(std::memcmp(before, realmHostility, sizeof before), 0);
      continue;
    }
    for (int a = 0; a < kSideCodes; ++a)
      for (int b = 0; b < kSideCodes; ++b) {
        const bool friends = a == b || (a == 1 && b == 4) || (a == 4 && b == 1);
        EXPECT_EQ(realmHostility[a][b], friends ? 0 : 1) << a << " " << b;
      }
  }
}

// Realms 200 and 14 cannot index the table, yet the valid realm 4 between them must still be
// handled. The 7 placed in playerRealm[0] shows that a skipped slot is left untouched and not
// cleared.
TEST_F(NetworkAlliances, RealmIdsOutsideTheTableAreSkipped) {
  seats(3, 3);
  GameSettings& g = gameSession.settings;
  g.realm[0] = 200;
  g.realm[1] = 4;
  g.realm[2] = 14;
  g.allianceGroup[0] = g.allianceGroup[1] = g.allianceGroup[2] = 0;
  playerRealm[0] = 7;
  setup_network_alliances();
  EXPECT_EQ(realmHostility[4][4], 0);
  EXPECT_EQ(realmHostility[4][1], 1);
  EXPECT_EQ(playerRealm[0], 7);
  EXPECT_EQ(playerRealm[1], 4);
}

// The fog setting counts in steps of 50, so 2 gives a density of 100 and 3 gives 150. The cases
// run one after another on the same clock, so the dry weather after snow also shows that
// precipitation and its flags are taken back.
TEST_F(NetworkAlliances, WeatherFogWindAndTimeComeFromTheSettings) {
  seats(2, 2);
  GameSettings& g = gameSession.settings;
  struct Case {
    uint8_t weather, fog;
    int precipitation;
    uint32_t precipitationFlag;
    int fogDensity;
  };
  for (const Case& c :
       {Case{4, 2, 0, 0, 100}, Case{1, 0, 800, WF_RAIN, 0}, Case{6, 3, 600, WF_SNOW, 150}, Case{3, 1, 0, 0, 50}}) {
    SCOPED_TRACE(c.weather);
    g.weather = c.weather;
    g.fog = c.fog;
    g.fogStability = 2;
    setup_network_alliances();
    EXPECT_EQ(worldClock.GetPrecipitation(), c.precipitation);
    EXPECT_EQ(worldClock.GetWeatherFlags() & (WF_RAIN | WF_SNOW), c.precipitationFlag);
    EXPECT_EQ(worldClock.fogDensity, c.fogDensity);
    // The mode follows fogStability only while there is fog; without fog it is 0.
    EXPECT_EQ(worldClock.fogMode, c.fog ? 2 : 0);
  }
  // The start time holds hours and minutes as decimal digits: 1745 is 17 * 100 + 45.
  g.startTime = 1745;
  g.windDirection = 5;
  g.windStrength = 3;
  g.windStability = 2;
  std::set<int> variations;
  // The wind's variability is drawn with the battle dice, so many seeds are tried until each value
  // from 0 to 2 has come up. Direction and speed must stay fixed whatever the seed: 5 * 10 + 5 =
  // 55 checks the current and the target direction together.
  for (unsigned seed = 1; seed < 40; ++seed) {
    seed_battle_dice(seed);
    setup_network_alliances();
    WindRecord w{};
    worldClock.GetWind(&w);
    EXPECT_EQ(w.direction * 10 + w.targetDirection, 55);
    EXPECT_EQ(w.speed, 75);
    EXPECT_EQ(w.targetSpeed, 75);
    variations.insert(w.variability);
  }
  EXPECT_EQ(variations, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(worldClock.GetHour(), 17);
  EXPECT_EQ(worldClock.GetMinute(), 45);
  // With a stability of 0 the draw has just one outcome, so a single call is enough.
  g.windStability = 0;
  setup_network_alliances();
  WindRecord calm{};
  worldClock.GetWind(&calm);
  EXPECT_EQ(calm.variability, 0);
}

// Gives the two slots different values, so a mix-up of slots would show. The deployment limits 3
// and 5 come back as mask bits 3 and 5, and each realm's owner is the slot that plays it.
TEST_F(NetworkAlliances, RefereeRulesFogOfWarSpeedAndRealmOwners) {
  seats(2, 2);
  GameSettings& g = gameSession.settings;
  referee.SetDeploymentLimit(0, 0, 3);
  referee.SetDeploymentLimit(1, 0, 5);
  g.unitClasses[0] = 0xFF & ~(1u << 2);  // no workers for slot 0
  g.unitLimit[1] = 12;
  g.gameSpeed = 2;
  g.fogOfWarOn = 0;
  g.realm[0] = 3;
  g.realm[1] = 10;
  // The speed goes into the low bits and the rest has to survive, so 0x1200 becomes 0x1202.
  settingsFlags2 = 0x1200;
  setup_network_alliances();
  EXPECT_EQ(referee.GetDeployMask(0), 1u << 3);
  EXPECT_EQ(referee.GetDeployMask(1), 1u << 5);
  const RefereeData* data = referee.GetData();
  EXPECT_EQ(data->rules[0].maxWorkers.get(), 0);
  EXPECT_NE(data->rules[1].maxWorkers.get(), 0);
  EXPECT_EQ(data->rules[1].maxUnits.get(), 12);
  EXPECT_EQ(data->sideOwner[3], 0);
  EXPECT_EQ(data->sideOwner[10], 1);
  EXPECT_EQ(playerRealm[0] * 100 + playerRealm[1], 310);
  EXPECT_EQ(settingsFlags2.load(), 0x1202u);
  // The setting and the view's bits run opposite ways: with fog of war off all three bits are set,
  // and with it on they are cleared.
  EXPECT_EQ(fogOfWar.load() & 0xB, 0xBu);

  g.fogOfWarOn = 1;
  // This second call works on the state the first one left. The mask was 1 << 3 and must now be 0,
  // so the call clears old masks even when it sets no new ones.
  g.deploymentArea = 0;
  setup_network_alliances();
  EXPECT_EQ(fogOfWar.load() & 0xB, 0u);
  EXPECT_EQ(referee.GetDeployMask(0), 0u) << "without the level's areas the mask is not set again";
}

}  // namespace
}  // namespace setuptest
