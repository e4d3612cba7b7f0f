// The lobby's network games: the host's result report and the game start on host and joiner.
#include <filesystem>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "campaign/roster_handover.h"
#include "data/level_file.h"
#include "forum_fixture.h"
#include "net/game_session.h"
#include "net/gamecom_receive.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"
#include "net/session_control.h"
#include "net/setup_calls.h"
#include "net/socketcomm.h"
#include "platform/net/bind_address.h"
#include "support/net_relay.h"

namespace forumtest {
namespace {

using namespace forum;

// Each test fills the session and the client's tables, has the client report, and checks the
// record as the authentication server received it.
class ForumResult : public ForumTest {
 protected:
  // Game 4 of the current room with the seats' realms Imperium (1), Orks (4) and Zwerge (3).
  void game_with_realms() {
    client.currentGame.store(4);
    std::lock_guard hold(client.tableLock);
    client.games[4].players = 3;
    // The realm sits in the upper four bits: Orks in seat 1 make 4 << 4 | 1 = 0x41.
    client.games[4].seatBytes[0] = 1 << 4 | 0;
    client.games[4].seatBytes[1] = 4 << 4 | 1;
    client.games[4].seatBytes[2] = 3 << 4 | 2;
  }
  ResultRecord report(int finished) {
    // The count is taken before the report, so the wait ends on the new message and back() is that
    // one, not an earlier report.
    const auto before = auth->messages().size();
    client.ReportGameResult(finished);
    EXPECT_TRUE(auth->wait_messages(before + 1, kWaitMs));
    const auto m = auth->messages().back();
    EXPECT_EQ(m.type, 105);
    ResultRecord rec{};
    EXPECT_EQ(m.payload.size(), sizeof rec);
    // Copies no more than came, so a short payload leaves the rest of the record zero.
    std::memcpy(&rec, m.payload.data(), std::min(sizeof rec, m.payload.size()));
    return rec;
  }
};

// Realm and class numbers run differently: Orks are realm 4 but class 1, Zwerge realm 3 but class
// 2. Each class gets values of its own, so a seat read by the wrong class shows at once.
TEST_F(ForumResult, AFinishedGameTakesEachSeatsPointsAndOutcomeByItsRealmClass) {
  ASSERT_TRUE(connect_client());
  game_with_realms();
  // Points per class at 1784 + 2c, outcomes at 1797 + c.
  for (int c = 0; c < 4; ++c) {
    write_le16(gameSession.mpGameResult + 1784 + 2 * c, static_cast<uint16_t>(100 * (c + 1)));
    gameSession.mpGameResult[1797 + c] = static_cast<uint8_t>(10 + c);
  }
  gameSession.playersExpected.store(3);
  ResultRecord rec = report(1);
  EXPECT_EQ(static_cast<int32_t>(rec.points[0]), 100);  // Imperium: class 0
  EXPECT_EQ(static_cast<int32_t>(rec.points[1]), 200);  // Orks: class 1
  EXPECT_EQ(static_cast<int32_t>(rec.points[2]), 300);  // Zwerge: class 2
  EXPECT_EQ(rec.outcome[0], 10);
  EXPECT_EQ(rec.outcome[1], 11);
  EXPECT_EQ(rec.outcome[2], 12);
  EXPECT_EQ(static_cast<int32_t>(rec.one[0]), 1);
  EXPECT_EQ(static_cast<int32_t>(rec.one[1]), 1);
  EXPECT_EQ(client.serverAck.load(), 1);

  // Two players: the third seat gets outcome 255 and -1 points.
  gameSession.playersExpected.store(2);
  // Realms and results are unchanged, so only the player count decides: seat 2 no longer has a
  // player, seat 1 keeps its 200.
  rec = report(1);
  EXPECT_EQ(rec.outcome[2], 255);
  EXPECT_EQ(static_cast<int32_t>(rec.points[2]), -1);
  EXPECT_EQ(static_cast<int32_t>(rec.points[1]), 200);
}

TEST_F(ForumResult, AnAbortGivesTheLeavingPlayersSeatMinusOnePoint) {
  ASSERT_TRUE(connect_client());
  game_with_realms();
  // Player 1 plays level slot 2, whose realm is Orks (4) in the level and Zwerge (3) in the own
  // settings.
  gameSession.seatRealm[1].store(2);
  gameSession.mpLevelTrailer.info.partySides[2] = 4;
  gameSession.settings.realm[2] = 3;
  gameSession.leavingPlayer.store(1);
  // Player 1 leads to slot 2, slot 2 to the level's realm 4, and realm 4 to seat 1, which gets the
  // -1. An abort sets all three outcomes to 255.
  ResultRecord rec = report(0);
  EXPECT_EQ(rec.outcome[0], 255);
  EXPECT_EQ(rec.outcome[1], 255);
  EXPECT_EQ(rec.outcome[2], 255);
  EXPECT_EQ(static_cast<int32_t>(rec.points[0]), 0);
  EXPECT_EQ(static_cast<int32_t>(rec.points[1]), -1);
  EXPECT_EQ(static_cast<int32_t>(rec.points[2]), 0);

  // With custom set the realm comes from the own settings instead: slot 2 is now Zwerge, so the -1
  // moves to seat 2.
  gameSession.settings.custom = 1;
  rec = report(0);
  EXPECT_EQ(static_cast<int32_t>(rec.points[1]), 0);
  EXPECT_EQ(static_cast<int32_t>(rec.points[2]), -1);

  // With -1 nobody is leaving, and seat 2 goes back to 0 points.
  gameSession.leavingPlayer.store(-1);
  rec = report(0);
  EXPECT_EQ(static_cast<int32_t>(rec.points[2]), 0);
}

// The game start (type 150).
Bytes game_start(const std::string& host, uint8_t players, const std::string& level, int32_t slot) {
  // In the tests below an empty host address makes the client the host, a filled one a joiner.
  GameStart rec{};
  std::snprintf(rec.hostAddress, sizeof rec.hostAddress, "%s", host.c_str());
  rec.players = players;
  std::snprintf(rec.levelName, sizeof rec.levelName, "%s", level.c_str());
  std::snprintf(rec.playerName, sizeof rec.playerName, "Gastgeber");
  rec.slot = slot;
  return bytes_of(rec);
}

// Kept at namespace scope because make_test_comm is installed as a plain function and has no test
// object to write to.
struct CommLog {
  int made = 0;
  bool wasRunning = false;
  int host = 3;  // the loopback address a transport listens on
};
CommLog comms;

void no_message(uint16_t, int32_t, const uint8_t*, uint32_t) {}
void no_connect(uint16_t) {}
void no_error(int32_t, int32_t, const char*, const char*) {}

// The session's transports on a loopback address of their own, so the fake host can listen on 2111.
CSocketComm* make_test_comm(int portOffset) {
  ++comms.made;
  // Noted before the new transport exists, so it tells whether an earlier one was still in place.
  comms.wasRunning = gameComm.load() != nullptr;
  plat::ScopedBindAddress scope(gh2test::loopback_address(comms.host));
  auto* comm = new CSocketComm(portOffset, no_message, no_connect, no_error);
  // A transport that is not ready is deleted and null returned, so the caller gets a ready one or
  // none.
  if (comm->status() & kCommReady) return comm;
  delete comm;
  return nullptr;
}

class ForumGameStart : public ForumTest {
 protected:
  ForumGameStart() {
    comms = CommLog{};
    setupCalls.makeComm = make_test_comm;
    const auto levels = home.path() / "levels";
    std::filesystem::create_directories(levels);
    std::snprintf(saveDir, sizeof saveDir, "%s", levels.c_str());
  }
  // Runs before the base destructor, so the game session ends before the client disconnects.
  ~ForumGameStart() override { end_gamecom_session(); }
};

TEST_F(ForumGameStart, TheHostOpensItsTransportAndHandsOverToTheSeatMenu) {
  ASSERT_TRUE(connect_client());
  rosterCount = 5;
  rosterPresent = 1;
  // The low four bits of 0x12 give 2, which becomes the host's seat realm.
  serve(150, game_start("", 3, "fehlt.gh2", 0x12));
  ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
  EXPECT_EQ(take_event(), -10);
  EXPECT_EQ(calls.nextMenus.back(), "EIGEN_V_MITOHNE");
  EXPECT_EQ(comms.made, 1);
  EXPECT_NE(gameComm.load(), nullptr);
  EXPECT_EQ(client.currentScreen.load(), NFS_IN_GAME);
  EXPECT_EQ(rosterCount, 0);
  EXPECT_EQ(rosterPresent, 0);
  const GameSession& s = gameSession;
  EXPECT_EQ(s.isHost.load(), 1);
  EXPECT_EQ(s.lobbyGame.load(), 1);
  EXPECT_EQ(s.playersExpected.load(), 3);
  EXPECT_EQ(s.seatState[0].load(), PS_BUYING);
  EXPECT_EQ(s.seatRealm[0].load(), 2);
  EXPECT_EQ(s.joinReply.load(), 255);
  EXPECT_STREQ(s.seatName[0], "Gastgeber");
  EXPECT_STREQ(s.mpLevelName, "fehlt.gh2");
  EXPECT_EQ(s.levelFileSize, 0);  // the level is not here

  // A second start ends the first game before it makes its own transport.
  serve(150, game_start("", 2, "fehlt.gh2", 1));
  ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
  EXPECT_EQ(take_event(), -10);
  EXPECT_EQ(comms.made, 2);
  // False means the first transport was gone by the time the second was made.
  EXPECT_FALSE(comms.wasRunning);
}

TEST_F(ForumGameStart, ALevelNameWithAFolderOrASlotAbove2StartsNothing) {
  ASSERT_TRUE(connect_client());
  const std::string tooLong(101, 'a');
  // Each start breaks one rule: a parent folder, a drive, a name of 101 characters, slot 3, 7
  // players.
  for (const Bytes& start :
       {game_start("", 2, "..\\x.gh2", 0), game_start("", 2, "c:\\x.gh2", 0), game_start("", 2, tooLong, 0),
        game_start("", 2, "x.gh2", 3), game_start("", 7, "x.gh2", 0)}) {
    serve(150, start);
    // Waits until this start is handled; otherwise the checks for zero below could come too early.
    sync();
  }
  EXPECT_EQ(comms.made, 0);
  EXPECT_EQ(take_event(), 0);
  EXPECT_EQ(client.currentScreen.load(), NFS_LOGIN);
}

TEST_F(ForumGameStart, AJoinerReachesTheHostMarksItsAnswerPendingAndAsksToJoin) {
  ASSERT_TRUE(connect_client());
  ScriptedPeer host;
  ASSERT_TRUE(host.listen(address(4), kBasePort));
  // The fake host holds the port on address 4, so the joiner's own transport listens on address 5.
  comms.host = 5;
  // 0x21 has 1 in its low four bits, the lobby slot expected below.
  serve(150, game_start(address(4), 2, "x.gh2", 0x21));
  ASSERT_TRUE(host.accept(kWaitMs));
  ASSERT_TRUE(host.wait_messages(1, kWaitMs));
  EXPECT_EQ(host.messages()[0].type, message_type_value(GameComMessageType::WILL_MITSPIELEN));
  EXPECT_EQ(host.messages()[0].payload, std::vector<uint8_t>{msg::kProtocolVersion});
  ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
  EXPECT_EQ(take_event(), -10);
  // The fake host sends no answer, so the reply stays at 255, pending.
  EXPECT_EQ(gameSession.joinReply.load(), 255);
  EXPECT_EQ(client.lobbySlot.load(), 1);
  EXPECT_EQ(gameSession.isHost.load(), 0);
  EXPECT_EQ(gameSession.lobbyGame.load(), 1);
}

TEST_F(ForumGameStart, AJoinerThatCannotReachTheHostGivesUpWithStatus13) {
  ASSERT_TRUE(connect_client());
  gh2test::FakeClockScope clock;  // the ten tries' pauses
  comms.host = 5;
  serve(150, game_start(address(6), 2, "x.gh2", 0));
  ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
  EXPECT_EQ(take_event(), -15);
  EXPECT_EQ(net_message(), "Host nicht gefunden!");
  EXPECT_EQ(calls.nextMenus.back(), "I_SPIELE");
  EXPECT_EQ(gameComm.load(), nullptr);
}

}  // namespace
}  // namespace forumtest
