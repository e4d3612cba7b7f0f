// The lobby's state and the handling of every client message, apart from the sockets: sessions
// (one per connection, of the authentication or the game role), the rooms with their player slots
// and games, the transfers in progress, and the results awaited. What goes out passes through one
// send function, so the fuzz target drives the same code without a network.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/forum_records.h"
#include "store.h"

namespace nfserver {

// Data bytes of one download block: a type-7 block within the client's 10,102-byte payload.
constexpr int32_t kDownloadUnit = 10000;
// Failed logins are counted over this time (ms on the injectable clock): an address with
// kFailuresPerAddress of them is refused unchecked, and so is an address that failed an account
// which has kFailuresPerAccount of them from any address (other addresses are still checked, so
// the owner is not locked out).
constexpr uint32_t kLoginFailureWindowMs = 60 * 1000;
constexpr size_t kFailuresPerAddress = 5;
constexpr size_t kFailuresPerAccount = 10;
// A login the authentication server accepted is taken by the game server without a second hash
// when it comes from the same address with the same name and password within this time.
constexpr uint32_t kTicketMs = 60 * 1000;
// How long the players of a battle have to report its result (ms on the injectable clock).
constexpr uint32_t kDefaultResultTimeoutMs = 5 * 60 * 1000;

// Levels uploaded and held apart for the operator, in bytes: of one account and of all together,
// counting the uploads still coming in.
constexpr uint64_t kDefaultUploadQuotaPerAccount = 2 * kMaxLevelBytes;
constexpr uint64_t kDefaultUploadQuotaTotal = 25 * kMaxLevelBytes;

struct LobbyOptions {
  std::string gameAddress;  // what the login answers name
  uint16_t gamePort = 1913;
  std::string movedTo;  // not empty: every login request is told that the server moved there
  uint32_t resultTimeoutMs = kDefaultResultTimeoutMs;
  uint32_t loginFailureWindowMs = kLoginFailureWindowMs;
  uint64_t uploadQuotaPerAccount = kDefaultUploadQuotaPerAccount;
  uint64_t uploadQuotaTotal = kDefaultUploadQuotaTotal;
};

// A file coming in as type-14 blocks (a portrait or a level).
struct Upload {
  int32_t subCode = -1;  // -1: none in progress
  int32_t blocks = 0;
  int32_t next = 2;  // the block number expected next
  Bytes data;
  // A level over the quota: its blocks are taken and dropped, its end answered with the failure.
  bool refused = false;
};

// A file going out as type-7 blocks, one per acknowledgement.
struct Download {
  int32_t subCode = -1;  // -1: none in progress
  Bytes data;
  int32_t next = 0;  // the block sent next
  int32_t blocks = 0;
};

struct Session {
  int id = 0;
  bool gameRole = false;
  std::string peer;  // the address the client connects from
  // Authentication role: the login request came (and was answered with sub-code 1 or 7).
  bool requested = false, mayLogIn = false, mayUpdate = false;
  // Game role: credentials checked (sub-code 4 sent), then in the lobby.
  bool checked = false, inLobby = false;
  // A password is being checked (or hashed) off the serving thread; its answer follows.
  bool checking = false;
  std::string user;
  int room = -1, slot = -1, game = -1, seat = -1;
  Upload upload;
  Download download;
  bool dropped = false;
};

// A game of a room; seats 1..3 by index 0..2.
struct LobbyGame {
  forum::NetGame record{};
  int holders[forum::kSeatsPerGame] = {};  // session ids, 0 free
  std::string names[forum::kSeatsPerGame];
  bool running = false;
  // The results as reported by each seat, and since when the first one waits.
  bool reported[forum::kSeatsPerGame] = {};
  forum::ResultRecord results[forum::kSeatsPerGame]{};
  bool waiting = false;
  uint32_t firstReportMs = 0;
};

class Lobby {
 public:
  using SendFn = std::function<void(const Session&, uint16_t type, const uint8_t* payload, uint32_t size)>;
  using LogFn = std::function<void(const std::string&)>;
  // Runs `work` (a password hash) elsewhere and `then` afterwards on the lobby's thread; without
  // one both run at once.
  using BackgroundFn = std::function<void(std::function<void()> work, std::function<void()> then)>;

  Lobby(Store& store, LobbyOptions options, SendFn send, LogFn log, BackgroundFn background = {});
  ~Lobby();

  Session& open(bool gameRole, const std::string& peer);
  // The session ends: it leaves its room and seat (the others are told).
  void close(int id);
  // One client message. False when the client must be dropped (its session is then marked).
  bool handle(int id, uint16_t type, const uint8_t* payload, uint32_t length);
  // Results whose time ran out (on the injectable clock) are decided.
  void tick();
  Session* session(int id);
  Session* online(const std::string& user);

 private:
  friend struct LobbyAccess;
  // By topic: lobby_login.cpp, lobby_rooms.cpp, lobby_games.cpp, lobby_requests.cpp, lobby_transfers.cpp.
  bool login_request(Session& s, const uint8_t* p);
  bool auth_login(Session& s, const uint8_t* p);
  bool game_login(Session& s, const uint8_t* p);
  void enter_lobby(Session& s);
  bool move(Session& s, const uint8_t* p);
  // Takes a free slot of the room and tells its other players; false when the room is full.
  bool place(Session& s, int room);
  bool enter_room(Session& s, int room);
  bool take_seat(Session& s, int game, int seat);
  void leave_seat(Session& s);
  void leave_room(Session& s);
  void room_players(Session& s, int room);
  void room_games(Session& s, int room);
  void open_games(Session& s);
  void open_games_to_lobby();
  bool chat(Session& s, const uint8_t* p, uint32_t length);
  bool open_game(Session& s, const uint8_t* p);
  bool start_game(Session& s, const uint8_t* p);
  bool report(Session& s, const uint8_t* p);
  void decide(int room, int game, int32_t answer);
  void record_results(int room, const LobbyGame& g);
  void count_abort(const LobbyGame& g);
  void close_game(int room, int game);
  bool profile_request(Session& s, const uint8_t* p);
  bool portrait_request(Session& s, const uint8_t* p);
  bool password(Session& s, const uint8_t* p);
  bool mail(Session& s, const uint8_t* p);
  bool search(Session& s, const uint8_t* p);
  void news(Session& s);
  void ranking(Session& s);
  bool history(Session& s, int kind, const uint8_t* p);
  void download_list(Session& s);
  bool level_request(Session& s, const uint8_t* p);
  bool update_request(Session& s, const uint8_t* p);
  bool block(Session& s, const uint8_t* p);
  void upload_done(Session& s);
  // Whether a level upload of `blocks` blocks fits the quotas beside what is held and coming in.
  bool within_quota(const Session& s, int32_t blocks);
  void start_download(Session& s, int32_t subCode, Bytes data);
  void send_next_block(Session& s);

  void send(const Session& s, uint16_t type, const void* payload, uint32_t size);
  void send_int(const Session& s, uint16_t type, int32_t value);
  // A type-7 block: head and data.
  void send_block(const Session& s, int32_t subCode, const uint8_t* data, int32_t size, int32_t offset, int32_t blocks,
                  int32_t marker);
  void to_room(int room, uint16_t type, const void* payload, uint32_t size, int except = 0);
  forum::NetProfile profile_of(const std::string& name, bool* found);
  // The password check of a login, off the lobby's thread: refused unchecked while the address or
  // the account is throttled, accepted unchecked with a ticket of the authentication server; a
  // failure is counted. `then` runs with the answer while the session is still there.
  using Checked = std::function<void(Session&, bool)>;
  void check_password(Session& s, const std::string& user, const std::string& password, Checked then);
  bool throttled(const Session& s, const std::string& account);
  using TicketKey = std::array<uint8_t, 32>;
  TicketKey ticket_key(const std::string& password) const;
  void give_ticket(const Session& s, const std::string& account, const TicketKey& key);
  bool take_ticket(const Session& s, const std::string& account, const TicketKey& key);
  void new_account(Session& s, const std::string& user, const std::string& password);
  // `work` on another thread when the lobby has one (a password hash), then `done` on the lobby's.
  void in_background(std::function<void()> work, std::function<void()> done);
  LobbyGame* game_of(int room, int game);

  Store& store_;
  LobbyOptions options_;
  SendFn send_;
  LogFn log_;
  BackgroundFn background_;
  std::map<int, Session> sessions_;
  int nextId_ = 1;
  // Rooms 0..20: the slots' players and their sessions (0 free), and the games 1..50.
  struct Room {
    forum::NetPlayer players[forum::kRoomSlots]{};
    int holders[forum::kRoomSlots] = {};
    std::unique_ptr<LobbyGame> games[forum::kGames];
  };
  std::unique_ptr<Room[]> rooms_;
  // Failed logins within the window: when, from which address, to which account (folded).
  struct Failure {
    uint32_t ms;
    std::string address, account;
  };
  std::vector<Failure> failures_;
  // Logins the authentication server accepted: address, account (folded), a keyed hash of the
  // password under a key of this run, and when.
  struct Ticket {
    std::string address, account;
    TicketKey key;
    uint32_t ms;
  };
  std::vector<Ticket> tickets_;
  std::array<uint8_t, 32> ticketKey_{};
  // Password changes being hashed: the number of the latest one of each account (folded), so that
  // of two changes in flight the later one is kept.
  std::map<std::string, uint64_t> passwordChanges_;
  uint64_t passwordChangeCount_ = 0;
};

}  // namespace nfserver
