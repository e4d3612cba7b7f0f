// Rooms and seats: entering a room (the lobby is room 0), taking and leaving a seat of a game, the
// tables a room's newcomer gets, and the chat of a room.
#include <algorithm>
#include <cstring>

#include "fields.h"
#include "lobby.h"
#include "platform/sys/byte_order.h"

namespace nfserver {
namespace {

enum : int32_t { kRefusedSeat = 0, kOwnMove = 1, kOtherMove = 2, kRefusedRoom = 3 };
constexpr uint16_t kEntersType = 1, kLeavesType = 2, kChatType = 3, kMoveType = 6, kRunningListType = 18;
constexpr uint16_t kOpenGamesType = 159;
constexpr size_t kMaxChatText = 100;

forum::MoveAnswer move_answer(int32_t sub, const Session& s) {
  forum::MoveAnswer a{};
  a.subCode = sub;
  a.room = s.room;
  a.game = static_cast<int16_t>(s.game);
  a.seat = static_cast<int16_t>(s.seat);
  a.slot = static_cast<int16_t>(s.slot);
  return a;
}

}  // namespace

bool Lobby::place(Session& s, int room) {
  Room& r = rooms_[room];
  int slot = 0;
  while (slot < forum::kRoomSlots && r.holders[slot] != 0) ++slot;
  if (slot == forum::kRoomSlots) return false;
  s.room = room;
  s.slot = slot;
  s.game = s.seat = -1;
  r.holders[slot] = s.id;
  forum::NetPlayer& player = r.players[slot];
  player = forum::NetPlayer{};
  put_text(player.name, s.user);
  player.room = static_cast<int16_t>(room);
  player.game = -1;
  player.seat = -1;
  forum::PlayerEnters enters{};
  enters.room = room;
  put_text(enters.name, s.user);
  enters.game = -1;
  enters.seat = -1;
  enters.slot = slot;
  to_room(room, kEntersType, &enters, sizeof enters, s.id);
  return true;
}

void Lobby::leave_room(Session& s) {
  if (s.room < 0) return;
  Room& r = rooms_[s.room];
  r.holders[s.slot] = 0;
  r.players[s.slot] = forum::NetPlayer{};
  forum::PlayerLeaves leaves{};
  put_text(leaves.name, s.user);
  leaves.slot = s.slot;
  to_room(s.room, kLeavesType, &leaves, sizeof leaves, s.id);
  s.room = s.slot = -1;
}

// Type 10: {room, -1, -1} enters a room (or, for the own room, leaves the seat); {own room, game,
// seat} takes a seat.
bool Lobby::move(Session& s, const uint8_t* p) {
  const int room = read_le32s(p);
  const int game = read_le16s(p + 4), seat = read_le16s(p + 6);
  const bool noSeat = game == -1 && seat == -1;
  const bool aSeat = game >= 1 && game < forum::kGames && seat >= 1 && seat <= forum::kSeatsPerGame;
  if (room < 0 || room >= forum::kValidRooms || (!noSeat && !aSeat)) return false;
  if (noSeat && room != s.room) {
    if (!enter_room(s, room)) {
      const forum::MoveAnswer refused = move_answer(kRefusedRoom, s);
      send(s, kMoveType, &refused, sizeof refused);
    }
    return true;
  }
  if (noSeat) {
    leave_seat(s);
    const forum::MoveAnswer own = move_answer(kOwnMove, s);
    send(s, kMoveType, &own, sizeof own);
    return true;
  }
  if (room != s.room || !take_seat(s, game, seat)) {
    const forum::MoveAnswer refused = move_answer(kRefusedSeat, s);
    send(s, kMoveType, &refused, sizeof refused);
  }
  return true;
}

bool Lobby::enter_room(Session& s, int room) {
  const int* holders = rooms_[room].holders;
  if (std::find(holders, holders + forum::kRoomSlots, 0) == holders + forum::kRoomSlots) return false;
  leave_seat(s);
  leave_room(s);
  place(s, room);
  const forum::MoveAnswer own = move_answer(kOwnMove, s);
  send(s, kMoveType, &own, sizeof own);
  room_players(s, room);
  room_games(s, room);
  return true;
}

bool Lobby::take_seat(Session& s, int game, int seat) {
  LobbyGame* g = game_of(s.room, game);
  if (!g || g->running || seat > g->record.players || g->holders[seat - 1] != 0) return false;
  leave_seat(s);
  // Leaving the old seat may have closed this very game (its host moving over).
  g = game_of(s.room, game);
  if (!g) return false;
  g->holders[seat - 1] = s.id;
  g->names[seat - 1] = s.user;
  s.game = game;
  s.seat = seat;
  forum::NetPlayer& player = rooms_[s.room].players[s.slot];
  player.game = static_cast<int16_t>(game);
  player.seat = static_cast<int16_t>(seat);
  const forum::MoveAnswer own = move_answer(kOwnMove, s), other = move_answer(kOtherMove, s);
  send(s, kMoveType, &own, sizeof own);
  to_room(s.room, kMoveType, &other, sizeof other, s.id);
  return true;
}

// The player leaves his seat; the host leaving closes a game that has not started.
void Lobby::leave_seat(Session& s) {
  if (s.game < 1) return;
  LobbyGame* g = game_of(s.room, s.game);
  const int game = s.game;
  if (g && !g->running && s.seat == 1) {
    close_game(s.room, game);
    return;
  }
  if (g) g->holders[s.seat - 1] = 0;
  if (g && !g->running) g->names[s.seat - 1].clear();
  s.game = s.seat = -1;
  forum::NetPlayer& player = rooms_[s.room].players[s.slot];
  player.game = -1;
  player.seat = -1;
  const forum::MoveAnswer other = move_answer(kOtherMove, s);
  to_room(s.room, kMoveType, &other, sizeof other, s.id);
}

// Type 7 sub-code 1: the room's 300 player records, each naming the room (the client takes the
// room from the first record).
void Lobby::room_players(Session& s, int room) {
  forum::NetPlayer players[forum::kRoomSlots];
  std::memcpy(players, rooms_[room].players, sizeof players);
  for (forum::NetPlayer& p : players) {
    p.room = static_cast<int16_t>(room);
    if (p.name[0] == '\0') p.game = p.seat = -1;
  }
  send_block(s, 1, reinterpret_cast<const uint8_t*>(players), sizeof players, 0, 1, -1);
}

// Type 7 sub-code 10 with the room's games, and type 18 with the battles that run.
void Lobby::room_games(Session& s, int room) {
  forum::NetGame games[forum::kGames]{};
  forum::GamesRunning running{};
  running.room = room;
  for (int game = 0; game < forum::kGames; ++game) {
    const LobbyGame* g = game_of(room, game);
    if (g) games[game] = g->record;
    running.running[game] = g && g->running ? 1 : -1;
  }
  send_block(s, 10, reinterpret_cast<const uint8_t*>(games), sizeof games, 0, 1, -1);
  send(s, kRunningListType, &running, sizeof running);
}

// Type 159: the open games of rooms 1..20.
void Lobby::open_games(Session& s) {
  les16 counts[forum::kNamedRooms];
  for (int room = 1; room < forum::kValidRooms; ++room) {
    int open = 0;
    for (int game = 1; game < forum::kGames; ++game) open += game_of(room, game) != nullptr;
    counts[room - 1] = static_cast<int16_t>(open);
  }
  send(s, kOpenGamesType, counts, sizeof counts);
}

// The players in the lobby see the room list: it learns of every game opened or closed.
void Lobby::open_games_to_lobby() {
  for (int holder : rooms_[0].holders)
    if (Session* s = holder != 0 ? session(holder) : nullptr) open_games(*s);
}

// Type 3: "name: text" to everyone in the sender's room, the sender included.
bool Lobby::chat(Session& s, const uint8_t* p, uint32_t length) {
  std::string text;
  if (!field_text(reinterpret_cast<const char*>(p), length, &text) || text.size() > kMaxChatText) return false;
  const std::string line = s.user + ": " + text;
  to_room(s.room, kChatType, line.c_str(), static_cast<uint32_t>(line.size() + 1));
  return true;
}

}  // namespace nfserver
