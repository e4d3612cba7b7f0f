// The server's messages as the client takes them: values outside the tables change nothing, lists
// fill within their bounds, and messages for another room are ignored.
#include <zlib.h>

#include "base/shared_flags.h"
#include "forum_fixture.h"
#include "net/setup_calls.h"
#include "platform/sys/crt_rand.h"

namespace forumtest {
namespace {

using namespace forum;

// A checksum of every table the receive thread writes.
uint32_t tables_sum(CNetForumClient& c) {
  // The lock covers the whole sum, so the receive thread cannot change a table halfway through.
  std::lock_guard hold(c.tableLock);
  // Each call continues the sum of the one before, so a change in any of the four tables alters
  // the result. The chat is left out, since sync() adds lines to it.
  uLong sum = crc32(0, Z_NULL, 0);
  sum = crc32(sum, reinterpret_cast<const Bytef*>(c.players), sizeof c.players);
  sum = crc32(sum, reinterpret_cast<const Bytef*>(c.games), sizeof c.games);
  sum = crc32(sum, reinterpret_cast<const Bytef*>(c.gameSeats), sizeof c.gameSeats);
  sum = crc32(sum, reinterpret_cast<const Bytef*>(c.gameRunning), sizeof c.gameRunning);
  return static_cast<uint32_t>(sum);
}

// A game and seat of -1 put the player in the room without a seat.
Bytes enters(int32_t room, int16_t game, int16_t seat, int32_t slot) {
  PlayerEnters rec{};
  rec.room = room;
  std::snprintf(rec.name, sizeof rec.name, "Gast");
  rec.game = game;
  rec.seat = seat;
  rec.slot = slot;
  return bytes_of(rec);
}

// Sub-code 1 moves the client itself to a room and game; sub-code 2 seats the player who stands in
// the given slot.
Bytes move(int32_t sub, int32_t room, int16_t game, int16_t seat, int16_t slot) {
  MoveAnswer rec{};
  rec.subCode = sub;
  rec.room = room;
  rec.game = game;
  rec.seat = seat;
  rec.slot = slot;
  return bytes_of(rec);
}

Bytes leaves(int32_t slot) {
  PlayerLeaves rec{};
  std::snprintf(rec.name, sizeof rec.name, "Gast");
  rec.slot = slot;
  return bytes_of(rec);
}

// The bare number is the whole payload of a message that closes a game.
Bytes number(int32_t value) {
  les32 n;
  n = value;
  return bytes_of(n);
}

Bytes running(int32_t room, int16_t index) {
  GameRunning rec{};
  rec.room = room;
  rec.index = index;
  return bytes_of(rec);
}

class ForumDispatch : public ForumTest {};

TEST_F(ForumDispatch, RoomsSlotsGamesAndSeatsOutsideTheTablesWriteNothing) {
  ASSERT_TRUE(connect_client());
  // A value other than 0 or -1, so that a stray reset of the current game would show as well.
  client.currentGame.store(5);
  NetPlayer room[kRoomSlots] = {};
  // Only the first entry names a bad room. The named second entry would leave a trace if the block
  // were stored all the same.
  room[0].room = -5;
  std::snprintf(room[1].name, sizeof room[1].name, "Fremder");
  GameOpened opened{};
  // The player count is valid, which leaves the number 60 as the reason for the refusal.
  opened.game.players = 2;
  opened.number = 60;
  struct Case {
    const char* what;
    uint32_t type;
    Bytes payload;
  } cases[] = {
      {"enters room 30", 1, enters(30, -1, -1, 0)},
      {"enters slot 400", 1, enters(0, -1, -1, 400)},
      {"enters game 60", 1, enters(0, 60, 1, 0)},
      {"enters seat 9", 1, enters(0, 1, 9, 0)},
      {"leaves slot 400", 2, leaves(400)},
      {"move to room 30", 6, move(1, 30, -1, -1, 0)},
      {"seat in slot 400", 6, move(2, 0, 1, 1, 400)},
      {"seat in game 60", 6, move(2, 0, 60, 1, 0)},
      {"seat 9", 6, move(2, 0, 1, 9, 0)},
      {"a move of 10,000 bytes", 6,
       [] {
         // The record names room 30, which does not exist, and is then stretched to 10,000 bytes,
         // still within the longest frame accepted. Neither the room nor the extra bytes may reach
         // a table.
         Bytes big = move(2, 30, 1, 1, 0);
         big.resize(10000, 0x7F);
         return big;
       }()},
      {"room -5 of players", 7, data_block(1, sizeof room, 0, 1, -1, bytes_of(room))},
      {"game 60 opened", 151, bytes_of(opened)},
      {"game 60 closed", 152, number(60)},
      {"running index 51", 16, running(0, 51)},
      {"running index -1", 17, running(0, -1)},
  };
  // Every case is compared with this one sum, so a stray write also fails the cases after it.
  const uint32_t before = tables_sum(client);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serve(c.type, c.payload);
    // Waits until the client has dealt with the message; without it the sum could be taken too
    // early.
    sync();
    EXPECT_EQ(tables_sum(client), before);
    EXPECT_EQ(client.currentRoom.load(), 0);
    EXPECT_EQ(client.currentGame.load(), 5);
  }
}

TEST_F(ForumDispatch, PlayersEnterAndTakeSeatsThroughTheRoomIndex) {
  ASSERT_TRUE(connect_client());
  serve(1, enters(0, -1, -1, 7));
  serve(6, move(2, 0, 2, 3, 7));
  // Messages of one connection are handled in order, so the reply to this last one also proves
  // that the two before it are done.
  client.replyState.store(-1);
  serve(6, move(1, 3, 2, 3, 7));
  ASSERT_TRUE(wait_for([&] { return client.replyState.load() == 1; }));
  std::lock_guard hold(client.tableLock);
  EXPECT_STREQ(client.players[0][7].name, "Gast");
  // The room index holds slot numbers: its first entry is 7, the slot the player entered.
  EXPECT_EQ(client.roomPlayers[0][0], 7);
  EXPECT_EQ(client.currentRoom.load(), 3);
  EXPECT_EQ(client.currentGame.load(), 2);
  EXPECT_EQ(client.replyState.load(), 1);
  EXPECT_EQ(client.players[0][7].seat, 3);
  // Seats count from 1 in the message and from 0 in the table, so seat 3 of game 2 is stored at
  // [2][2] and holds slot 7.
  EXPECT_EQ(client.gameSeats[0][2][2], 7);
  EXPECT_STREQ(client.chat[0][0], "Gast betritt die Lobby");
}

TEST_F(ForumDispatch, SearchAnswersOf20And5ThenAnEmptyOneGive25Results) {
  ASSERT_TRUE(connect_client());
  auto batch = [](int count, int first) {
    // The record starts as zeros, so names beyond count stay empty. A count of 0 gives the empty
    // answer that ends the search.
    SearchAnswer rec{};
    for (int i = 0; i < count; ++i) std::snprintf(rec.names[i], kNameSize, "Spieler%d", first + i);
    return bytes_of(rec);
  };
  client.replyState.store(-1);
  // The results gather until the empty answer: 20 and 5 make 25, which then move from
  // searchPending to searchCount.
  serve(156, batch(20, 0));
  serve(156, batch(5, 20));
  serve(156, batch(0, 0));
  ASSERT_TRUE(wait_for([&] { return client.replyState.load() == 1; }));
  std::lock_guard hold(client.tableLock);
  EXPECT_EQ(client.searchCount, 25);
  EXPECT_EQ(client.searchPending, 0);
  EXPECT_STREQ(client.searchResults[24], "Spieler24");
}

TEST_F(ForumDispatch, ARunningGameOfAnotherRoomChangesNothing) {
  ASSERT_TRUE(connect_client());
  // The client is in room 0, so the message for room 4 must be ignored, while the same type for
  // room 0 sets its entry.
  serve(16, running(4, 2));
  sync();
  serve(16, running(0, 3));
  sync();
  std::lock_guard hold(client.tableLock);
  EXPECT_EQ(client.gameRunning[2], 0);
  EXPECT_EQ(client.gameRunning[3], 1);
}

TEST_F(ForumDispatch, TheDownloadListTakesAtMost100NamesCutTo63Characters) {
  ASSERT_TRUE(connect_client());
  Bytes list(4);
  // The list begins with the number of names, and each name ends with a zero. It announces 150,
  // more than the table holds.
  write_le32(list.data(), 150);
  for (int i = 0; i < 150; ++i) {
    std::string name = i == 0 ? std::string(80, 'L') : "level" + std::to_string(i) + ".gh2";
    list.insert(list.end(), name.begin(), name.end());
    list.push_back(0);
  }
  client.replyState.store(-1);
  serve(158, list);
  ASSERT_TRUE(wait_for([&] { return client.replyState.load() == 1; }));
  std::lock_guard hold(client.tableLock);
  EXPECT_EQ(client.downloadCount, 100);
  // The 80 characters are cut to 63, and the next name must still be read from behind the full
  // long one.
  EXPECT_EQ(std::string(client.downloads[0]), std::string(63, 'L'));
  // Index 99 is the last place in the table; the remaining 50 names are dropped.
  EXPECT_STREQ(client.downloads[99], "level99.gh2");
}

TEST_F(ForumDispatch, ASeededStormOfServerMessagesStaysWithinEveryTable) {
  // No connection: answers go nowhere, boxes are recorded, a game start makes no transport.
  setupCalls.makeComm = [](int) -> CSocketComm* { return nullptr; };
  gh2test::FakeClockScope clock;
  // The fixed seed repeats the same messages on every run, so a failure can be reproduced.
  plat::srand(126);
  const uint16_t types[] = {0, 1, 2, 3, 6, 7, 8, 16, 17, 18, 150, 151, 152, 153, 154, 156, 157, 158, 159, 160, 0x8003};
  std::vector<uint8_t> payload;
  for (int i = 0; i < 20000; ++i) {
    const uint16_t type = types[plat::rand() % (sizeof types / sizeof types[0])];
    // About one message in 64 may reach 10,199 bytes; the others stay below 200.
    payload.resize(static_cast<size_t>(plat::rand() % 64 == 0 ? plat::rand() % 10200 : plat::rand() % 200));
    // A quarter of the bytes are 0xFF and the rest lie between 0 and 23. Fields thus often become
    // -1 or a small index near the table limits, which evenly spread bytes would seldom give.
    for (auto& b : payload) b = static_cast<uint8_t>(plat::rand() % 4 == 0 ? 0xFF : plat::rand() % 24);
    // Rooms run from -1 to 21 and screens from -1 to 11, so the client's own state is at times out
    // of range too.
    client.currentRoom.store(plat::rand() % 23 - 1);
    client.currentScreen.store(plat::rand() % 13 - 1);
    // Called directly on the test's thread, so no socket or frame check stands between the random
    // bytes and the handlers.
    client.TakeMessage(type, payload.data(), static_cast<uint32_t>(payload.size()));
    inputEvent.store(IE_NONE);
  }
  std::lock_guard hold(client.tableLock);
  EXPECT_LE(client.searchPending, kSearchResults);
  EXPECT_LE(client.downloadCount, kDownloads);
}

}  // namespace
}  // namespace forumtest
