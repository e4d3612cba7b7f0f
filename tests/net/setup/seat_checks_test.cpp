// The seat menu and the screens before the battle: the readiness checks with their messages, the
// realm button, the seat states sent to the joiners and the host's start.
#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "campaign/roster_handover.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"
#include "net/setup_actions.h"
#include "setup_fixture.h"

namespace setuptest {
namespace {

using T = GameComMessageType;
// Dialog texts are compared byte for byte. Umlauts are written as single-byte escapes such as
// \xFC; an escape swallows all hex digits after it, so a text where one follows directly has to be
// split into two literals.
constexpr char kNotThere[] = "Es sind noch nicht alle Spieler da!";
constexpr char kNotReady[] = "Es sind noch nicht alle Spieler fertig!";

// One row of the table below: the seats to set up, the menu action to call, and the return value
// and dialog texts it must give. An empty list of texts means that no dialog may appear.
struct Check {
  const char* name;
  int (*action)();
  int expected, present;
  bool host, bought;
  std::array<uint8_t, 3> slots, states;
  int result;
  std::vector<std::string> texts;
};

class SeatChecks : public SetupTest {
 protected:
  void arrange(const Check& c) {
    setup.dialogs.clear();
    // seats() gives each seat its default slot and state, so it has to run before the loop that
    // writes the row's own values; the other way round they would be lost.
    seats(c.expected, c.present, 0, c.host);
    rosterPresent = c.bought ? 1 : 0;
    for (int s = 0; s < 3; ++s) {
      gameSession.seatRealm[s].store(c.slots[s]);
      gameSession.seatState[s].store(c.states[s]);
    }
  }
};

TEST_F(SeatChecks, EachCheckStopsWithItsExactMessage) {
  // The state numbers are those the screens send in
  // TheScreensSendTheOwnStateAndTheHostStartsTheBattle: 2 on entering the first screen, 4 before
  // the sync, 6 for deployment and 7 after it. One 2 among the 4s, or one 6 beside a 7, is enough
  // to hold everybody back.
  const std::array<uint8_t, 3> apart{0, 1, 2}, twin{0, 0, 1}, ready{4, 4, 4}, mixed{4, 2, 4}, synced{7, 7, 7};
  const std::string askBought = "Sie haben noch keine Einheiten gekauft!\nWirklich weiter?";
  const Check checks[] = {
      {"fertig: one missing", Eigen_V_CheckFertig, 3, 2, true, true, apart, ready, 0, {kNotThere}},
      {"fertig: nothing bought, cancelled", Eigen_V_CheckFertig, 2, 2, true, false, apart, ready, 0, {askBought}},
      {"fertig: same slot",
       Eigen_V_CheckFertig,
       2,
       2,
       true,
       true,
       twin,
       ready,
       0,
       {"Sie m\xFCssen Ihr Reich \xE4ndern!"}},
      {"fertig: three, two share",
       Eigen_V_CheckFertig,
       3,
       3,
       true,
       true,
       {0, 1, 1},
       ready,
       0,
       {"Sie m\xFCssen Ihr Reich \xE4ndern!"}},
      {"fertig: two apart, third slot ignored", Eigen_V_CheckFertig, 2, 2, true, true, {0, 1, 0}, ready, 1, {}},
      {"daten: joiner", EnterIDatenLaden, 2, 2, false, true, apart, ready, 0, {"Sie sind nicht der Host!"}},
      {"daten: one missing", EnterIDatenLaden, 3, 2, true, true, apart, ready, 0, {kNotThere}},
      {"daten: same slot",
       EnterIDatenLaden,
       2,
       2,
       true,
       true,
       twin,
       ready,
       0,
       {"Jeder mu\xDF ein anderes Reich haben!"}},
      {"daten: not ready", EnterIDatenLaden, 3, 3, true, true, apart, mixed, 0, {kNotReady}},
      {"daten: all ready", EnterIDatenLaden, 3, 3, true, true, apart, ready, 1, {}},
      {"start: joiner", EnterIStart, 2, 2, false, true, apart, synced, 1, {}},
      {"start: one missing", EnterIStart, 3, 2, true, true, apart, synced, 1, {}},
      {"start: not synced", EnterIStart, 2, 2, true, true, apart, {7, 6, 0}, 1, {kNotReady}},
      {"reich: one missing", Eigen_V_MitOhne_Reich, 3, 2, true, false, apart, ready, 0, {kNotThere}},
      {"kaufen: one missing", Eigen_V_EnterKaufen, 3, 1, true, false, apart, ready, 0, {kNotThere}},
      {"v3: one missing", Eigen_V_EnterV3, 2, 1, true, false, apart, ready, 0, {kNotThere}},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.name);
    arrange(c);
    // Assigned for each row, so an answer left over from a row without a dialog cannot pile up for
    // the next one.
    setup.answers = {0};  // a question is cancelled
    EXPECT_EQ(c.action(), c.result);
    EXPECT_EQ(dialog_texts(), c.texts);
    // EnterIStart returns 1 even when it does not start the battle, so the result alone proves
    // nothing; the host's seat state has to show it.
    if (c.action == EnterIStart) {
      EXPECT_NE(gameSession.seatState[0].load(), PS_PLAYING);
    }
  }
}

TEST_F(SeatChecks, TheRealmButtonCyclesTheSlotsOfTheLevel) {
  level("drei.gh2", {1, 4, 3});
  // The button works on slots, which are indexes into these sides: slot 0 is realm 1, slot 1 realm
  // 4 and slot 2 realm 3.
  gameSession.mpLevelTrailer.info.partySides[0] = 1;
  gameSession.mpLevelTrailer.info.partySides[1] = 4;
  gameSession.mpLevelTrailer.info.partySides[2] = 3;
  for (int expected : {2, 3}) {
    SCOPED_TRACE(expected);
    // The own seat is 1 and seat 0 keeps slot 0, yet the cycle comes back to slot 0. A taken slot
    // is therefore not skipped here; equal slots are refused later by the checks above.
    seats(expected, expected, 1);
    gameSession.seatRealm[1].store(0);
    std::vector<int> slots{0};
    // As many clicks as there are players make one full round: 0, 1, 0 for two and 0, 1, 2, 0 for
    // three, although the level has three sides in both cases.
    for (int i = 0; i < expected; ++i) {
      ASSERT_EQ(Eigen_V_MitOhne_Reich(), 1);
      slots.push_back(gameSession.seatRealm[1].load());
    }
    EXPECT_EQ(slots, expected == 2 ? std::vector<int>({0, 1, 0}) : std::vector<int>({0, 1, 2, 0}));
    EXPECT_EQ(playerRealm[1], 1) << "the level's realm of slot 0";
  }
}

TEST_F(SeatChecks, ARealmChangeAfterBuyingAsksFirstAndCancellingKeepsRealmAndArmy) {
  seats(2, 2, 0);
  rosterPresent = 1;
  rosterCount = 4;
  setup.answers = {0};
  EXPECT_EQ(Eigen_V_MitOhne_Reich(), 0);
  EXPECT_EQ(dialog_texts(),
            std::vector<std::string>{"Durch den Reichwechsel werden Ihre gekauften Einheiten gel\xF6scht!"});
  EXPECT_EQ(setup.dialogs[0].kind, "confirm");
  EXPECT_EQ(gameSession.seatRealm[0].load(), 0);
  // Both values are checked in one number: 1 * 10 + 4 = 14 means the roster is still present with
  // its four entries.
  EXPECT_EQ(rosterPresent * 10 + rosterCount, 14);
  EXPECT_EQ(setup.campResets, 0);

  setup.answers = {1};
  EXPECT_EQ(Eigen_V_MitOhne_Reich(), 1);
  EXPECT_EQ(gameSession.seatRealm[0].load(), 1);
  // Confirming moves on to slot 1, empties the roster and resets the camp once; the cancelled try
  // before it has not added to that count.
  EXPECT_EQ(rosterPresent + rosterCount, 0);
  EXPECT_EQ(setup.campResets, 1);
}

TEST_F(SeatChecks, TheScreensSendTheOwnStateAndTheHostStartsTheBattle) {
  host_with_joiners(1);
  seats(2, 2, 0);
  gameSession.mpLevelTrailer.info.partySides[0] = 4;
  gameSession.mpLevelTrailer.info.partySides[1] = 1;
  std::snprintf(gameSession.mpLevelName, sizeof gameSession.mpLevelName, "%s", "zwei.gh2");
  // The four calls follow the order of the screens, and each sends one status message to the
  // joiner, which gives 2, 4, 6 and 7.
  EnterIMitOhne();
  Eigen_V_EnterPreSync();
  enter_deployment_state();
  EnterISync();
  // No real joiner answers in this test, so its state is written directly; otherwise the start
  // would stop with the message that not all players are ready.
  gameSession.seatState[1].store(PS_DEPLOYED);
  // A start value below zero makes the final check prove that starting the battle has set the
  // second.
  gameSession.traffic.startSecond = -1;
  EXPECT_EQ(EnterIStart(), 1);
  const auto got = received(0, 5);
  ASSERT_EQ(got.size(), 5u);
  std::vector<int> states;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(got[i].type, message_type_value(T::NEW_STATUS));
    states.push_back(sessiontest::as<msg::SeatByte>(got[i]).value);
  }
  EXPECT_EQ(states, std::vector<int>({2, 4, 6, 7}));
  EXPECT_EQ(got[4].type, message_type_value(T::START_GAME));
  EXPECT_STREQ(currentLevelFile, "c:\\gh2save\\zwei.gh2");
  EXPECT_EQ(gameSession.seatState[0].load(), PS_PLAYING);
  // Each seat's slot is looked up in the level's sides: seat 0 gets 4 and seat 1 gets 1, so 4 * 10
  // + 1 = 41.
  EXPECT_EQ(playerRealm[0] * 10 + playerRealm[1], 41);
  EXPECT_EQ(inputEvent.load(), IE_MOUSE);
  EXPECT_GE(gameSession.traffic.startSecond, 0);
}

TEST_F(SeatChecks, AJoinerHidesTheHostsButtonsAndTheLobbyHidesTheRealmButton) {
  // This machine is a joiner on seat 1. Button 0 is checked on two screens: on the first the lobby
  // flag decides whether it is hidden, on the sync screen it is hidden because a joiner may not
  // start the battle.
  seats(2, 2, 1, false);
  gameSession.lobbyGame.store(1);
  EnterIMitOhne();
  EXPECT_EQ(sessiontest::links.buttonValues[0], 1);
  gameSession.lobbyGame.store(0);
  EnterIMitOhne();
  EXPECT_EQ(sessiontest::links.buttonValues[0], 0);
  EnterISync();
  EXPECT_EQ(sessiontest::links.buttonValues[0], 1);
  EXPECT_EQ(gameSession.seatState[1].load(), PS_DEPLOYED);
  std::snprintf(gameSession.mpLevelName, sizeof gameSession.mpLevelName, "%s", "zwei.gh2");
  EXPECT_EQ(Eigen_V_Levelinfo(), 1);
  ASSERT_EQ(setup.dialogs.size(), 1u);
  EXPECT_EQ(setup.dialogs[0].kind, "conditions");
}

}  // namespace
}  // namespace setuptest
