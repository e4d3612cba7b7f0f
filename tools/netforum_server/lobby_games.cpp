// The games of a room: opening one (the opener takes seat 1), its start by seat 1 with every seat
// taken, the players' result reports, their verdict (agreed, aborted, timed out) and what the
// verdict keeps in the profiles and histories.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "fields.h"
#include "lobby.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/clock.h"

namespace nfserver {
namespace {

constexpr uint16_t kMoveType = 6, kRunsType = 16, kEndedType = 17, kStartType = 150, kOpenedType = 151;
constexpr uint16_t kClosedType = 152, kOpenAnswerType = 153, kResultAnswerType = 160;
constexpr int32_t kAgreed = 0, kTimedOut = 1, kAborted = 2;
constexpr uint8_t kNoOutcome = 255;
constexpr int kFirstRatedRoom = 1, kLastRatedRoom = 10;  // the tournament rooms
constexpr size_t kLevelNameSize = 100;

// A level name as a game names it: a plain file name within its field.
bool plain_level(const char* field, std::string* name) {
  if (!field_text(field, kLevelNameSize, name) || name->empty()) return false;
  return std::none_of(name->begin(), name->end(),
                      [](unsigned char c) { return c < 0x20 || c == '/' || c == '\\' || c == ':'; }) &&
         name->find("..") == std::string::npos;
}

// One column of a history: where its five rows start and how long a row is.
struct Column {
  size_t offset, size;
};
// The rated part of each history kind: level names, times, then the per-player columns.
constexpr Column kNormalColumns[] = {{0, 100}, {500, 16}, {580, 1},  {585, 1},  {590, 1}, {595, 1},
                                     {600, 1}, {605, 1},  {610, 20}, {710, 20}, {810, 20}};
constexpr Column kDuelColumns[] = {{0, 100}, {500, 16}, {580, 1}, {585, 1}, {590, 1}, {595, 1}, {600, 20}};
constexpr Column kTrioColumns[] = {{0, 100}, {500, 16}, {580, 1}, {585, 1},  {590, 1},
                                   {595, 1}, {600, 1},  {605, 1}, {610, 20}, {710, 20}};

// The current time as a SYSTEMTIME (UTC).
void system_time(uint8_t out[16]) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  const int values[8] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_wday, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
  for (int i = 0; i < 8; ++i) write_le16(out + 2 * i, static_cast<uint16_t>(values[i]));
}

// Shifts every column one row down and writes the new first row.
template <size_t N>
void add_row(Bytes& history, const Column (&columns)[N], const std::vector<Bytes>& row) {
  for (size_t k = 0; k < N; ++k) {
    uint8_t* first = history.data() + columns[k].offset;
    std::memmove(first + columns[k].size, first, columns[k].size * 4);
    std::memset(first, 0, columns[k].size);
    std::memcpy(first, row[k].data(), std::min(row[k].size(), columns[k].size));
  }
}

Bytes text_cell(const std::string& text, size_t size) {
  Bytes cell(size, 0);
  std::memcpy(cell.data(), text.data(), std::min(text.size(), size - 1));
  return cell;
}

}  // namespace

// Type 100: {players, level name, seat bytes, game number, room}. The opener takes seat 1.
bool Lobby::open_game(Session& s, const uint8_t* p) {
  forum::GameOpened opened;
  std::memcpy(&opened, p, sizeof opened);
  const int room = read_le32s(p + sizeof opened);
  const int game = opened.number;
  std::string level;
  const forum::NetGame& r = opened.game;
  if ((r.players != 2 && r.players != 3) || !plain_level(r.levelName, &level) || game < 1 || game >= forum::kGames ||
      room < kFirstRatedRoom || room >= forum::kValidRooms)
    return false;
  for (int seat = 0; seat < forum::kSeatsPerGame; ++seat)
    if ((r.seatBytes[seat] & 0x0F) >= forum::kSeatsPerGame) return false;
  LobbyGame* running = game_of(s.room, s.game);
  if (room != s.room || game_of(room, game) || (running && running->running)) {
    send_int(s, kOpenAnswerType, 1);
    return true;
  }
  leave_seat(s);
  auto g = std::make_unique<LobbyGame>();
  g->record.players = r.players;
  put_text(g->record.levelName, level);
  std::memcpy(g->record.seatBytes, r.seatBytes, sizeof r.seatBytes);
  g->holders[0] = s.id;
  g->names[0] = s.user;
  rooms_[room].games[game] = std::move(g);
  s.game = game;
  s.seat = 1;
  forum::NetPlayer& player = rooms_[room].players[s.slot];
  player.game = static_cast<int16_t>(game);
  player.seat = 1;
  send_int(s, kOpenAnswerType, 0);
  forum::GameOpened announce{};
  announce.game = rooms_[room].games[game]->record;
  announce.number = game;
  to_room(room, kOpenedType, &announce, sizeof announce);
  forum::MoveAnswer seated{};
  seated.subCode = 2;
  seated.room = room;
  seated.game = static_cast<int16_t>(game);
  seated.seat = 1;
  seated.slot = static_cast<int16_t>(s.slot);
  to_room(room, kMoveType, &seated, sizeof seated);
  open_games_to_lobby();
  log_("game " + std::to_string(room) + "/" + std::to_string(game) + " opened by " + s.user + ": " + level);
  return true;
}

// Type 30 {1}: seat 1 starts the battle once every seat is taken; every seated player gets type 150
// (the host an empty address, the others the host's address as the server sees it) and the room
// type 16. Anyone else, or a game not full, gets type 6 sub-code 3.
bool Lobby::start_game(Session& s, const uint8_t* p) {
  if (read_le32s(p) != 1) return false;
  LobbyGame* g = game_of(s.room, s.game);
  const bool full = g && std::all_of(g->holders, g->holders + g->record.players, [](int h) { return h != 0; });
  if (!g || s.seat != 1 || g->running || !full) {
    forum::MoveAnswer refused{};
    refused.subCode = 3;
    refused.room = s.room;
    refused.game = static_cast<int16_t>(s.game);
    refused.seat = static_cast<int16_t>(s.seat);
    refused.slot = static_cast<int16_t>(s.slot);
    send(s, kMoveType, &refused, sizeof refused);
    return true;
  }
  g->running = true;
  for (int seat = 0; seat < g->record.players; ++seat) {
    Session* player = session(g->holders[seat]);
    if (!player) continue;
    forum::GameStart start{};
    if (seat > 0) put_text(start.hostAddress, s.peer);
    start.players = g->record.players;
    std::memcpy(start.levelName, g->record.levelName, sizeof g->record.levelName);
    put_text(start.playerName, player->user);
    start.slot = g->record.seatBytes[seat] & 0x0F;
    send(*player, kStartType, &start, sizeof start);
  }
  forum::GameRunning runs{};
  runs.room = s.room;
  runs.index = static_cast<int16_t>(s.game - 1);
  to_room(s.room, kRunsType, &runs, sizeof runs);
  log_("game " + std::to_string(s.room) + "/" + std::to_string(s.game) + " started");
  return true;
}

// Type 105 from a player of a running battle. An abort report decides at once; otherwise the
// verdict waits for every seat or the time-out. Reports from anyone else are ignored.
bool Lobby::report(Session& s, const uint8_t* p) {
  LobbyGame* g = game_of(s.room, s.game);
  if (!g || !g->running || s.seat < 1 || g->reported[s.seat - 1]) return true;
  const auto result = record_at<forum::ResultRecord>(p);
  g->results[s.seat - 1] = result;
  g->reported[s.seat - 1] = true;
  const int players = g->record.players;
  const bool aborted = std::all_of(result.outcome, result.outcome + players, [](uint8_t o) { return o == kNoOutcome; });
  if (aborted) {
    decide(s.room, s.game, kAborted);
    return true;
  }
  if (std::all_of(g->reported, g->reported + players, [](bool r) { return r; })) {
    const auto same = [&](const forum::ResultRecord& other) {
      return std::memcmp(other.outcome, result.outcome, sizeof result.outcome) == 0 &&
             std::memcmp(other.points, result.points, sizeof result.points) == 0;
    };
    decide(s.room, s.game, std::all_of(g->results, g->results + players, same) ? kAgreed : kTimedOut);
    return true;
  }
  if (!g->waiting) {
    g->waiting = true;
    g->firstReportMs = plat::GetTickCount();
  }
  return true;
}

// Every player of the battle still online gets type 160 with the verdict; the room learns that the
// battle ended and the game closed.
void Lobby::decide(int room, int game, int32_t answer) {
  LobbyGame* g = game_of(room, game);
  if (!g) return;
  for (int seat = 0; seat < g->record.players; ++seat)
    if (Session* player = online(g->names[seat])) send_int(*player, kResultAnswerType, answer);
  if (answer == kAgreed) record_results(room, *g);
  if (answer == kAborted) count_abort(*g);
  log_("game " + std::to_string(room) + "/" + std::to_string(game) + " result " + std::to_string(answer));
  forum::GameRunning ended{};
  ended.room = room;
  ended.index = static_cast<int16_t>(game - 1);
  to_room(room, kEndedType, &ended, sizeof ended);
  close_game(room, game);
}

// The abort report gives the seat that left the battle -1 points: his aborted games count one more.
void Lobby::count_abort(const LobbyGame& g) {
  const int players = g.record.players;
  for (int k = 0; k < players; ++k) {
    const forum::ResultRecord& r = g.results[k];
    if (!g.reported[k] || !std::all_of(r.outcome, r.outcome + players, [](uint8_t o) { return o == kNoOutcome; }))
      continue;
    for (int seat = 0; seat < players; ++seat) {
      bool found = false;
      forum::NetProfile profile = profile_of(g.names[seat], &found);
      if (!found || r.points[seat] != -1) continue;
      profile.abortedGames = profile.abortedGames + 1;
      store_.save_profile(profile);
    }
    return;
  }
}

// Points and games in the profiles; a row in each player's history (tournament rooms 1..10 keep the
// two- or three-player tournament history, the other rooms the normal one).
void Lobby::record_results(int room, const LobbyGame& g) {
  const forum::ResultRecord& r = g.results[0];
  const int players = g.record.players;
  uint8_t when[16];
  system_time(when);
  const Bytes level = text_cell(g.record.levelName, 100), time(when, when + 16);
  const auto flag = [&](int seat) { return Bytes{static_cast<uint8_t>(r.outcome[seat] == 1)}; };
  const auto realm = [&](int seat) { return Bytes{g.record.seatBytes[seat]}; };
  const auto name = [&](int seat) { return text_cell(seat < players ? g.names[seat] : std::string(), 20); };
  const bool rated = room >= kFirstRatedRoom && room <= kLastRatedRoom;
  for (int seat = 0; seat < players; ++seat) {
    bool found = false;
    forum::NetProfile profile = profile_of(g.names[seat], &found);
    if (!found) continue;
    profile.points = profile.points + static_cast<int32_t>(r.points[seat]);
    profile.games = profile.games + 1;
    store_.save_profile(profile);
    const int second = (seat + 1) % players, third = (seat + 2) % players;
    const int kind = !rated ? 0 : players == 2 ? 1 : 2;
    Bytes history = store_.load_history(g.names[seat], kind);
    if (kind == 0)
      add_row(history, kNormalColumns,
              {level, time, flag(0), realm(0), flag(1), realm(1), players > 2 ? flag(2) : Bytes{0},
               players > 2 ? realm(2) : Bytes{0}, name(0), name(1), name(2)});
    else if (kind == 1)
      add_row(history, kDuelColumns, {level, time, flag(seat), realm(seat), flag(second), realm(second), name(second)});
    else
      add_row(history, kTrioColumns,
              {level, time, flag(seat), realm(seat), flag(second), realm(second), flag(third), realm(third),
               name(second), name(third)});
    store_.save_history(g.names[seat], kind, history);
  }
}

// The game goes: its players leave their seats (the room is told) and the room gets type 152.
void Lobby::close_game(int room, int game) {
  std::unique_ptr<LobbyGame> g = std::move(rooms_[room].games[game]);
  if (!g) return;
  for (int holder : g->holders) {
    Session* player = session(holder);
    if (!player || player->room != room || player->game != game) continue;
    player->game = player->seat = -1;
    forum::NetPlayer& record = rooms_[room].players[player->slot];
    record.game = -1;
    record.seat = -1;
    forum::MoveAnswer moved{};
    moved.subCode = 2;
    moved.room = room;
    moved.game = -1;
    moved.seat = -1;
    moved.slot = static_cast<int16_t>(player->slot);
    to_room(room, kMoveType, &moved, sizeof moved);
  }
  les32 number;
  number = game;
  to_room(room, kClosedType, &number, sizeof number);
  open_games_to_lobby();
}

}  // namespace nfserver
