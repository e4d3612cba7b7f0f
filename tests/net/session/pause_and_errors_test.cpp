// The network pause on the fake clock, and what a transport error does in battle and in the setup.
#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "net/message_payloads.h"
#include "net/session_control.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "session_fixture.h"

namespace sessiontest {
namespace {

using T = GameComMessageType;
// Both flags belong to one pause: the tests expect them set together and cleared together.
constexpr uint32_t kPaused = CF_PAUSE_REQUEST | CF_PLAYER_PAUSE;

using NetworkPause = SessionTest;

TEST_F(NetworkPause, AJoinersKeyAsksEveryoneAndChangesNothingHere) {
  host_with_joiners(1);
  gameSession.isHost.store(0);  // this machine plays seat 1 and reaches the host as seat 0
  gameSession.ownPlayer.store(1);
  gameSession.connectionSeat[0] = 1;
  toggle_pause_networked();
  // Set by hand because the key press alone changes nothing on a joiner. The request asks for the
  // opposite of networkPaused, so the second press sends on = 0.
  gameSession.networkPaused.store(1);
  toggle_pause_networked();
  const auto got = received(0, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, message_type_value(T::WILL_TOGGLE_PAUSE));
  EXPECT_EQ(as<msg::TogglePause>(got[0]).seat, 1);
  EXPECT_EQ(as<msg::TogglePause>(got[0]).on, 1);
  EXPECT_EQ(as<msg::TogglePause>(got[1]).on, 0);
  EXPECT_EQ(controlFlags.load() & kPaused, 0u);
}

TEST_F(NetworkPause, TheHostPausesAfterTheAcknowledgementsAndOnlyThePauserResumes) {
  host_with_joiners(1);
  // With both acknowledgement flags already set, the host's two waits find their answer and the
  // pause goes through without running into the time limit.
  controlFlags.fetch_or(CF_CONTROL_PAUSED | CF_CONTROL_PAUSED2);  // the control thread answers at once
  toggle_pause_networked();
  EXPECT_EQ(controlFlags.load() & kPaused, kPaused);
  EXPECT_EQ(gameSession.networkPaused.load(), 1);
  EXPECT_EQ(gameSession.pausingPlayer.load(), 0);

  gameSession.pausingPlayer.store(1);  // a joiner's pause: the host's key does nothing
  toggle_pause_networked();
  EXPECT_EQ(controlFlags.load() & kPaused, kPaused);
  gameSession.pausingPlayer.store(0);
  toggle_pause_networked();
  EXPECT_EQ(controlFlags.load() & kPaused, 0u);
  EXPECT_EQ(gameSession.networkPaused.load(), 0);

  const auto got = received(0, 2);
  ASSERT_EQ(got.size(), 2u);
  for (const auto& m : got) EXPECT_EQ(m.type, message_type_value(T::DO_TOGGLE_PAUSE));
  // Three key presses but only these two messages, on and then off: the press during the joiner's
  // pause sent nothing.
  EXPECT_EQ(as<msg::TogglePause>(got[0]).on, 1);
  EXPECT_EQ(as<msg::TogglePause>(got[1]).on, 0);
}

TEST_F(NetworkPause, WithoutAcknowledgementsTheHostStillPausesAfterTheWaits) {
  host_with_joiners(1);
  const int64_t before = plat::QueryPerformanceCounter();
  toggle_pause_networked();
  // Two waits of 3.5 s make 7 s, expressed in counter ticks by multiplying with the ticks per
  // second. The pause is still sent once afterwards.
  EXPECT_GE(plat::QueryPerformanceCounter() - before, 7 * plat::QueryPerformanceFrequency());  // 3.5 s for each
  EXPECT_EQ(received(0, 1).size(), 1u);
}

using GamecomError = SessionTest;

TEST_F(GamecomError, InBattleItSendsBinWegAndClosesTheBattleWindow) {
  gh2test::ResetState windows{plat::reset_window_state};
  plat::set_window_backend(plat::headless_window_backend());
  plat::WindowDesc d;
  d.title = "GH2_MAIN";
  d.proc = [](plat::HWND h, uint32_t m, plat::WPARAM w, plat::LPARAM l) { return plat::DefWindowProc(h, m, w, l); };
  ASSERT_NE(plat::create_main_window(d), nullptr);
  host_with_joiners(1);
  // PS_PLAYING in the own seat selects the battle path, and lobbyGame makes the result 0 get
  // reported.
  gameSession.seatState[0].store(PS_PLAYING);
  gameSession.lobbyGame.store(1);
  // The failing connection is 1, while the only joiner is on connection 0, so BIN_WEG can still be
  // delivered and read below.
  on_gamecom_error(1, 10054, "Connection reset by peer", "TCPReceive");
  ASSERT_GE(gameSession.chat.count, 1);
  EXPECT_STREQ(gameSession.chat.text[0], "CN:1 Err:10054 Msg:Connection reset by peer Loc:TCPReceive");
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 1);
  EXPECT_EQ(gameSession.leavingPlayer.load(), -1);
  EXPECT_EQ(links.results, std::vector<int>{0});
  const auto got = received(0, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, message_type_value(T::BIN_WEG));
  EXPECT_EQ(as<msg::BinWeg>(got[0]).seat, -1);
  plat::MSG m{};
  bool closed = false;
  // Other messages may be queued too, so the loop empties the queue and |= keeps a match once it
  // is found.
  while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE))
    closed |= m.message == 16 && m.wParam == 0 && m.lParam == 0;
  EXPECT_TRUE(closed);
  EXPECT_STREQ(gameSession.netMessage, "");
}

// The counterpart to the battle case: PS_BUYING leads to the netMessage text and status 13, with
// no result and with battleMessagesOff left at 0. Connection -1, an empty text and a null location
// have to be accepted.
TEST_F(GamecomError, InTheSetupItLeavesTheMessageAndRaisesTheLobbyStatus) {
  gameSession.seatState[0].store(PS_BUYING);
  gameSession.joinReply.store(255);
  on_gamecom_error(-1, 0, "", nullptr);
  EXPECT_STREQ(gameSession.netMessage, "Netzwerk unterbrochen!\nSpiel wird abgebrochen");
  EXPECT_EQ(gameSession.joinReply.load(), 0);
  EXPECT_EQ(session_state(), 0);
  EXPECT_EQ(links.statuses, std::vector<int>{13});
  EXPECT_TRUE(links.results.empty());  // not a lobby game
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 0);
}

}  // namespace
}  // namespace sessiontest
