/*
 * Keeps the sessions by id and takes each client message through handle(), which checks its size
 * and the connection's role before one handler reads it. Answers leave through send() and the
 * function given to the constructor. A refused message only marks its session dropped, which
 * silences send() and makes handle() refuse whatever follows; close() later gives up the seat and
 * room and erases the session. tick() runs apart from the messages and decides battles whose
 * reports are overdue.
 */
#include "lobby.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "net/frames/forum_frame.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/clock.h"

namespace nfserver {
namespace {

// The authentication server, and the game server once the player is in the lobby (before that the
// game server takes only the login, type 0).
enum class Role { kAuth, kLobby };

// A client message: its exact size (chat: at most) and where it may come.
struct ClientType {
  uint16_t type;
  uint32_t size;
  Role role;
};
// Types 0 and 14 are absent because handle() sizes and routes them before it looks here. A type
// added to this table also needs its own case in handle()'s switch.
constexpr ClientType kClientTypes[] = {
    {8, 76, Role::kAuth},    {21, 4, Role::kAuth},     {3, 103, Role::kLobby},   {4, 50, Role::kLobby},
    {10, 8, Role::kLobby},   {13, 44, Role::kLobby},   {25, 44, Role::kLobby},   {29, 4, Role::kLobby},
    {30, 4, Role::kLobby},   {100, 112, Role::kLobby}, {101, 20, Role::kLobby},  {102, 890, Role::kLobby},
    {103, 4, Role::kLobby},  {104, 64, Role::kLobby},  {105, 124, Role::kLobby}, {106, 4, Role::kLobby},
    {107, 20, Role::kLobby}, {108, 20, Role::kLobby},  {109, 20, Role::kLobby},
};
constexpr uint32_t kLoginSize = sizeof(forum::LoginRecord);
constexpr uint32_t kBlockSize = sizeof(forum::UploadBlock);
constexpr uint32_t kChatType = 3;

const ClientType* client_type(uint16_t type) {
  for (const ClientType& t : kClientTypes)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace

Lobby::Lobby(Store& store, LobbyOptions options, SendFn send, LogFn log, BackgroundFn background)
    : store_(store), options_(std::move(options)), send_(std::move(send)), log_(std::move(log)),
      background_(std::move(background)), rooms_(new Room[forum::kValidRooms]) {
  if (sodium_init() >= 0) randombytes_buf(ticketKey_.data(), ticketKey_.size());
}

Lobby::~Lobby() = default;

Session& Lobby::open(bool gameRole, const std::string& peer) {
  // Ids start at 1, so 0 can stand for a free place in the holders arrays. A map keeps its entries
  // in place, so the returned reference stays good while other sessions come and go.
  Session& s = sessions_[nextId_];
  s.id = nextId_++;
  s.gameRole = gameRole;
  s.peer = peer;
  return s;
}

Session* Lobby::session(int id) {
  const auto found = sessions_.find(id);
  return found == sessions_.end() ? nullptr : &found->second;
}

Session* Lobby::online(const std::string& user) {
  // Names are compared folded, so the spelling the player logged in with need not match the one
  // asked for.
  const std::string key = fold(user);
  for (auto& [id, s] : sessions_)
    if (s.gameRole && s.checked && !s.dropped && fold(s.user) == key) return &s;
  return nullptr;
}

void Lobby::close(int id) {
  Session* s = session(id);
  if (!s) return;
  if (s->inLobby) {
    // Both calls work on the session itself, so it is erased only after them.
    leave_seat(*s);
    leave_room(*s);
    log_("logout " + s->user);
  }
  sessions_.erase(id);
}

// Each message is checked against its type's size and the role of its connection before a handler
// reads it; the handlers check indexes and texts. Types the server does not know are ignored.
bool Lobby::handle(int id, uint16_t type, const uint8_t* payload, uint32_t length) {
  Session* found = session(id);
  if (!found || found->dropped) return false;
  Session& s = *found;
  // Nothing comes before the answer to a login being checked.
  if (s.checking) {
    s.dropped = true;
    return false;
  }
  bool ok = true;
  if (type == 0 || type == 14) {
    const uint32_t size = type == 0 ? kLoginSize : kBlockSize;
    if (length != size) {
      ok = false;
    } else if (type == 0) {
      ok = !s.gameRole ? auth_login(s, payload) : game_login(s, payload);
    } else {
      ok = block(s, payload);
    }
  } else if (const ClientType* t = client_type(type)) {
    const Role role = !s.gameRole ? Role::kAuth : Role::kLobby;
    // Chat may be 1 to 103 bytes long; every other type must match exactly, so a type 10 of 7
    // bytes drops the session.
    const bool sized = type == kChatType ? length >= 1 && length <= t->size : length == t->size;
    // A game connection counts as kLobby even before its player has entered, hence the separate
    // test of inLobby.
    if (!sized || role != t->role || (role == Role::kLobby && !s.inLobby)) {
      ok = false;
    } else {
      switch (type) {
        case 8: ok = login_request(s, payload); break;
        case 21: ok = update_request(s, payload); break;
        case 3: ok = chat(s, payload, length); break;
        case 4: ok = password(s, payload); break;
        case 10: ok = move(s, payload); break;
        case 13: ok = profile_request(s, payload); break;
        case 25: ok = portrait_request(s, payload); break;
        case 29: news(s); break;
        case 30: ok = start_game(s, payload); break;
        case 100: ok = open_game(s, payload); break;
        case 101: ok = search(s, payload); break;
        case 102: ok = mail(s, payload); break;
        case 103: download_list(s); break;
        case 104: ok = level_request(s, payload); break;
        case 105: ok = report(s, payload); break;
        case 106: ranking(s); break;
        // Every other type in the table has a case above, so only these three arrive here, as
        // kinds 0 to 2: type 108 gives kind 1.
        default: ok = history(s, type - 107, payload); break;  // 107..109
      }
    }
  }
  if (!ok) s.dropped = true;
  return ok;
}

void Lobby::send(const Session& s, uint16_t type, const void* payload, uint32_t size) {
  if (!s.dropped) send_(s, type, static_cast<const uint8_t*>(payload), size);
}

void Lobby::send_int(const Session& s, uint16_t type, int32_t value) {
  uint8_t bytes[4];
  write_le32(bytes, static_cast<uint32_t>(value));
  send(s, type, bytes, sizeof bytes);
}

void Lobby::send_block(const Session& s, int32_t subCode, const uint8_t* data, int32_t size, int32_t offset,
                       int32_t blocks, int32_t marker) {
  forum::DataBlockHead head{};
  head.subCode = subCode;
  head.size = size;
  head.offset = offset;
  head.blocks = blocks;
  head.lastMarker = marker;
  // The data is cut to what fits in one payload behind the head, while head.size keeps the full
  // size passed in. The size must not be negative, since the cast would turn it into a huge count;
  // with size 0 the data pointer is not read.
  const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(size), netframe::kForumMaxPayload - sizeof head);
  Bytes area(sizeof head + count);
  std::memcpy(area.data(), &head, sizeof head);
  if (count > 0) std::memcpy(area.data() + sizeof head, data, count);
  send(s, 7, area.data(), static_cast<uint32_t>(area.size()));
}

void Lobby::to_room(int room, uint16_t type, const void* payload, uint32_t size, int except) {
  // The room index is used unchecked. With the default except of 0 nobody is left out, as free
  // slots are skipped anyway.
  for (int holder : rooms_[room].holders)
    if (holder != 0 && holder != except)
      if (Session* s = session(holder)) send(*s, type, payload, size);
}

LobbyGame* Lobby::game_of(int room, int game) {
  // Games are numbered from 1, so index 0 is refused. A valid number whose game is not open also
  // gives null.
  if (room < 0 || room >= forum::kValidRooms || game < 1 || game >= forum::kGames) return nullptr;
  return rooms_[room].games[game].get();
}

void Lobby::tick() {
  const uint32_t nowMs = plat::GetTickCount();
  for (int room = 0; room < forum::kValidRooms; ++room)
    for (int game = 1; game < forum::kGames; ++game) {
      const LobbyGame* g = rooms_[room].games[game].get();
      // Without the waiting test, a game with no report yet would be measured from a start time of
      // 0. The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
      // is 0x200, or 512 ms.
      if (g && g->waiting && nowMs - g->firstReportMs >= options_.resultTimeoutMs) decide(room, game, 1);
    }
}

}  // namespace nfserver
