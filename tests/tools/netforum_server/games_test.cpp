// Games: two players enter room 3, one opens a game and the other takes seat 2; only seat 1
// starts it; every seated player learns the start with his slot; the players' result reports are
// decided as agreed, aborted or timed out on the fake clock.
#include "server_fixture.h"

namespace nftest {
namespace {

using namespace forum;

constexpr int kRoom = 3;

Bytes move_to(int32_t room, int16_t game, int16_t seat) {
  Bytes m(8);
  std::memcpy(m.data(), &room, 4);
  std::memcpy(m.data() + 4, &game, 2);
  std::memcpy(m.data() + 6, &seat, 2);
  return m;
}

Bytes int_payload(int32_t value) {
  Bytes out(4);
  std::memcpy(out.data(), &value, 4);
  return out;
}

ResultRecord result(uint8_t first, uint8_t second, int32_t firstPoints, int32_t secondPoints) {
  ResultRecord r{};
  r.outcome[0] = first;
  r.outcome[1] = second;
  r.outcome[2] = 255;
  r.points[0] = firstPoints;
  r.points[1] = secondPoints;
  r.points[2] = -1;
  r.one[0] = 1;
  r.one[1] = 1;
  return r;
}

class ServerGames : public ServerTest {
 protected:
  ServerGames() {
    options.lobby.resultTimeoutMs = 60'000;
    start_server();
    EXPECT_EQ(login(0, "Anna", "eins", 0), 1);
    EXPECT_EQ(login(1, "Bert", "zwei", 0), 1);
    for (int which : {0, 1}) {
      client(which).replyState.store(-1);
      send(which, 10, move_to(kRoom, -1, -1));
      EXPECT_TRUE(answered(which));
      EXPECT_EQ(client(which).currentRoom.load(), kRoom);
    }
  }
  // Anna opens game `number` for two; Bert takes seat 2; Anna starts it.
  void open_and_start(int number) {
    client(0).replyState.store(-1);
    send(0, 100, open_game_payload(number, kRoom));
    ASSERT_TRUE(answered(0));
    ASSERT_EQ(client(0).replyState.load(), 1);
    client(1).replyState.store(-1);
    send(1, 10, move_to(kRoom, static_cast<int16_t>(number), 2));
    ASSERT_TRUE(answered(1));
    ASSERT_EQ(client(1).replyState.load(), 1);
    ASSERT_EQ(client(1).currentGame.load(), number);
    client(0).replyState.store(-1);
    send(0, 30, int_payload(1));
    ASSERT_TRUE(wait_for([&] { return sent("Bert", 150).size() == starts + 1; }));
    ++starts;
  }
  void report(int which, const ResultRecord& r) {
    client(which).serverAck.store(1);
    send(which, 105, bytes_of(r));
  }
  size_t starts = 0;
};

TEST_F(ServerGames, OnlySeat1StartsAndEverySeatedPlayerGetsTheStartWithItsSlot) {
  // Anna's own answer (153) comes first, so that it cannot answer her start request below.
  client(0).replyState.store(-1);
  send(0, 100, open_game_payload(1, kRoom));
  ASSERT_TRUE(answered(0));
  // Bert sees the game and Anna on seat 1.
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard hold(client(1).tableLock);
    return client(1).games[1].players == 2 && client(1).gameSeats[kRoom][1][0] >= 0;
  }));
  // A start before seat 2 is taken, and one from seat 2, are refused.
  client(0).replyState.store(-1);
  send(0, 30, int_payload(1));
  ASSERT_TRUE(answered(0));
  EXPECT_EQ(client(0).replyState.load(), 0);
  client(1).replyState.store(-1);
  send(1, 10, move_to(kRoom, 1, 2));
  ASSERT_TRUE(answered(1));
  client(1).replyState.store(-1);
  send(1, 30, int_payload(1));
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(client(1).replyState.load(), 0);
  EXPECT_TRUE(sent("Anna", 150).empty());

  send(0, 30, int_payload(1));
  ASSERT_TRUE(wait_for([&] { return sent("Anna", 150).size() == 1 && sent("Bert", 150).size() == 1; }));
  GameStart host, joiner;
  std::memcpy(&host, sent("Anna", 150)[0].payload.data(), sizeof host);
  std::memcpy(&joiner, sent("Bert", 150)[0].payload.data(), sizeof joiner);
  EXPECT_STREQ(host.hostAddress, "");
  EXPECT_EQ(std::string(joiner.hostAddress), address(2));  // Anna's address as the server sees it
  for (const GameStart* s : {&host, &joiner}) {
    EXPECT_EQ(s->players, 2);
    EXPECT_STREQ(s->levelName, "burg.gh2");
  }
  EXPECT_STREQ(host.playerName, "Anna");
  EXPECT_EQ(static_cast<int32_t>(host.slot), 0);
  EXPECT_EQ(static_cast<int32_t>(joiner.slot), 2);
  // Both clients took the start; the room learnt that the battle runs.
  EXPECT_TRUE(wait_for([&] { return client(0).currentScreen.load() == NFS_IN_GAME; }));
  EXPECT_TRUE(wait_for([&] { return client(1).currentScreen.load() == NFS_IN_GAME; }));
  EXPECT_EQ(sent("Bert", 16).size(), 1u);
}

TEST_F(ServerGames, ResultsAgreedAbortedOrMissingAfterTheTimeOutGive160With0_2Or1ToBoth) {
  // Agreed: both profiles gain the points and a row of the normal history.
  open_and_start(1);
  report(0, result(1, 0, 30, 5));
  report(1, result(1, 0, 30, 5));
  for (int which : {0, 1}) EXPECT_TRUE(wait_for([&] { return client(which).serverAck.load() == 2; }));
  EXPECT_TRUE(wait_for([&] { return sent("Bert", 152).size() == 1; }));

  // An abort report decides at once.
  open_and_start(2);
  client(1).serverAck.store(1);
  report(0, result(255, 255, 0, -1));
  for (int which : {0, 1}) EXPECT_TRUE(wait_for([&] { return client(which).serverAck.load() == 4; }));

  // One report and no other: the time-out on the fake clock.
  open_and_start(3);
  report(0, result(1, 0, 10, 0));
  client(1).serverAck.store(1);
  sync(0);
  EXPECT_EQ(client(0).serverAck.load(), 1);
  clock.AdvanceMs(60'000);
  for (int which : {0, 1}) EXPECT_TRUE(wait_for([&] { return client(which).serverAck.load() == 3; }));

  // Only the agreed battle counts; the abort counts against the player who left. Room 3 is a
  // tournament room: the battle is a row of each player's two-player history.
  nfserver::Store store(data);
  NetProfile anna{}, bert{};
  ASSERT_TRUE(store.load_profile("Anna", &anna));
  ASSERT_TRUE(store.load_profile("Bert", &bert));
  EXPECT_EQ(static_cast<int32_t>(anna.points), 30);
  EXPECT_EQ(static_cast<int32_t>(bert.points), 5);
  EXPECT_EQ(static_cast<int32_t>(anna.games), 1);
  EXPECT_EQ(static_cast<int32_t>(bert.abortedGames), 1);
  EXPECT_EQ(static_cast<int32_t>(anna.abortedGames), 0);
  const nfserver::Bytes history = store.load_history("Bert", 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(history.data()), "burg.gh2");
  EXPECT_STREQ(reinterpret_cast<const char*>(history.data() + 600), "Anna");  // the opponent
  EXPECT_EQ(history[580], 0);                                                 // Bert lost
  EXPECT_EQ(history[590], 1);                                                 // Anna won
  EXPECT_EQ(history[585], 0x42);                                              // his realm byte
  EXPECT_EQ(store.load_history("Bert", 0), nfserver::Bytes(932, 0));
}

TEST_F(ServerGames, TheHostLeavingClosesAnOpenGameAndFreesItsSeats) {
  GameOpened open{};
  open.game.players = 2;
  std::snprintf(open.game.levelName, sizeof open.game.levelName, "wald.gh2");
  open.number = 2;
  Bytes payload = bytes_of(open);
  const Bytes room = int_payload(kRoom);
  payload.insert(payload.end(), room.begin(), room.end());
  send(0, 100, payload);
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard hold(client(1).tableLock);
    return client(1).games[2].players == 2;
  }));
  client(0).replyState.store(-1);
  send(0, 10, move_to(0, -1, -1));
  ASSERT_TRUE(answered(0));
  EXPECT_TRUE(wait_for([&] {
    std::lock_guard hold(client(1).tableLock);
    return client(1).games[2].players == 0;
  }));
  // Bert cannot take a seat of the closed game.
  client(1).replyState.store(-1);
  send(1, 10, move_to(kRoom, 2, 2));
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(client(1).replyState.load(), 0);
  // He opens one himself: Anna, in the lobby, sees room 3's count of open games.
  open.number = 4;
  payload = bytes_of(open);
  payload.insert(payload.end(), room.begin(), room.end());
  send(1, 100, payload);
  EXPECT_TRUE(wait_for([&] {
    std::lock_guard hold(client(0).tableLock);
    return client(0).roomOpenGames[kRoom - 1] == 1;
  }));
}

}  // namespace
}  // namespace nftest
