// The send routine over loopback transports: which connections a mode uses, what a refused send
// does, and what is counted without a transport.
#include <gtest/gtest.h>

#include "net/chat_log.h"
#include "net/gamecom_receive.h"
#include "net/gamecom_send.h"
#include "net/message_payloads.h"
#include "net/session_control.h"
#include "session_fixture.h"

namespace sessiontest {
namespace {

// The payload and the type are independent here, so this type goes out with oversized data as
// well, and kType + 1 serves as a second, different type for the send record.
constexpr int kType = message_type_value(GameComMessageType::RUNTER_NEHMEN);

msg::TroopOnly troop_message(int troop) {
  msg::TroopOnly m{};
  m.troop = troop;
  return m;
}

std::string chat_text(int line) { return gameSession.chat.text[line]; }

using GamecomSend = SessionTest;

// The return value counts the connections a message went out on, so with one joiner kSendToAll and
// kSendConnection0 both give 1. The two sends that give 0 must not disturb the joined seat or log
// a loss, which the last two checks pin down.
TEST_F(GamecomSend, WithTwoPlayersEveryModeUsesOnlyTheConnectionThatIsThere) {
  host_with_joiners(1);
  const msg::TroopOnly m = troop_message(7);
  EXPECT_EQ(gamecom_send(kSendToAll, &m, sizeof m, kType), 1);
  EXPECT_EQ(gamecom_send(kSendConnection0, &m, sizeof m, kType), 1);
  EXPECT_EQ(gamecom_send(kSendConnection1, &m, sizeof m, kType), 0);  // never connected
  EXPECT_EQ(gamecom_send(3, &m, sizeof m, kType), 0);                 // no such mode
  const auto got = received(0, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, kType);
  EXPECT_EQ(as<msg::TroopOnly>(got[0]).troop, 7);
  EXPECT_EQ(gameSession.seatState[1].load(), PS_MULTIPLAYER_MENU);
  EXPECT_EQ(gameSession.chat.count, 0);
}

TEST_F(GamecomSend, ARefusedSendEmptiesThatSeatLogsItAndNothingMoreGoesThere) {
  host_with_joiners(2);
  const Bytes tooLong(2000, 1);  // more than a frame holds: the transport refuses it
  // On the host, connection c belongs to seat c + 1. Refusing a send on connection 1 therefore
  // empties seat 2, while the number in "Comp1" is that of the connection.
  EXPECT_EQ(gamecom_send(kSendConnection1, tooLong.data(), static_cast<int>(tooLong.size()), kType), 0);
  EXPECT_EQ(gameSession.seatState[2].load(), PS_EMPTY);
  EXPECT_EQ(gameSession.seatState[1].load(), PS_MULTIPLAYER_MENU);
  ASSERT_EQ(gameSession.chat.count, 1);
  EXPECT_EQ(chat_text(0), "Comp1 verloren");
  EXPECT_STREQ(gameSession.chat.sender[0], "GameCom");

  const msg::TroopOnly m = troop_message(3);
  EXPECT_EQ(gamecom_send(kSendToAll, &m, sizeof m, kType), 1);
  EXPECT_EQ(gamecom_send(kSendConnection1, &m, sizeof m, kType), 0);
  EXPECT_EQ(received(0, 1).size(), 1u);
  EXPECT_TRUE(joiner[1]->messages().empty());
  EXPECT_EQ(gameSession.chat.count, 1);  // an empty seat is skipped, not lost again

  // Only the seat state barred this connection. The transport still holds it open after the
  // refusal, so storing a state other than PS_EMPTY is enough for the next send to arrive.
  gameSession.seatState[2].store(PS_CONNECTED);  // set again: used again
  EXPECT_EQ(gamecom_send(kSendConnection1, &m, sizeof m, kType), 1);
  EXPECT_EQ(received(1, 1).size(), 1u);
}

// Slot 9 of the send record is the newest. Two sends of one type share it with a repeat count of
// 2, so slot 8 keeps its unused value -1. A send of another type then moves kType down to slot 8.
TEST_F(GamecomSend, WithoutATransportNothingIsSentButTheMessageIsRecordedAndCounted) {
  ASSERT_EQ(gameComm.load(), nullptr);
  gameSession.traffic.startSecond = 0;
  const msg::TroopOnly m = troop_message(1);
  EXPECT_EQ(gamecom_send(kSendToAll, &m, sizeof m, kType), 0);
  EXPECT_EQ(gamecom_send(kSendToAll, &m, sizeof m, kType), 0);
  // Two sends of a 4-byte payload give 2 * 4 = 8, although both returned 0.
  EXPECT_EQ(gameSession.traffic.bytesSent, 8);
  EXPECT_EQ(gameSession.sent.types[9], kType);
  EXPECT_EQ(gameSession.sent.repeats[9], 2);
  EXPECT_EQ(gameSession.sent.types[8], -1);
  gameSession.traffic.startSecond = -1;  // before the battle: recorded, not totalled
  gamecom_send(kSendToAll, &m, sizeof m, kType + 1);
  EXPECT_EQ(gameSession.traffic.bytesSent, 8);
  EXPECT_EQ(gameSession.sent.types[8], kType);
  EXPECT_EQ(gameSession.sent.types[9], kType + 1);
}

TEST_F(GamecomSend, AChatLineIsCutTo499CharactersSentWithItsSizeAndLoggedAsOwn) {
  host_with_joiners(1);
  std::snprintf(gameSession.seatName[0], kSeatTextSize, "%s", "Hostia");
  send_chat_line(std::string(600, 'x').c_str());
  const auto got = received(0, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, message_type_value(GameComMessageType::CHAT_LINE));
  // 4 bytes for the seat, 499 characters and the closing zero make 504, which is why the text
  // check skips 4 bytes in front and 1 at the end.
  ASSERT_EQ(got[0].payload.size(), 504u);
  EXPECT_EQ(got[0].payload[0], 0);  // the sender's seat
  EXPECT_EQ(std::string(got[0].payload.begin() + 4, got[0].payload.end() - 1), std::string(499, 'x'));
  EXPECT_EQ(got[0].payload.back(), 0);
  ASSERT_EQ(gameSession.chat.count, 1);
  EXPECT_STREQ(gameSession.chat.sender[0], "Hostia");
  EXPECT_EQ(chat_text(0).size(), 499u);

  send_chat_line("hallo");
  EXPECT_EQ(received(0, 2)[1].payload.size(), 10u);  // the seat, "hallo" and its zero
}

TEST_F(GamecomSend, TheBattleEndPutsTheSeatsResultsInRealmOrderKeepsTheBlockAndReportsIt) {
  host_with_joiners(1);
  gameSession.lobbyGame.store(1);
  // Seat 0 gets slot 0 and with it realm 4, seat 1 gets slot 1 and realm 1. Realm order is thus
  // the reverse of seat order, so a block sent without reordering fails the checks.
  gameSession.mpLevelTrailer.info.partySides[0] = 4;
  gameSession.mpLevelTrailer.info.partySides[1] = 1;
  gameSession.seatRealm[0].store(0);
  gameSession.seatRealm[1].store(1);
  Bytes block(kGameResultBytes);
  // The pattern makes an untouched byte recognisable: byte 100 holds 700 mod 256 = 188, so
  // comparing it later cannot succeed on a zeroed block.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  // These bytes go in by seat, 0xA0 for seat 0 and 0xB1 for seat 1. They come out by rising realm
  // as 0xB1, 0xA0, and the two places without a player become 0.
  block[1797] = 0xA0, block[1798] = 0xB1, block[1799] = 0xC2, block[1800] = 0xD3;
  send_spiel_beendet(block.data(), static_cast<int>(block.size()));

  const auto got = received(0, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, message_type_value(GameComMessageType::SPIEL_BEENDET));
  ASSERT_EQ(got[0].payload.size(), block.size());
  const Bytes& sent = got[0].payload;
  EXPECT_EQ(sent[1797], 0xB1);  // seat 1, realm 1
  EXPECT_EQ(sent[1798], 0xA0);  // seat 0, realm 4
  EXPECT_EQ(sent[1799], 0);
  EXPECT_EQ(sent[1800], 0);
  EXPECT_EQ(sent[100], block[100]);
  EXPECT_TRUE(std::equal(sent.begin(), sent.end(), gameSession.mpGameResult));  // the host's own result reads it
  EXPECT_EQ(links.results, std::vector<int>{1});
  EXPECT_EQ(gameSession.leavingPlayer.load(), -1);
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 0) << "the joiner's changes sent before it heard of the end count";
  // With a single joiner, its one acknowledgement is enough to switch the battle messages off;
  // until then the flag has to stay 0.
  msg::EndHeard heard{};
  heard.seat = 1;
  gamecom_receive(static_cast<uint16_t>(GameComMessageType::SPIEL_ENDE_GEHOERT), 0,
                  reinterpret_cast<const uint8_t*>(&heard), sizeof heard);
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 1);
  send_spiel_beendet(block.data(), static_cast<int>(block.size()));
  EXPECT_EQ(links.results, std::vector<int>{1}) << "the battle is decided once";
}

TEST_F(GamecomSend, EndingTheSessionDeletesTheTransportEmptiesTheSeatsAndKeepsWhetherItWasOn) {
  host_with_joiners(1);
  // Set by hand so that the check below proves the end of a session also clears a handshake left
  // half done.
  gameSession.joinBusy.store(1);
  end_gamecom_session();
  EXPECT_EQ(gameComm.load(), nullptr);
  for (int seat = 0; seat < kSeats; ++seat) EXPECT_EQ(gameSession.seatState[seat].load(), PS_EMPTY);
  EXPECT_EQ(gameSession.playersPresent.load(), 0);
  EXPECT_EQ(gameSession.multiplayerOn.load(), 0);
  EXPECT_EQ(gameSession.wasMultiplayer.load(), 1);
  EXPECT_EQ(gameSession.joinBusy.load(), 0);
  EXPECT_TRUE(joiner[0]->wait_closed(kWaitMs));
}

}  // namespace
}  // namespace sessiontest
