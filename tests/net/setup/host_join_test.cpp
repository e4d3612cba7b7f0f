// The custom game's host and join screens on generated levels: what the host screen shows, the
// settings' defaults, hosting with its registry values and start values, joining and its answer.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/registry.h"
#include "campaign/roster_handover.h"
#include "data/level_file.h"
#include "net/game_settings.h"
#include "net/gamecom_receive.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"
#include "net/session_control.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "net/socketcomm.h"
#include "platform/net/bind_address.h"
#include "setup_fixture.h"
#include "support/scripted_peer.h"

namespace setuptest {

// The menus' level path set as a level list sets it (level_list_choice.cpp).
void choose_in_level_list(const char* path);

namespace {

using T = GameComMessageType;

// Reads a registry string into a zeroed buffer, so the tests can compare it as text.
std::string registry_text(const char* name) {
  char text[REGISTRY_STRING_SIZE] = {};
  read_registry_string(name, text);
  return text;
}

// Transports of this machine on loopback address 1.
CSocketComm* make_comm_on_address_1(int portOffset) {
  ++setup.commsMade;
  // Noted before the new transport is built, so it tells whether the previous game's transport was
  // still in place at this moment.
  setup.commWasRunning = gameComm.load() != nullptr;
  // The address applies while this guard lives, which covers the constructor below. Address 1
  // stays apart from address 5, where the scripted hosts listen.
  plat::ScopedBindAddress at(gh2test::loopback_address(1));
  return new CSocketComm(portOffset, gamecom_receive, on_gamecom_connect, on_gamecom_error);
}

using HostScreen = SetupTest;

// Every byte is set to 0x5A first, so a field the reset leaves alone can be recognised: one byte
// still reads 0x5A and a 32-bit value 0x5A5A5A5A.
TEST_F(HostScreen, ResetGivesTheDefaultsButKeepsWindDirectionAndAllyRealms) {
  GameSettings& g = gameSession.settings;
  std::memset(&g, 0x5A, sizeof g);
  reset_game_settings();
  EXPECT_EQ(g.custom, 0);
  EXPECT_EQ(g.startTime, 1000);
  EXPECT_EQ(g.weather, 3);
  EXPECT_EQ(g.windDirection, 0x5A);
  EXPECT_EQ(g.allyRealms[2][7], static_cast<int32_t>(0x5A5A5A5A));
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(g.gold[slot], 1000);
    EXPECT_EQ(g.unitLimit[slot], 20);
    EXPECT_EQ(g.unitClasses[slot], 255);
    EXPECT_EQ(g.allianceGroup[slot], slot);
    EXPECT_EQ(g.allyMask[slot], 0);
  }
  // The three realms are checked as one number: 1, 3 and 4 give 134.
  EXPECT_EQ(g.realm[0] * 100 + g.realm[1] * 10 + g.realm[2], 134);
  EXPECT_EQ(g.fogOfWarOn + g.deploymentArea, 2);
}

// The field shows the file name without its folder, the ending is compared without regard to case,
// and the player count is the number of slots with a realm, so {1, 4, 0} gives 2. Anything that is
// not a level empties the field, hides the host button and sets the count to 0.
TEST_F(HostScreen, ShowsTheLevelAndItsPlayerCountOnlyForAGh2File) {
  level("zwei.gh2", {1, 4, 0});
  level("drei.GH2", {1, 4, 3});
  struct Case {
    const char* chosen;
    std::string field;
    int32_t hostHidden;
    int expected;
  };
  // The first visit behaves differently from later ones, so it is done before the table starts.
  Eigen_V_EnterHost();  // the first visit reads the last level (none)
  for (const Case& c : {Case{"c:\\gh2save\\karte.txt", "", 1, 0}, Case{"c:\\gh2save\\zwei.gh2", "zwei.gh2", 0, 2},
                        Case{"drei.GH2", "drei.GH2", 0, 3}, Case{"", "", 1, 0}}) {
    SCOPED_TRACE(c.chosen);
    std::snprintf(currentLevelFile, sizeof currentLevelFile, "%s", c.chosen);
    EXPECT_EQ(Eigen_V_EnterHost(), 1);
    EXPECT_EQ(setup.edits[0], c.field);
    EXPECT_EQ(sessiontest::links.buttonValues[2], c.hostHidden);
    EXPECT_EQ(gameSession.playersExpected.load(), c.expected);
  }
  // Without a stored name the screen offers a default. A name written to the registry is picked up
  // on a later visit too.
  EXPECT_EQ(setup.edits[1], "Spieler");
  write_registry_string("GH2_EIGENV_USERNAME", "Gerda");
  Eigen_V_EnterHost();
  EXPECT_EQ(setup.edits[1], "Gerda");
}

// The level name comes from the registry here, since no level was chosen in this test.
TEST_F(HostScreen, TheFirstVisitTakesTheLastHostedLevelAndTheToggleShowsTheSettingsButton) {
  level("zwei.gh2", {1, 4, 0});
  write_registry_string("GH2_EIGENV_LEVELNAME", "zwei.gh2");
  gameSession.settings.custom = 1;
  Eigen_V_EnterHost();
  EXPECT_EQ(setup.edits[0], "zwei.gh2");
  EXPECT_EQ(gameSession.settings.custom, 0) << "the first visit resets the settings";
  EXPECT_EQ(sessiontest::links.buttonTexts[1], "Defaulteinstellungen ein");
  EXPECT_EQ(sessiontest::links.buttonValues[4], 1);
  // Weather 0 differs from the default 3 and so shows when a reset happens. Switching own settings
  // on keeps the 0; switching them off again brings back 3.
  gameSession.settings.weather = 0;
  Eigen_V_InitHost_Default();
  EXPECT_EQ(sessiontest::links.buttonTexts[1], "Defaulteinstellungen aus");
  EXPECT_EQ(sessiontest::links.buttonValues[4], 0);
  EXPECT_EQ(gameSession.settings.weather, 0);
  Eigen_V_InitHost_Default();
  EXPECT_EQ(sessiontest::links.buttonTexts[1], "Defaulteinstellungen ein");
  EXPECT_EQ(gameSession.settings.weather, 3) << "switching own settings off resets them";
}

// Walks through three choices. The one made before the first visit loses to the registry's level,
// the next one replaces it and updates the player count to 3, and the text file changes nothing.
TEST_F(HostScreen, ALevelChosenInTheLevelListSinceTheLastVisitBecomesTheLevelToHost) {
  level("zwei.gh2", {1, 4, 0});
  level("drei.gh2", {1, 4, 3});
  write_registry_string("GH2_EIGENV_LEVELNAME", "zwei.gh2");
  choose_in_level_list("c:\\gh2save\\Flussufer.gh2");  // the single battle's list, before the first visit
  Eigen_V_EnterHost();
  EXPECT_EQ(setup.edits[0], "zwei.gh2") << "the first visit keeps the last hosted level";
  choose_in_level_list("c:\\gh2save\\drei.gh2");
  Eigen_V_EnterHost();
  EXPECT_EQ(setup.edits[0], "drei.gh2");
  EXPECT_EQ(gameSession.playersExpected.load(), 3);
  choose_in_level_list("c:\\gh2save\\notiz.txt");
  Eigen_V_EnterHost();
  EXPECT_EQ(setup.edits[0], "drei.gh2") << "a file that is no level keeps the chosen one";
}

using Hosting = SetupTest;

// The level is checked before any transport is made. A failed attempt therefore leaves no
// connection behind and does not switch the network game on.
TEST_F(Hosting, ALevelWithoutInfoMakesNoTransport) {
  setupCalls.makeComm = make_comm_on_address_1;
  level("leer.gh2", {1, 4, 0}, {500, 600, 0}, false);
  // The edit fields stand for the player's typing: field 0 is the level, or the host's address
  // when joining, and field 1 is the player's name.
  setup.edits = {{0, "leer.gh2"}, {1, "Gerda"}};
  EXPECT_EQ(Eigen_V_Host(), 0);
  EXPECT_EQ(gameComm.load(), nullptr);
  EXPECT_EQ(setup.commsMade, 0);
  EXPECT_EQ(gameSession.multiplayerOn.load(), 0);
}

// Leftovers of an earlier game are planted first: an army, a leaving player and a traffic start
// time. Hosting must clear each of them, or the new game would begin with the old one's state.
TEST_F(Hosting, WritesTheRegistryAndSetsTheStartValuesOfTheHost) {
  setupCalls.makeComm = make_comm_on_address_1;
  level("drei.gh2", {1, 4, 3});
  gameSession.playersExpected.store(3);
  rosterPresent = 1;
  rosterCount = 5;
  gameSession.leavingPlayer.store(2);
  gameSession.traffic.startSecond = 77;
  setup.edits = {{0, "drei.gh2"}, {1, "Gerda"}};
  ASSERT_EQ(Eigen_V_Host(), 1);
  EXPECT_EQ(registry_text("GH2_EIGENV_LEVELNAME"), "drei.gh2");
  EXPECT_EQ(registry_text("GH2_EIGENV_USERNAME"), "Gerda");
  uint32_t players = 0;
  read_registry_dword("GH2_EIGENV_ANZ", &players);
  EXPECT_EQ(players, 3u);
  // The full path goes to the level loader's variable, while mpLevelName keeps the bare file name.
  EXPECT_STREQ(currentLevelFile, "c:\\gh2save\\drei.gh2");
  EXPECT_STREQ(gameSession.mpLevelName, "drei.gh2");
  EXPECT_STREQ(gameSession.seatName[0], "Gerda");
  EXPECT_GT(gameSession.levelFileSize, static_cast<int32_t>(kLevelTrailerBytes));
  EXPECT_NE(gameComm.load(), nullptr);
  EXPECT_EQ(gameSession.playersPresent.load(), 1);
  EXPECT_EQ(gameSession.seatState[0].load(), PS_MULTIPLAYER_MENU);
  for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(gameSession.seatRealm[seat].load(), seat);
  // Flags are added up to check several at once: three that must be 1 give 3, and the two in the
  // next line must both be 0. The connection table is read as digits, so 12 means connection 0 is
  // seat 1 and connection 1 is seat 2.
  EXPECT_EQ(gameSession.isHost.load() + gameSession.multiplayerOn.load() + gameSession.battleMessagesOff.load(), 3);
  EXPECT_EQ(gameSession.lobbyGame.load() + gameSession.ownPlayer.load(), 0);
  EXPECT_EQ(gameSession.connectionSeat[0] * 10 + gameSession.connectionSeat[1], 12);
  EXPECT_EQ(gameSession.leavingPlayer.load(), -1);
  EXPECT_EQ(rosterPresent + rosterCount, 0);
  EXPECT_EQ(gameSession.traffic.startSecond, -1);
}

// Hosts twice without leaving in between. The factory looks at gameComm on each call, so the flag
// left at the end belongs to the second one.
TEST_F(Hosting, EndsTheRunningGameBeforeMakingANewTransport) {
  setupCalls.makeComm = make_comm_on_address_1;
  level("zwei.gh2", {1, 4, 0});
  setup.edits = {{0, "zwei.gh2"}, {1, "Gerda"}};
  ASSERT_EQ(Eigen_V_Host(), 1);
  ASSERT_EQ(Eigen_V_Host(), 1);
  EXPECT_EQ(setup.commsMade, 2);
  EXPECT_FALSE(setup.commWasRunning) << "the first game's transport was ended first";
}

// The folder text has 253 characters and the file name adds 25, so the path comes to 278 even
// before a separator. It must be refused whole: currentLevelFile stays empty and does not keep a
// cut-off path.
TEST_F(Hosting, ALevelPathThatDoesNotFitIsRefusedWithAMessage) {
  setupCalls.makeComm = make_comm_on_address_1;
  std::snprintf(saveDir, sizeof saveDir, "c:\\%s", std::string(250, 'd').c_str());
  setup.edits = {{0, "zwei_mit_langem_namen.gh2"}, {1, "Gerda"}};
  EXPECT_EQ(Eigen_V_Host(), 0);
  EXPECT_EQ(dialog_texts(), std::vector<std::string>{"Der Pfad des Levels ist zu lang!"});
  EXPECT_STREQ(currentLevelFile, "");
  EXPECT_EQ(setup.commsMade, 0);
}

using Joining = SetupTest;

// Nobody listens on address 5, so the connection fails. The transport is taken down again, and the
// address is not remembered, since it led to no host.
TEST_F(Joining, AHostThatIsNotThereEndsTheGameWithAMessage) {
  setupCalls.makeComm = make_comm_on_address_1;
  setup.edits = {{0, address(5)}, {1, "Gast"}};
  EXPECT_EQ(Eigen_V_Join(), 0);
  EXPECT_EQ(dialog_texts(), std::vector<std::string>{"Host nicht gefunden!"});
  EXPECT_EQ(gameComm.load(), nullptr);
  EXPECT_EQ(registry_text("GH2_EIGENV_IP"), "");
}

// Plays a join against a scripted host, from the stored address in the edit field to the host's
// refusal. The first message must be the request to take part, with the protocol version as its
// only byte.
TEST_F(Joining, AnAnswerThatComesAtOnceIsNotOverwrittenByThePendingMark) {
  setupCalls.makeComm = make_comm_on_address_1;
  gh2test::ScriptedPeer host;
  ASSERT_TRUE(host.listen(address(5), kBasePort));
  write_registry_string("GH2_EIGENV_IP", "alt");
  Eigen_V_EnterJoin();
  EXPECT_EQ(setup.edits[0], "alt");
  EXPECT_EQ(setup.edits[1], "Spieler");
  setup.edits = {{0, address(5)}, {1, "Gast"}};
  rosterPresent = 1;
  ASSERT_EQ(Eigen_V_Join(), 1);
  ASSERT_TRUE(host.accept(sessiontest::kWaitMs));
  ASSERT_TRUE(host.wait_messages(1, sessiontest::kWaitMs));
  EXPECT_EQ(host.messages()[0].type, message_type_value(T::WILL_MITSPIELEN));
  EXPECT_EQ(host.messages()[0].payload, std::vector<uint8_t>{msg::kProtocolVersion});
  // 255 marks an answer that is still pending. The host has sent nothing yet, so the mark must
  // still stand.
  EXPECT_EQ(gameSession.joinReply.load(), 255);
  ASSERT_TRUE(host.send_frame(message_type_value(T::REJECTED), std::vector<uint8_t>(100, 0)));
  // The transport's pauses run on the fake clock: the receive thread is waited for in real time.
  for (uint32_t ms = 0; ms < sessiontest::kWaitMs && gameSession.joinReply.load() == 255; ++ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(gameSession.joinReply.load(), 0);
  // Once connected, the address and name typed in replace the stored ones, and the army of an
  // earlier game is dropped.
  EXPECT_EQ(registry_text("GH2_EIGENV_IP"), address(5));
  EXPECT_EQ(registry_text("GH2_EIGENV_USERNAME"), "Gast");
  EXPECT_EQ(rosterPresent, 0);
  EXPECT_EQ(gameSession.isHost.load(), 0);
}

}  // namespace
}  // namespace setuptest
