// The join handshake as the receiver plays it: the host against scripted joiners, a joiner against
// a scripted host and a scripted second joiner; the seat messages and the failures of a join.
#include <cstring>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "data/level_file.h"
#include "net/gamecom_receive.h"
#include "net/message_payloads.h"
#include "net/session_control.h"
#include "net/socketcomm.h"
#include "platform/net/bind_address.h"
#include "platform/sys/clock.h"
#include "session_fixture.h"

namespace sessiontest {
namespace {

using T = GameComMessageType;

// Calls the receiver directly, with no transport in between, so its effect on gameSession can be
// checked as soon as this returns. The record's memory is passed as the payload, so Record must be
// a plain struct in wire layout.
template <class Record>
void deliver(T type, int32_t connection, const Record& record) {
  gamecom_receive(static_cast<uint16_t>(type), connection, reinterpret_cast<const uint8_t*>(&record), sizeof record);
}

// The text is a fixed-size field that may lack a closing zero, so the search for the end is
// limited to the payload size.
std::string text_of(const ScriptedPeer::Message& m) {
  return std::string(reinterpret_cast<const char*>(m.payload.data()),
                     strnlen(reinterpret_cast<const char*>(m.payload.data()), m.payload.size()));
}

msg::LevelCheck level_check(int32_t bytes, const char* name, int32_t slot = -1) {
  msg::LevelCheck m{};
  m.levelBytes = bytes;
  std::snprintf(m.name, sizeof m.name, "%s", name);
  std::snprintf(m.address, sizeof m.address, "%s", "9.9.9.9");
  m.realmSlot = slot;
  return m;
}

// The host with `joiners` scripted joiners connected but not seated, for a game of `expected`.
class HostJoin : public SessionTest {
 protected:
  // Undoes the seating that host_with_joiners did but leaves the connections open, so each joiner
  // still has to go through the handshake. `expected` includes the host: two joiners make a game
  // of 3. A level check passes only with the 4321 bytes set here.
  void open(int joiners, int expected) {
    host_with_joiners(joiners);
    for (int seat = 1; seat < kSeats; ++seat) gameSession.seatState[seat].store(PS_EMPTY);
    gameSession.playersPresent.store(1);
    gameSession.playersExpected.store(static_cast<uint8_t>(expected));
    gameSession.levelFileSize = 4321;
    std::snprintf(gameSession.mpLevelName, sizeof gameSession.mpLevelName, "%s", "wiese.gh2");
    std::snprintf(gameSession.seatName[0], kSeatTextSize, "%s", "Gastgeber");
    // Values other than zero, so that comparing the GAME_INFO record shows the settings were
    // really copied into it.
    gameSession.settings.custom = 1;
    gameSession.settings.realm[1] = 4;
  }
};

// The first request occupies the host until its level check is settled. No check follows here, so
// joinBusy is still 1 at the end and the second asker has to try again later.
TEST_F(HostJoin, AnAskerGetsTheLevelNameAndASecondAskerMeanwhileJoinBusy) {
  open(2, 3);
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  deliver(T::WILL_MITSPIELEN, 1, msg::kJoinRequest);
  const auto first = received(0, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].type, message_type_value(T::AKT_LEVEL));
  EXPECT_EQ(text_of(first[0]), "wiese.gh2");
  // The whole 100-byte text field is sent, not just the 9 characters of the name.
  EXPECT_EQ(first[0].payload.size(), 100u);
  const auto second = received(1, 1);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].type, message_type_value(T::JOIN_BUSY));
  EXPECT_EQ(gameSession.joinBusy.load(), 1);
}

TEST_F(HostJoin, AMatchingLevelCheckSeatsTheJoinerWithTheAcceptedAddressAndSendsGameInfo) {
  open(1, 2);
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  // The size equals the host's levelFileSize, which is what makes the check match. The name is
  // longer than a seat keeps, and slot 2 has to turn up as the seat's realm.
  deliver(T::LEVEL_CHECK, 0, level_check(4321, "Zweiter Spieler mit langem Namen", 2));
  EXPECT_EQ(gameSession.seatState[1].load(), PS_CONNECTED);
  EXPECT_STREQ(gameSession.seatAddress[1], address(5).c_str());
  EXPECT_STREQ(gameSession.seatName[1], "Zweiter Spieler mit");  // 19 characters kept
  EXPECT_EQ(gameSession.seatRealm[1].load(), 2);
  EXPECT_EQ(gameSession.playersPresent.load(), 2);
  EXPECT_EQ(gameSession.joinBusy.load(), 0);

  // The comparison below covers every byte of the record, so fields and padding not set here must
  // be sent as zero. A field added to msg::GameInfo and filled by the host has to be filled here
  // too.
  msg::GameInfo expected{};
  expected.playersPresent = 2;
  expected.playersExpected = 2;
  // The joiner's connection index at the host, not its seat: index 0 leads to seat 1.
  expected.connection = 0;
  std::memcpy(expected.seats.seatName, gameSession.seatName, sizeof expected.seats.seatName);
  std::memcpy(expected.seats.seatAddress, gameSession.seatAddress, sizeof expected.seats.seatAddress);
  expected.seats.seatState[0] = PS_MULTIPLAYER_MENU;
  expected.seats.seatState[1] = PS_CONNECTED;
  expected.seats.seatRealm[1] = 2;
  std::snprintf(expected.levelName, sizeof expected.levelName, "%s", "wiese.gh2");
  expected.settings = gameSession.settings;
  const auto got = received(0, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].type, message_type_value(T::GAME_INFO));
  ASSERT_EQ(got[1].payload.size(), sizeof expected);
  EXPECT_EQ(std::memcmp(got[1].payload.data(), &expected, sizeof expected), 0);
}

TEST_F(HostJoin, ALevelOfAnotherSizeIsRejectedAndEndsTheHostsGame) {
  open(1, 2);
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  // A size of 0 is what a joiner reports when it has no copy of the level. It differs from 4321,
  // so the joiner gets the reason and the host's own game is called off with lobby status 13.
  deliver(T::LEVEL_CHECK, 0, level_check(0, "Ohne Level"));
  const auto got = received(0, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].type, message_type_value(T::REJECTED));
  EXPECT_EQ(text_of(got[1]), "Unterschiedliche Level");
  EXPECT_STREQ(gameSession.netMessage, "Unterschiedliche Level!\nSpiel wird abgebrochen");
  EXPECT_EQ(links.statuses, std::vector<int>{13});
  EXPECT_EQ(gameSession.seatState[1].load(), PS_EMPTY);
  EXPECT_EQ(gameSession.playersPresent.load(), 1);
}

TEST_F(HostJoin, AFullGameRejectsTheAskerAndClosesItsConnection) {
  open(1, 2);
  // Only the counter is raised while seat 1 stays empty, so the refusal shows that a full game is
  // recognised by playersPresent reaching playersExpected and not by looking for a free seat.
  gameSession.playersPresent.store(2);
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  const auto got = received(0, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, message_type_value(T::REJECTED));
  EXPECT_EQ(text_of(got[0]), "Das Spiel ist voll");
  EXPECT_TRUE(joiner[0]->wait_closed(kWaitMs));
}

TEST_F(HostJoin, AnAskerOfAnotherProtocolVersionIsRefusedWithTheReasonAndClosed) {
  open(2, 3);
  const uint8_t versions[] = {msg::kProtocolVersion - 1, msg::kProtocolVersion + 1};  // an older build, a newer one
  // The second asker must get REJECTED and not JOIN_BUSY, so a refused version may not leave the
  // handshake occupied. That is also why joinBusy is checked after the loop.
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    deliver(T::WILL_MITSPIELEN, c, msg::JoinRequest{versions[c]});
    const auto got = received(c, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, message_type_value(T::REJECTED));
    EXPECT_EQ(text_of(got[0]), "Unterschiedliche Programmversion");
    EXPECT_TRUE(joiner[c]->wait_closed(kWaitMs));
    EXPECT_EQ(gameSession.seatState[c + 1].load(), PS_EMPTY);
  }
  EXPECT_EQ(gameSession.joinBusy.load(), 0);
}

TEST_F(HostJoin, ASeatedConnectionAskingAgainOrACheckWithoutItsLevelNameChangesNothing) {
  open(2, 3);
  deliver(T::LEVEL_CHECK, 1, level_check(4321, "Vorgedraengelt"));  // never sent AKT_LEVEL
  EXPECT_EQ(gameSession.seatState[2].load(), PS_EMPTY);
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  deliver(T::LEVEL_CHECK, 0, level_check(4321, "Erster"));
  // The repeated request and check come from a connection that already has seat 1. Counting it
  // again would raise playersPresent to 3 and fill the game without a third player.
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  deliver(T::LEVEL_CHECK, 0, level_check(4321, "Erster"));
  EXPECT_EQ(gameSession.playersPresent.load(), 2);
  EXPECT_EQ(gameSession.joinBusy.load(), 0);
  EXPECT_EQ(received(0, 2).size(), 2u);  // AKT_LEVEL and GAME_INFO only
  // Waits 200 ms for a third message that must not come; a look at the queue right away could miss
  // a late one.
  EXPECT_FALSE(joiner[0]->wait_messages(3, 200));
}

TEST_F(HostJoin, TheHandshakesConnectionLostFreesTheHostForTheNextJoiner) {
  open(2, 3);
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  // The error hits the connection whose level check is still awaited. If joinBusy stayed set, the
  // request on connection 1 would be answered with JOIN_BUSY and nobody could join any more.
  on_gamecom_error(0, 10054, "Connection reset by peer", "TCPReceive");
  EXPECT_EQ(gameSession.joinBusy.load(), 0);
  deliver(T::WILL_MITSPIELEN, 1, msg::kJoinRequest);
  const auto got = received(1, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, message_type_value(T::AKT_LEVEL));
}

TEST_F(HostJoin, TheThirdPlayerIsAnnouncedToTheFirstJoiner) {
  open(2, 3);
  deliver(T::WILL_MITSPIELEN, 0, msg::kJoinRequest);
  deliver(T::LEVEL_CHECK, 0, level_check(4321, "Erster"));
  deliver(T::WILL_MITSPIELEN, 1, msg::kJoinRequest);
  deliver(T::LEVEL_CHECK, 1, level_check(4321, "Zweiter"));
  // The first joiner's messages in order are AKT_LEVEL, GAME_INFO and, once the second is seated,
  // ADD_PLAYER. The last one carries address 6, which the first joiner needs to connect to the
  // newcomer.
  const auto first = received(0, 3);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[2].type, message_type_value(T::ADD_PLAYER));
  const auto added = as<msg::AddPlayer>(first[2]);
  EXPECT_EQ(added.playersPresent, 3);
  EXPECT_STREQ(added.seats.seatAddress[2], address(6).c_str());
  EXPECT_EQ(as<msg::GameInfo>(received(1, 2)[1]).connection, 1);
}

// Here the request takes the whole way through the socket: the transport is built with the real
// callbacks and the test never calls the receiver itself. The session fields are set by hand
// because host_with_joiners is not used; with playersPresent at playersExpected the asker would be
// rejected as full.
TEST_F(HostJoin, ATransportWithTheReceiverAnswersAJoinerOnItsOwn) {
  {
    plat::ScopedBindAddress at(address(1));
    gameComm.store(new CSocketComm(0, gamecom_receive, on_gamecom_connect, on_gamecom_error));
  }
  gameSession.isHost.store(1);
  gameSession.playersPresent.store(1);
  gameSession.playersExpected.store(2);
  std::snprintf(gameSession.mpLevelName, sizeof gameSession.mpLevelName, "%s", "wiese.gh2");
  ScriptedPeer asker;
  ASSERT_TRUE(asker.connect(address(5), address(1), kBasePort));
  ASSERT_TRUE(asker.send_frame(message_type_value(T::WILL_MITSPIELEN), {msg::kProtocolVersion}));
  ASSERT_TRUE(asker.wait_messages(1, kWaitMs));
  EXPECT_EQ(asker.messages()[0].type, message_type_value(T::AKT_LEVEL));
  EXPECT_EQ(text_of(asker.messages()[0]), "wiese.gh2");
}

// This machine joins: its transport listens on 2112 of address 1 and reaches a scripted host on
// address 5.
class JoinerJoin : public SessionTest {
 protected:
  // The scripted host has to listen before the transport connects and accepts afterwards. gameComm
  // takes over the released transport. joinReply 255 means no answer yet; the handshake turns it
  // into 1 for joined or 0 for failed.
  void SetUp() override {
    gameComm.store(commtest::make_comm<0>(1, 1).release());
    ASSERT_TRUE(host.listen(address(5), kBasePort));
    ASSERT_EQ(commtest::connect_from(*gameComm.load(), 1, address(5), kBasePort), 1);
    ASSERT_TRUE(host.accept(kWaitMs));
    gameSession.joinReply.store(255);
    std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\gh2save");
  }

  // A record that is accepted as it stands; tests change single fields to get a failing one. With
  // 2 of 3 players present it fits the first joiner, connection 0.
  msg::GameInfo game_info(uint8_t connection) {
    msg::GameInfo m{};
    m.playersPresent = 2;
    m.playersExpected = 3;
    m.connection = connection;
    std::snprintf(m.seats.seatName[0], kSeatTextSize, "%s", "Gastgeber");
    std::snprintf(m.seats.seatAddress[0], kSeatTextSize, "%s", address(5).c_str());
    m.seats.seatState[0] = m.seats.seatState[1] = PS_MULTIPLAYER_MENU;
    m.seats.seatRealm[1] = 1;
    std::snprintf(m.levelName, sizeof m.levelName, "%s", "wiese.gh2");
    return m;
  }

  ScriptedPeer host;
};

// The own seat is the connection index + 1. Connection 0 leads to the host's seat 0 in both cases,
// and connection 1 leads to the remaining seat, 3 - own: own seat 1 gives 2, own seat 2 gives 1.
TEST_F(JoinerJoin, GameInfoSeatsThisMachineByItsConnectionIndex) {
  struct Case {
    uint8_t connection;
    int ownPlayer, overConnection1;
  };
  for (const Case c : {Case{0, 1, 2}, Case{1, 2, 1}}) {
    deliver(T::GAME_INFO, 0, game_info(c.connection));
    EXPECT_EQ(gameSession.ownPlayer.load(), c.ownPlayer);
    EXPECT_EQ(gameSession.connectionSeat[0], 0);
    EXPECT_EQ(gameSession.connectionSeat[1], c.overConnection1);
    EXPECT_EQ(gameSession.joinReply.load(), 1);
    EXPECT_EQ(gameSession.multiplayerOn.load(), 1);
    EXPECT_EQ(gameSession.battleMessagesOff.load(), 1);
    EXPECT_STREQ(gameSession.mpLevelName, "wiese.gh2");
    EXPECT_STREQ(currentLevelFile, "c:\\gh2save\\wiese.gh2");
    EXPECT_STREQ(gameSession.seatName[0], "Gastgeber");
  }
}

TEST_F(JoinerJoin, ValuesThatDoNotFitTheSeatTablesFailTheJoin) {
  struct Case {
    const char* what;
    void (*spoil)(msg::GameInfo&);
  };
  // Each entry spoils one aspect of an otherwise valid record, so a failure can be put down to
  // that value. The numbers would be used as counts or table indexes. The level name is appended
  // to saveDir, so a folder or drive in it could lead out of that directory.
  const Case cases[] = {
      {"seven players", [](msg::GameInfo& m) { m.playersExpected = 7; }},
      {"more present than expected", [](msg::GameInfo& m) { m.playersPresent = 3, m.playersExpected = 2; }},
      {"connection 2", [](msg::GameInfo& m) { m.connection = 2; }},
      {"realm slot 3", [](msg::GameInfo& m) { m.seats.seatRealm[2] = 3; }},
      {"realm 14", [](msg::GameInfo& m) { m.settings.realm[0] = 14; }},
      {"ally realm 20", [](msg::GameInfo& m) { m.settings.allyRealms[1][3] = 20; }},
      {"a folder in the name", [](msg::GameInfo& m) { std::snprintf(m.levelName, sizeof m.levelName, "..\\a.gh2"); }},
      {"a drive in the name", [](msg::GameInfo& m) { std::snprintf(m.levelName, sizeof m.levelName, "c:a.gh2"); }},
      {"a name without end", [](msg::GameInfo& m) { std::memset(m.levelName, 'a', sizeof m.levelName); }},
  };
  for (const Case& c : cases) {
    // A failed case leaves joinReply at 0 and a 13 in the statuses. Without this reset the next
    // case would find the old reply and see the status twice.
    links = {};
    gameSession.joinReply.store(255);
    std::snprintf(currentLevelFile, sizeof currentLevelFile, "%s", "vorher.gh2");
    msg::GameInfo m = game_info(0);
    c.spoil(m);
    deliver(T::GAME_INFO, 0, m);
    EXPECT_EQ(gameSession.joinReply.load(), 0) << c.what;
    EXPECT_EQ(links.statuses, std::vector<int>{13}) << c.what;
    EXPECT_STREQ(gameSession.netMessage, "Netzwerk unterbrochen!\nSpiel wird abgebrochen") << c.what;
    // The record has to be checked as a whole before anything is stored: neither the player count
    // nor the level path may change when one value is wrong.
    EXPECT_EQ(gameSession.playersExpected.load(), 0) << c.what;
    EXPECT_STREQ(currentLevelFile, "vorher.gh2") << c.what;
  }
}

TEST_F(JoinerJoin, ALevelPathThatDoesNotFitFailsTheJoinInsteadOfNamingAnotherFile) {
  // The name is valid on its own; only the joined path is too long: 200 characters, a backslash
  // and 90 more make 291. Cutting it would give the path of some other file, so the join has to
  // fail.
  std::memset(saveDir, 'x', 200);
  saveDir[200] = 0;
  msg::GameInfo m = game_info(0);
  std::memset(m.levelName, 'b', 90);
  m.levelName[90] = 0;
  deliver(T::GAME_INFO, 0, m);
  EXPECT_EQ(gameSession.joinReply.load(), 0);
}

TEST_F(JoinerJoin, AktLevelIsAnsweredWithTheSizeOfTheOwnCopyTheNameAndTheAddress) {
  write_level("wiese.gh2", kLevelTrailerBytes + 1000, {1, 4, 0}, true);
  // The hook answers with the field number, so "Feld 1" in the check proves that the player's name
  // is read from edit field 1.
  netHooks.getEditText = [](int field, char* out, int size) { std::snprintf(out, size, "Feld %d", field); };
  struct Case {
    const char* level;
    int32_t bytes;
  };
  // The reported size is that of the whole file, trailer included. A missing file is reported as 0
  // and still answered, which leaves the decision to the host.
  for (const Case c : {Case{"wiese.gh2", kLevelTrailerBytes + 1000}, Case{"fehlt.gh2", 0}}) {
    msg::TextBlock akt{};
    std::snprintf(akt.text, sizeof akt.text, "%s", c.level);
    // The host's messages pile up over both cases, so the wait has to be for one more than before.
    const size_t before = host.messages().size();
    deliver(T::AKT_LEVEL, 0, akt);
    ASSERT_TRUE(host.wait_messages(before + 1, kWaitMs));
    const auto got = host.messages().back();
    EXPECT_EQ(got.type, message_type_value(T::LEVEL_CHECK));
    const auto check = as<msg::LevelCheck>(got);
    EXPECT_EQ(check.levelBytes, c.bytes) << c.level;
    EXPECT_STREQ(check.name, "Feld 1");
    EXPECT_EQ(check.realmSlot, -1);
    EXPECT_EQ(gameSession.battleMessagesOff.load(), 1);
  }
}

TEST_F(JoinerJoin, JoinBusyAsksAgainAfterATenthOfASecondAndGivesUpAfterThirtySeconds) {
  const uint32_t start = plat::GetTickCount();
  deliver(T::JOIN_BUSY, 0, msg::TextBlock{});
  EXPECT_GE(plat::GetTickCount() - start, 100u);
  ASSERT_TRUE(host.wait_messages(1, kWaitMs));
  EXPECT_EQ(host.messages()[0].type, message_type_value(T::WILL_MITSPIELEN));
  // With the call above this makes 300 JOIN_BUSY messages. At a tenth of a second each that is 30
  // s. The first 299 are each answered with a new request, and the 300th sets joinReply to 0
  // without sending one.
  for (int i = 1; i < 300; ++i) deliver(T::JOIN_BUSY, 0, msg::TextBlock{});
  EXPECT_EQ(gameSession.joinReply.load(), 0);
  EXPECT_STREQ(gameSession.netMessage, "Netzwerk unterbrochen!\nSpiel wird abgebrochen");
  EXPECT_TRUE(host.wait_messages(299, kWaitMs));
  EXPECT_FALSE(host.wait_messages(300, 200));
}

TEST_F(JoinerJoin, RejectedShowsTheHostsReason) {
  msg::TextBlock m{};
  std::memset(m.text, 'r', sizeof m.text);  // no end: cut to the field
  deliver(T::REJECTED, 0, m);
  EXPECT_EQ(gameSession.joinReply.load(), 0);
  EXPECT_EQ(std::string(gameSession.netMessage), std::string(kNetMessageSize - 1, 'r'));
  EXPECT_EQ(links.statuses, std::vector<int>{13});
}

// The first joiner may have finished buying before the host's announcement arrives: the host's
// copy of its state in the record is older and must not take it back.
TEST_F(JoinerJoin, AddPlayerConnectsTheFirstJoinerToTheSecondAsksForItsStateAndKeepsTheOwn) {
  // Makes this machine seat 1, the first joiner; the seat state set next is therefore its own.
  deliver(T::GAME_INFO, 0, game_info(0));
  gameSession.seatState[1].store(PS_BUYING_DONE);
  ScriptedPeer second;
  // The listener has to be up before ADD_PLAYER is delivered, because the receiver connects to the
  // address in the record while handling the message.
  ASSERT_TRUE(second.listen(address(6), kBasePort + 1));
  msg::AddPlayer m{};
  m.playersPresent = 3;
  std::snprintf(m.seats.seatAddress[2], kSeatTextSize, "%s", address(6).c_str());
  std::snprintf(m.seats.seatName[2], kSeatTextSize, "%s", "Dritter");
  // PS_CONNECTED for seat 1 is the host's outdated copy. Seat 2 takes its state from the record,
  // but seat 1 has to stay at PS_BUYING_DONE.
  m.seats.seatState[0] = m.seats.seatState[1] = m.seats.seatState[2] = PS_CONNECTED;
  {
    plat::ScopedBindAddress from(address(1));
    deliver(T::ADD_PLAYER, 0, m);
  }
  ASSERT_TRUE(second.accept(kWaitMs));
  ASSERT_TRUE(second.wait_messages(1, kWaitMs));
  EXPECT_EQ(second.messages()[0].type, message_type_value(T::BRAUCHE_STATUS));
  EXPECT_STREQ(gameSession.seatName[2], "Dritter");
  EXPECT_EQ(gameSession.playersPresent.load(), 3);
  EXPECT_EQ(gameSession.seatState[1].load(), PS_BUYING_DONE);
  EXPECT_EQ(gameSession.seatState[2].load(), PS_CONNECTED);
}

// The record announces 3 players, but the count may only rise once the connection to the third
// stands. A failed connect therefore leaves it at 2 and ends the join with status 13.
TEST_F(JoinerJoin, AnUnreachableSecondJoinerFailsTheJoin) {
  deliver(T::GAME_INFO, 0, game_info(0));
  msg::AddPlayer m{};
  m.playersPresent = 3;
  std::snprintf(m.seats.seatAddress[2], kSeatTextSize, "%s", address(7).c_str());  // nobody listens
  {
    plat::ScopedBindAddress from(address(1));
    deliver(T::ADD_PLAYER, 0, m);
  }
  EXPECT_EQ(gameSession.joinReply.load(), 0);
  EXPECT_EQ(links.statuses, std::vector<int>{13});
  EXPECT_EQ(gameSession.playersPresent.load(), 2) << "the seat menu does not go on without the third";
}

TEST_F(JoinerJoin, MessagesOnlyTheHostSendsAreRefusedFromTheOtherJoiner) {
  deliver(T::GAME_INFO, 0, game_info(0));
  // Connection 1 leads to the other joiner. Had this record been accepted, its index 1 would have
  // moved the own player to seat 2; instead the message is dropped and counted against connection
  // 1.
  deliver(T::GAME_INFO, 1, game_info(1));
  EXPECT_EQ(gameSession.ownPlayer.load(), 1);
  EXPECT_EQ(refused_message_count(1), 1);
  EXPECT_EQ(refused_message_count(0), 0);
}

}  // namespace
}  // namespace sessiontest
