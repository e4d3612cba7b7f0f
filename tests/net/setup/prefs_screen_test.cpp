// The settings screen: the checks of "OK" with their messages, the entry for two and three
// players, the cycles and toggles, the alliance groups and the ally realms.
#include <gtest/gtest.h>

#include "net/game_settings.h"
#include "net/prefs_screen.h"
#include "setup_fixture.h"
#include "ui/menu/menu_callbacks.h"

namespace setuptest {
namespace {

// Each test starts with default settings, three expected players and the screen already entered.
// Results are read back from the fixtures' recorders (edit texts, dialogs, button texts and
// values), so no screen is drawn or inspected.
class PrefsScreen : public SetupTest {
 protected:
  void SetUp() override {
    // The reset comes before EnterIPrefs because entry fills the edit fields, and the player count
    // must be stored by then because entry shows or hides the third player's buttons by it.
    reset_game_settings();
    bind_prefs_callbacks();
    gameSession.playersExpected.store(3);
    EnterIPrefs();
    // Drops whatever entry may have shown, so dialogs[0] in a test is the first dialog that test
    // caused.
    setup.dialogs.clear();
  }
  static void click(const char* name, int32_t type = CALLBACK_CLICK) {
    // A failed ASSERT leaves just this helper: the null callback is not called, but the calling
    // test runs on.
    MenuCallback callback = find_menu_callback(name);
    ASSERT_NE(callback, nullptr) << name;
    callback(type, nullptr, 0, 0);
  }
  static std::string button(int n) { return sessiontest::links.buttonTexts[n]; }
};

// Each row breaks at most one rule, so the one dialog text tells which check refused the input. A
// passing row returns 1 and shows no dialog.
TEST_F(PrefsScreen, OkChecksGoldUnitsTimeAndRealmsInOrder) {
  struct Case {
    const char *gold, *units, *time;
    int realm1;
    const char* message;  // "" passes
    int startTime;
  };
  // Limits are probed from both sides: gold 1 and 10000 pass while 0 and 10001 fail, 100 units
  // pass while 0 and 101 fail. The time is stored as hours times 100 plus minutes, so 7:5 becomes
  // 705 and 08:09 becomes 809.
  const Case cases[] = {
      {"1000", "20", "24:00", 3, "Flasche Eingabe bei der Uhrzeit!", 1000},
      {"1000", "20", "12:60", 3, "Flasche Eingabe bei der Uhrzeit!", 1000},
      {"1000", "20", "7:5", 3, "", 705},
      {"1000", "20", "08:09", 3, "", 809},
      {"1000", "20", "0:00", 3, "", 0},
      {"1000", "20", "123:4", 3, "Flasche Eingabe bei der Uhrzeit!", 1000},
      {"1000", "20", "12", 3, "Flasche Eingabe bei der Uhrzeit!", 1000},
      {"1000", "20", "1a:00", 3, "Flasche Eingabe bei der Uhrzeit!", 1000},
      {"0", "20", "10:00", 3, "Flasche Eingabe bei Gold!", 1000},
      {"10001", "20", "10:00", 3, "Flasche Eingabe bei Gold!", 1000},
      {"1", "20", "10:00", 3, "", 1000},
      {"10000", "20", "10:00", 3, "", 1000},
      {"-5", "20", "10:00", 3, "Flasche Eingabe bei Gold!", 1000},
      {"", "20", "10:00", 3, "Flasche Eingabe bei Gold!", 1000},
      {"1000", "101", "10:00", 3, "Flasche Eingabe bei der Einheitenanzahl!", 1000},
      {"1000", "0", "10:00", 3, "Flasche Eingabe bei der Einheitenanzahl!", 1000},
      {"1000", "100", "10:00", 3, "", 1000},
      {"1000", "20", "10:00", 1, "Es m\xFCssen drei verschiedene Reiche eingestellt werden!", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gold) + " " + c.units + " " + c.time);
    // Set again for each row, since a passing row has stored its own time; a refused time must
    // leave this 1000 in place.
    gameSession.settings.startTime = 1000;
    // Realm 3 is free, while 1 is already held by another player, so the last row fails on the
    // realms although its three texts are valid.
    gameSession.settings.realm[1] = static_cast<uint8_t>(c.realm1);
    setup.dialogs.clear();
    setup.edits[2] = c.gold;
    setup.edits[3] = c.units;
    setup.edits[5] = c.time;
    const bool passes = std::string(c.message).empty();
    EXPECT_EQ(OnPrefsOK(), passes ? 1 : 0);
    EXPECT_EQ(dialog_texts(), passes ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(gameSession.settings.startTime, c.startTime);
  }
}

TEST_F(PrefsScreen, TwoPlayersHidePlayerThreeAndNeedTwoRealms) {
  gameSession.playersExpected.store(2);
  // Both players are put into group 2 first, so the 0 and 1 found afterwards can only come from
  // entering the screen with two players.
  gameSession.settings.allianceGroup[0] = gameSession.settings.allianceGroup[1] = 2;
  EnterIPrefs();
  // A button value of 1 hides the button and 0 shows it again, as the second entry with three
  // players checks below.
  for (int b : {23, 26, 29}) EXPECT_EQ(sessiontest::links.buttonValues[b], 1) << b;
  EXPECT_EQ(gameSession.settings.allianceGroup[0], 0);
  EXPECT_EQ(gameSession.settings.allianceGroup[1], 1);
  EXPECT_EQ(setup.edits[5], "10:00");
  EXPECT_EQ(setup.edits[0], "Einstellungen");
  click("OnPrefsBundPl0");
  EXPECT_EQ(gameSession.settings.allianceGroup[0], 0) << "no alliances between two players";
  // With two players just the first two realms count; this makes them equal and brings the message
  // for two instead of three.
  gameSession.settings.realm[1] = 1;
  EXPECT_EQ(OnPrefsOK(), 0);
  EXPECT_EQ(dialog_texts(), std::vector<std::string>{"Es m\xFCssen zwei verschiedene Reiche eingestellt werden!"});

  gameSession.playersExpected.store(3);
  EnterIPrefs();
  for (int b : {23, 26, 29}) EXPECT_EQ(sessiontest::links.buttonValues[b], 0) << b;
}

// The groups are checked after every single click, not just at the end of a player's seven,
// because a passing step through a shared group would already be wrong.
TEST_F(PrefsScreen, OneAllianceButtonNeverPutsAllThreeInOneGroup) {
  uint8_t* group = gameSession.settings.allianceGroup;
  for (int player = 0; player < 3; ++player) {
    const char* names[] = {"OnPrefsBundPl0", "OnPrefsBundPl1", "OnPrefsBundPl2"};
    for (int step = 0; step < 7; ++step) {
      click(names[player]);
      EXPECT_FALSE(group[0] == group[1] && group[1] == group[2]) << player << " " << step;
    }
  }
  // Players 0 and 1 share group 1, so the plain next step of player 2, from 0 to 1, would unite
  // all three; the click has to go on to 2.
  group[0] = 1;
  group[1] = 1;
  group[2] = 0;
  click("OnPrefsBundPl2");
  EXPECT_EQ(group[2], 2) << "group 1 is skipped";
}

TEST_F(PrefsScreen, AlliesBecomeTheAllyRealmsOfTheirBitsOnOk) {
  setup.edits = {{2, "1000"}, {3, "20"}, {5, "10:00"}};
  // The two masks use different bits, so the dialog argument shows whose bits went where.
  gameSession.settings.allyMask[1] = 0x04;
  gameSession.settings.allyMask[2] = 0x20;
  setup.answers = {0x03};
  OnPrefsVerbundeteP1();
  ASSERT_EQ(setup.dialogs.size(), 1u);
  EXPECT_EQ(setup.dialogs[0].kind, "allies");
  // The argument packs the player's own mask in the low byte, the player's index in the next and
  // the other players' masks joined in the third: 0x04 | 0x20 = 0x24.
  EXPECT_EQ(setup.dialogs[0].argument, 0x00 | 0 << 8 | 0x24 << 16);
  setup.answers = {-1};
  OnPrefsVerbundeteP3();
  // The third byte is 0x03 | 0x04 = 0x07, which proves that the first dialog's answer 0x03 was
  // stored for player 0.
  EXPECT_EQ(setup.dialogs[1].argument, 0x20 | 2 << 8 | 0x07 << 16);
  EXPECT_EQ(gameSession.settings.allyMask[2], 0x20) << "cancelled";
  ASSERT_EQ(OnPrefsOK(), 1);
  // The bits do not map to realms in numeric order: mask 0x03 gives realms 1 and 4, 0x04 gives 3
  // and 0x20 gives 2. Unused places in the row hold -1.
  const std::vector<int32_t> expected{1, 4, -1, -1, -1, -1, -1, -1};
  std::vector<int32_t> row;
  for (const auto& entry : gameSession.settings.allyRealms[0]) row.push_back(entry);
  EXPECT_EQ(row, expected);
  EXPECT_EQ(gameSession.settings.allyRealms[1][0], 3);
  EXPECT_EQ(gameSession.settings.allyRealms[2][0], 2);

  // Player 2 still has mask 0x20, but with two players it is left out of the third byte, which
  // holds just player 0's 0x03.
  gameSession.playersExpected.store(2);
  OnPrefsVerbundeteP2();
  EXPECT_EQ(setup.dialogs[2].argument, 0x04 | 1 << 8 | 0x03 << 16) << "only the other of two players";
}

TEST_F(PrefsScreen, ClicksToggleAndCycleButARefreshChangesNothing) {
  GameSettings& g = gameSession.settings;
  // The refreshes run while the settings still have their defaults, so 255 and 3 show that a
  // refresh leaves them alone.
  click("OnPrefsHelden", CALLBACK_REFRESH);
  click("OnPrefsWetter", CALLBACK_REFRESH);
  EXPECT_EQ(g.unitClasses[0], 255);
  EXPECT_EQ(g.weather, 3);
  click("OnPrefsHelden");
  EXPECT_EQ(g.unitClasses[0], 255 & ~4) << "the third box is the workers' bit";
  EXPECT_EQ(button(5), "radio_button0");
  click("OnPrefsArbeiter");
  // Each toggle clears its own bit and keeps the others: 255 becomes 251 and then 235.
  EXPECT_EQ(g.unitClasses[0], 255 & ~4 & ~16);
  std::vector<std::string> weathers;
  for (int i = 0; i < 7; ++i) {
    click("OnPrefsWetter");
    weathers.push_back(button(10));
  }
  EXPECT_EQ(weathers, (std::vector<std::string>{"schw. Schneefall", "Schneefall", "starker Schneefall", "starker Regen",
                                                "Regen", "schwacher Regen", "Sonnenschein"}));
  click("OnPrefsWindFo");
  EXPECT_EQ(button(16), "Windst\xE4rke: 1");
  click("OnPrefsSpielgeschw");
  click("OnPrefsSpielgeschw");
  click("OnPrefsSpielgeschw");
  EXPECT_EQ(button(19), "x.5");
  click("OnPrefsPause");
  EXPECT_EQ(g.pause, 1);
  EXPECT_EQ(button(20), "radio_button1");
  std::vector<std::string> realms;
  for (int i = 0; i < 3; ++i) {
    click("OnPrefsReich1");
    realms.push_back(button(22));
  }
  EXPECT_EQ(realms, (std::vector<std::string>{"Orks", "Imperium", "Zwerge"}));
  // The three clicks above never offer 11, so it stands for a value from elsewhere that a click
  // must not replace.
  g.realm[2] = 11;
  click("OnPrefsReich2");
  EXPECT_EQ(g.realm[2], 11) << "a realm the button does not offer stays";
}

TEST_F(PrefsScreen, NextPlayerStoresWhatPassesReportsTheRestAndWraps) {
  // One valid and one invalid field: 777 is stored although the unit limit of 101 is refused and
  // stays at 20, and the switch to the next player still happens.
  setup.edits[2] = "777";
  setup.edits[3] = "101";
  click("OnPrefsCurPl");
  EXPECT_EQ(gameSession.settings.gold[0], 777);
  EXPECT_EQ(gameSession.settings.unitLimit[0], 20);
  EXPECT_EQ(dialog_texts(), std::vector<std::string>{"Flasche Eingabe bei der Einheitenanzahl!"});
  EXPECT_EQ(settingsPlayer, 1);
  EXPECT_EQ(button(2), "Spieler 2");
  // The gold field now holds the second player's own 1000, not the 777 typed for the first.
  EXPECT_EQ(setup.edits[2], "1000");
  setup.edits[2] = "abc";
  click("OnPrefsCurPl");
  // This button reports bad gold with another text than OK does, and again moves on, so one more
  // click leads from player 2 back to 0.
  EXPECT_EQ(dialog_texts().back(), "Flasche Eingabe bei den RK-Punkten!");
  click("OnPrefsCurPl");
  EXPECT_EQ(settingsPlayer, 0) << "three players wrap after the third";
}

}  // namespace
}  // namespace setuptest
