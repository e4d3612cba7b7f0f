// The join handshake on the host and on a joiner, and the seat messages of the setup.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/hooks.h"
#include "net/message_checks.h"
#include "net/message_payloads.h"
#include "net/mp_level.h"
#include "net/receive_handlers.h"
#include "net/socketcomm.h"
#include "net/traffic.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"

namespace {

using T = GameComMessageType;

constexpr int kNetworkBrokenStatus = 13;
constexpr int kPlayerNameField = 1;
constexpr uint16_t kJoinerPort = 2112;
constexpr uint32_t kJoinRetryMs = 100;
constexpr int kJoinBusyAnswersMax = 300;  // 30 s of asking again every 100 ms
constexpr int kRealmSlots = 3;
constexpr int kRealmIds = 14;  // realmHostility is 14 x 14

// A bounded copy that always ends the text.
void copy_text(char* to, size_t size, const char* from, size_t fromSize) {
  // The limit leaves room for the closing zero: from 32 bytes into 20 at most 19 are copied, from
  // 10 into 20 at most 10. The source need not be ended within fromSize, but size must be at least
  // 1.
  const size_t n = strnlen(from, fromSize < size ? fromSize : size - 1);
  std::memcpy(to, from, n);
  to[n] = 0;
}

// Takes sessionLock itself, so the callers here run it with the lock released.
void set_net_message(const char* text) {
  std::lock_guard lock(sessionLock);
  copy_text(gameSession.netMessage, sizeof gameSession.netMessage, text, std::strlen(text) + 1);
}

// Slots 0 to 2 pass. The values are unsigned, so an upper bound is enough.
bool realm_slots_fit(const uint8_t (&slots)[kSeats]) {
  for (uint8_t slot : slots)
    if (slot >= kRealmSlots) return false;
  return true;
}

// Realm ids index 14-wide tables, so 13 is the largest that passes. An ally entry may also be -1,
// a realm may not.
bool settings_fit(const GameSettings& g) {
  for (int slot = 0; slot < kSeats; ++slot) {
    if (g.realm[slot] >= kRealmIds) return false;
    for (const les32& realm : g.allyRealms[slot])
      if (realm < -1 || realm >= kRealmIds) return false;
  }
  return true;
}

// The seats' names, states, realm slots and addresses of GAME_INFO or ADD_PLAYER (`names` seats of
// texts, all three states and slots). The state of `ownSeat` stays: this machine alone sets it, and
// the host's copy in the record may be older than what it already set and sent.
void take_seats(const msg::SeatTexts& seats, int names, int ownSeat) {
  {
    // Texts are copied under sessionLock, while states and realm slots are atomics and are stored
    // after it is released. `names` bounds the seat index, so callers must have checked it against
    // kSeats.
    std::lock_guard lock(sessionLock);
    for (int seat = 0; seat < names; ++seat) {
      copy_text(gameSession.seatName[seat], kSeatTextSize, seats.seatName[seat], kSeatTextSize);
      copy_text(gameSession.seatAddress[seat], kSeatTextSize, seats.seatAddress[seat], kSeatTextSize);
    }
  }
  for (int seat = 0; seat < kSeats; ++seat) {
    if (seat != ownSeat) gameSession.seatState[seat].store(seats.seatState[seat]);
    gameSession.seatRealm[seat].store(seats.seatRealm[seat]);
  }
}

// Takes sessionLock for the texts, so a sender calls it before or after its own locked block, not
// inside it.
void fill_seats(msg::SeatTexts& seats) {
  std::lock_guard lock(sessionLock);
  std::memcpy(seats.seatName, gameSession.seatName, sizeof seats.seatName);
  std::memcpy(seats.seatAddress, gameSession.seatAddress, sizeof seats.seatAddress);
  for (int seat = 0; seat < kSeats; ++seat) {
    seats.seatState[seat] = gameSession.seatState[seat].load();
    seats.seatRealm[seat] = gameSession.seatRealm[seat].load();
  }
}

void send_own_status() {
  msg::SeatByte m{};
  m.seat = static_cast<uint8_t>(gameSession.ownPlayer.load());
  m.value = static_cast<uint8_t>(own_player_state());
  send_to_all(T::NEW_STATUS, m);
}

// A null text sends an all-zero block, as JOIN_BUSY does; the record has the same size either way.
void send_text_reply(int32_t connection, T type, const char* text) {
  msg::TextBlock m{};
  if (text) copy_text(m.text, sizeof m.text, text, std::strlen(text) + 1);
  send_handshake(connection, message_type_value(type), &m, sizeof m);
}

void ask_to_join() {
  send_handshake(0, message_type_value(T::WILL_MITSPIELEN), &msg::kJoinRequest, sizeof msg::kJoinRequest);
}

// Host: WILL_MITSPIELEN over a connection whose seat is free. A joiner of another protocol version
// (an older build sends 0) is refused before it learns the level.
void on_will_mitspielen(int32_t c, const msg::JoinRequest& m) {
  GameSession& s = gameSession;
  // On the host, connection c serves seat c + 1, as seat 0 is the host's own: connection 1 fills
  // seat 2.
  if (s.seatState[c + 1].load() != PS_EMPTY) return;  // a seated joiner asking again changes nothing
  if (m.protocolVersion != msg::kProtocolVersion) {
    send_text_reply(c, T::REJECTED, "Unterschiedliche Programmversion");
    if (CSocketComm* comm = gameComm.load()) comm->ClosePeer(c);
  } else if (s.playersPresent.load() < s.playersExpected.load() && !s.joinBusy.load()) {
    // One joiner at a time is let through. From here until its LEVEL_CHECK is settled, a request
    // from another connection gets JOIN_BUSY, and busyConnection records whose LEVEL_CHECK will be
    // accepted.
    s.joinBusy.store(1);
    s.busyConnection.store(c);
    char name[kLevelNameSize];
    {
      std::lock_guard lock(sessionLock);
      // The name is copied out under the lock so that the send runs without it.
      std::memcpy(name, s.mpLevelName, sizeof name);
    }
    send_text_reply(c, T::AKT_LEVEL, name);
  } else if (s.joinBusy.load()) {
    send_text_reply(c, T::JOIN_BUSY, nullptr);
  } else {
    send_text_reply(c, T::REJECTED, "Das Spiel ist voll");
    if (CSocketComm* comm = gameComm.load()) comm->ClosePeer(c);
  }
}

// Goes through gamecom_send, which passes over empty seats, so the joiner's seat must be marked
// connected before this is called. The connection number in the record tells the joiner which seat
// it has.
void send_game_info(int32_t c) {
  msg::GameInfo m{};
  m.playersPresent = gameSession.playersPresent.load();
  m.playersExpected = gameSession.playersExpected.load();
  m.connection = static_cast<uint8_t>(c);
  fill_seats(m.seats);
  {
    std::lock_guard lock(sessionLock);
    std::memcpy(m.levelName, gameSession.mpLevelName, sizeof m.levelName);
    m.settings = gameSession.settings;
  }
  gamecom_send(c, &m, sizeof m, message_type_value(T::GAME_INFO));
}

void send_add_player(int mode) {
  msg::AddPlayer m{};
  m.playersPresent = gameSession.playersPresent.load();
  fill_seats(m.seats);
  gamecom_send(mode, &m, sizeof m, message_type_value(T::ADD_PLAYER));
}

// Host: LEVEL_CHECK, only over the connection that was sent AKT_LEVEL.
bool on_level_check(int32_t c, const msg::LevelCheck& m) {
  GameSession& s = gameSession;
  const int seat = c + 1;
  if (m.realmSlot < -1 || m.realmSlot >= kRealmSlots) return false;
  // A late or unasked LEVEL_CHECK is ignored but returns true, so it does not count as a refused
  // message. False is kept for values out of range.
  if (!s.joinBusy.load() || s.busyConnection.load() != c || s.seatState[seat].load() != PS_EMPTY) return true;
  // The file size stands for the level's identity. A joiner that could not read its copy sends 0
  // and so fails here against a level of non-zero size.
  if (m.levelBytes != s.levelFileSize) {
    send_text_reply(c, T::REJECTED, "Unterschiedliche Level");
    // The join slot must be freed on this path too, or later joiners would get JOIN_BUSY without
    // end.
    s.joinBusy.store(0);
    s.busyConnection.store(-1);
    set_net_message("Unterschiedliche Level!\nSpiel wird abgebrochen");
    netHooks.showStatus(kNetworkBrokenStatus);
    return true;
  }
  char address[kSeatTextSize] = {};
  // The address kept for the seat is the one the transport reports for the connection, not the one
  // in the message. It stays empty if there is no transport or the lookup fails.
  if (CSocketComm* comm = gameComm.load()) {
    char text[32] = {};
    if (comm->GetPeerIpText(text, c)) copy_text(address, sizeof address, text, sizeof text);
  }
  {
    std::lock_guard lock(sessionLock);
    copy_text(s.seatName[seat], kSeatTextSize, m.name, sizeof m.name);
    std::memcpy(s.seatAddress[seat], address, sizeof address);
  }
  // With -1 the joiner names no slot and the seat keeps the one it has.
  if (m.realmSlot != -1) s.seatRealm[seat].store(static_cast<uint8_t>(m.realmSlot));
  // The seat is filled and counted before GAME_INFO goes out, so that the record already includes
  // the new player and gamecom_send does not skip the connection.
  s.seatState[seat].store(PS_CONNECTED);
  s.playersPresent.fetch_add(1);
  refresh_seats();
  send_game_info(c);
  s.joinBusy.store(0);
  s.busyConnection.store(-1);
  // With all three present, the joiner on the other connection learns of the new one: after c = 1
  // joins, ADD_PLAYER goes to connection 0.
  if (s.playersPresent.load() == 3) send_add_player(c == 0 ? kSendConnection1 : kSendConnection0);
  if (s.lobbyGame.load()) s.joinReply.store(1);
  return true;
}

// Joiner: AKT_LEVEL names the level; the answer is LEVEL_CHECK with the size of the own copy. A
// name that is no plain file name, or whose path does not fit, fails the join.
void on_akt_level(const msg::TextBlock& m) {
  GameSession& s = gameSession;
  // The host has let this machine through, so the count of busy answers starts afresh.
  s.joinBusyAnswers.store(0);
  char path[kLevelPathSize];
  if (!is_plain_level_name(m.text, sizeof m.text) || !level_path(path, sizeof path, m.text)) {
    return fail_join();
  }
  msg::LevelCheck check{};
  // If the trailer or the file cannot be read, levelBytes stays 0 and the answer is still sent,
  // leaving the refusal to the host.
  if (read_mp_level_trailer(m.text, &s.mpLevelTrailer) > 0) {
    if (std::FILE* f = std::fopen(plat::host_path(path).string().c_str(), "rb")) {
      if (std::fseek(f, 0, SEEK_END) == 0) check.levelBytes = static_cast<int32_t>(std::ftell(f));
      std::fclose(f);
    }
  }
  const bool lobby = s.lobbyGame.load() != 0;
  if (lobby)
    netHooks.lobbyUserName(check.name, sizeof check.name);
  else
    netHooks.getEditText(kPlayerNameField, check.name, sizeof check.name);
  check.name[sizeof check.name - 1] = 0;
  check.realmSlot = lobby ? netHooks.lobbyRealmSlot() : -1;
  char address[64] = {};
  get_local_ip_text(address);
  copy_text(check.address, sizeof check.address, address, sizeof address);
  s.isHost.store(0);
  s.battleMessagesOff.store(1);
  send_handshake(0, message_type_value(T::LEVEL_CHECK), &check, sizeof check);
}

// Joiner: GAME_INFO seats this machine. Values that do not fit the seat tables fail the join.
void on_game_info(const msg::GameInfo& m) {
  GameSession& s = gameSession;
  // Everything is checked before the session is touched, so a bad record fails the join with the
  // seat tables unchanged. Two or three expected players and connections 0 or 1 pass.
  const bool fits = m.playersExpected >= 2 && m.playersExpected <= kSeats && m.playersPresent <= m.playersExpected &&
                    m.connection <= 1 && realm_slots_fit(m.seats.seatRealm) && settings_fit(m.settings) &&
                    is_plain_level_name(m.levelName, sizeof m.levelName);
  char path[kLevelPathSize];
  if (!fits || !level_path(path, sizeof path, m.levelName)) {
    return fail_join();
  }
  s.playersExpected.store(m.playersExpected);
  s.ownConnectionIndex.store(m.connection);
  {
    std::lock_guard lock(sessionLock);
    copy_text(s.mpLevelName, sizeof s.mpLevelName, m.levelName, sizeof m.levelName);
    std::memcpy(currentLevelFile, path, sizeof path);
    s.settings = m.settings;
  }
  take_seats(m.seats, m.playersExpected, -1);  // the own seat's first state comes from the host
  s.playersPresent.store(m.playersPresent);
  read_mp_level_trailer(m.levelName, &s.mpLevelTrailer);
  s.multiplayerOn.store(1);
  s.battleMessagesOff.store(1);
  s.networkPaused.store(0);
  // Connection 0 makes this machine player 1, connection 1 player 2. Its own connection 0 leads to
  // the host in seat 0, and connection 1 to the other joiner: seat 2 for player 1, seat 1 for
  // player 2.
  s.ownPlayer.store(m.connection + 1);
  s.connectionSeat[0] = 0;
  s.connectionSeat[1] = m.connection == 0 ? 2 : 1;
  clear_chat_log();
  s.leavingPlayer.store(-1);
  reset_message_record();
  reset_traffic_histories();
  s.joinBusyAnswers.store(0);
  if (s.lobbyGame.load()) netHooks.enterMultiplayerMenu();
  // Set last, when seats, level name, settings and own player number are in place.
  s.joinReply.store(1);
}

// The first joiner: ADD_PLAYER names the second, which it connects to.
void on_add_player(int32_t c, const msg::AddPlayer& m) {
  GameSession& s = gameSession;
  // playersPresent is also the number of seat texts to copy, so it must not pass kSeats.
  if (m.playersPresent > s.playersExpected.load() || m.playersPresent > kSeats || !realm_slots_fit(m.seats.seatRealm)) {
    return fail_join();
  }
  take_seats(m.seats, m.playersPresent, s.ownPlayer.load());
  char address[kSeatTextSize];
  {
    std::lock_guard lock(sessionLock);
    // connectionSeat[1], set by GAME_INFO, is the other joiner's seat. The address is copied out
    // so that connecting does not hold sessionLock.
    std::memcpy(address, s.seatAddress[s.connectionSeat[1]], sizeof address);
  }
  CSocketComm* comm = gameComm.load();
  if (!comm || !comm->Connect(address, kJoinerPort)) {
    return fail_join();
  }
  // Counted last: the seat menu goes on once every seat is present, and then finds the seats'
  // tables in place and the second joiner connected.
  s.playersPresent.store(m.playersPresent);
  refresh_seats();
  // The host's copy of the new joiner's state may be old, so it is asked directly and answers with
  // NEW_STATUS. The request takes the connection that ADD_PLAYER did not come over.
  msg::OneByte ask{};
  gamecom_send(c == 0 ? kSendConnection1 : kSendConnection0, &ask, sizeof ask, message_type_value(T::BRAUCHE_STATUS));
}

void on_join_busy() {
  // fetch_add returns the count before this answer, hence the + 1: the 300th busy answer in a row
  // gives up, the 299th still asks again.
  if (gameSession.joinBusyAnswers.fetch_add(1) + 1 >= kJoinBusyAnswersMax) {
    gameSession.joinBusyAnswers.store(0);
    return fail_join();
  }
  // The wait blocks the calling thread, since setup messages are handled directly in the receive
  // callback.
  plat::Sleep(kJoinRetryMs);
  ask_to_join();
}

void on_rejected(const msg::TextBlock& m) {
  // The text may fill the record without a closing zero, so its length is bounded before it is
  // made a string. The host's reason is shown in place of the general message of fail_join.
  set_net_message(std::string(m.text, strnlen(m.text, sizeof m.text)).c_str());
  gameSession.joinReply.store(0);
  netHooks.showStatus(kNetworkBrokenStatus);
}

bool on_new_reich(const msg::SeatByte& m) {
  // Both values are checked before the seat is used as an index; false makes the caller refuse the
  // message.
  if (m.seat >= kSeats || m.value >= kRealmSlots) return false;
  gameSession.seatRealm[m.seat].store(m.value);
  refresh_seats();
  return true;
}

}  // namespace

// Shared exit for a joiner whose level name, GAME_INFO, second connection or busy retries fail. In
// a lobby game it also reports the game as aborted.
void fail_join() {
  if (gameSession.lobbyGame.load()) netHooks.reportGameResult(0);
  set_net_message("Netzwerk unterbrochen!\nSpiel wird abgebrochen");
  gameSession.joinReply.store(0);
  netHooks.showStatus(kNetworkBrokenStatus);
}

// Leaves the player list alone while this player is buying, loading or deploying; with
// PS_BUYING_DONE it is refreshed again.
void refresh_seats() {
  const int state = own_player_state();
  if (state != PS_BUYING && state != PS_LOADING && state != PS_DEPLOYING) refresh_mp_player_list();
}

// Sends without the seat check of gamecom_send, because during the handshake the seat behind the
// connection may still be empty. A failed send therefore empties no seat and writes no chat line.
int send_handshake(int32_t connection, int type, const void* payload, int size) {
  record_message_type(true, type);
  count_bytes_sent(size);
  CSocketComm* comm = gameComm.load();
  if (!comm) return 0;
  return comm->TCPSendTo(connection, payload, static_cast<uint32_t>(size), static_cast<uint16_t>(type));
}

// The frame's length was checked before this, so the records can be read straight from the
// payload. False means a value out of range; a message ignored for its timing still returns true.
bool receive_host_setup(int type, int32_t connection, const uint8_t* p) {
  switch (static_cast<T>(type)) {
    case T::WILL_MITSPIELEN: on_will_mitspielen(connection, read_record<msg::JoinRequest>(p)); return true;
    case T::LEVEL_CHECK: return on_level_check(connection, read_record<msg::LevelCheck>(p));
    case T::NEW_REICH: return on_new_reich(read_record<msg::SeatByte>(p));
    case T::GEKAUFTE_EINHEITEN: return receive_unit_list(true, read_record<msg::BoughtUnits>(p));
    default: return true;
  }
}

// A failed GAME_INFO, ADD_PLAYER or AKT_LEVEL returns true as well: its handler has already ended
// the join through fail_join.
bool receive_joiner_setup(int type, int32_t connection, const uint8_t* p) {
  switch (static_cast<T>(type)) {
    case T::REJECTED: on_rejected(read_record<msg::TextBlock>(p)); return true;
    case T::GAME_INFO: on_game_info(read_record<msg::GameInfo>(p)); return true;
    case T::NEW_REICH: return on_new_reich(read_record<msg::SeatByte>(p));
    case T::ADD_PLAYER: on_add_player(connection, read_record<msg::AddPlayer>(p)); return true;
    case T::BRAUCHE_STATUS: send_own_status(); return true;
    case T::BRAUCHE_EINHEITEN:
      // Before buying is done the request goes unanswered, so no half-finished list is sent.
      if (own_player_state() == PS_BUYING_DONE) send_unit_list();
      return true;
    case T::GEKAUFTE_EINHEITEN: return receive_unit_list(false, read_record<msg::BoughtUnits>(p));
    case T::AKT_LEVEL: on_akt_level(read_record<msg::TextBlock>(p)); return true;
    case T::SPIEL_BEENDET: receive_game_end(connection, p); return true;
    case T::JOIN_BUSY: on_join_busy(); return true;
    default: return true;
  }
}

// Must agree with the two switches above: a type missing here never reaches them and goes on to
// the battle step. The role matters, so LEVEL_CHECK is a setup message on the host but not on a
// joiner.
bool is_setup_message(int type, bool host) {
  switch (static_cast<T>(type)) {
    case T::NEW_REICH:
    case T::GEKAUFTE_EINHEITEN: return true;
    case T::WILL_MITSPIELEN:
    case T::LEVEL_CHECK: return host;
    case T::REJECTED:
    case T::GAME_INFO:
    case T::ADD_PLAYER:
    case T::BRAUCHE_STATUS:
    case T::BRAUCHE_EINHEITEN:
    case T::AKT_LEVEL:
    case T::SPIEL_BEENDET:
    case T::JOIN_BUSY: return !host;
    default: return false;
  }
}
