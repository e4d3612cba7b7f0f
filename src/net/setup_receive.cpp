// The seat messages of every machine, the unit exchange, the start of the battle, the network pause
// and the end or abandonment of a network game, as received.
#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "data/hooks.h"
#include "net/battle_end.h"
#include "net/battle_receive.h"
#include "net/battle_senders.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/hooks.h"
#include "net/message_checks.h"
#include "net/message_payloads.h"
#include "net/mp_level.h"
#include "net/receive_handlers.h"
#include "net/traffic.h"
#include "platform/window/window.h"

namespace {

using T = GameComMessageType;

constexpr int32_t kChatColour = 255;
constexpr int kRosterEntries = 300;
constexpr uint32_t kCloseMessage = 16;
constexpr int kLeaveSetupEvent = -11, kReleaseEvent = 1;
constexpr int kAckTimeout = 350;  // hundredths of a second
constexpr uint32_t kPauseBits = CF_PAUSE_REQUEST | CF_PLAYER_PAUSE;

void report_aborted() {
  if (gameSession.lobbyGame.load()) netHooks.reportGameResult(0);
}

// The message is only queued, so the receiving code goes on without waiting for the window to
// close.
void close_battle() { plat::PostMessage(plat::main_window(), kCloseMessage, 1, 0); }

// A count can come from a peer, and the loops below index arrays of 300 entries with it: -5
// becomes 0 and 412 becomes 300.
int clamp_count(int32_t count) { return std::clamp(count, 0, kRosterEntries); }

// Own state 5: the lists are exchanged, battle messages flow and the waiting screen goes on.
void complete_unit_exchange() {
  GameSession& s = gameSession;
  const int own = s.ownPlayer.load();
  // The level's path is in place before the state says loading: the thread that waits for that
  // state loads the level at once.
  {
    std::lock_guard lock(sessionLock);
    level_path(currentLevelFile, sizeof currentLevelFile, s.mpLevelName);
  }
  s.seatState[own].store(PS_LOADING);
  msg::SeatByte status{};
  status.seat = static_cast<uint8_t>(own);
  status.value = PS_LOADING;
  send_to_all(T::NEW_STATUS, status);
  // What the previous battle left, its end flags and rest cells, is cleared before
  // `battleMessagesOff` opens the way, so the first new battle message does not meet old state.
  s.battleEnding.store(0);
  for (auto& ended : s.streamEnded) ended.store(0);
  forget_waiting_rest_cells();
  forget_sent_rest_cells();
  s.battleMessagesOff.store(0);
  s.setupAborted.store(0);
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
  post_input_event(kReleaseEvent);
}

// The realm of a seat: the level's realm entry of the slot the seat plays.
int32_t seat_realm(int seat) {
  const uint8_t slot = gameSession.seatRealm[seat].load();
  return slot < kSeats ? gameSession.mpLevelTrailer.info.partySides[slot] : 0;
}

void on_start_game() {
  GameSession& s = gameSession;
  const int own = s.ownPlayer.load();
  s.seatState[own].store(PS_PLAYING);
  // `playerRealm` lists this machine first, then the others in seat order. Seat 1 gets the realms
  // of seats 1, 0, 2 and seat 2 those of 2, 0, 1. With two players the third entry keeps its old
  // value.
  playerRealm[0] = seat_realm(own);
  playerRealm[1] = seat_realm(0);
  if (s.playersPresent.load() == 3) playerRealm[2] = seat_realm(own == 1 ? 2 : 1);
  clear_chat_log();
  set_traffic_start(gameClock.GetSeconds());
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
  post_input_event(kReleaseEvent);
}

// The seat is the one whose pause it is, not the sender's: the host passes the joiner's seat,
// which each machine then keeps in `pausingPlayer`.
void send_do_toggle_pause(int seat, int on) {
  msg::TogglePause m{};
  m.seat = static_cast<uint8_t>(seat);
  m.on = on;
  send_to_all(T::DO_TOGGLE_PAUSE, m);
}

// Blocks the caller for up to 3.5 seconds per wait, and goes on even when an acknowledgement does
// not come.
void pause_and_wait() {
  plat::flags_set(controlFlags, kPauseBits);
  wait_for_flags(controlFlags, CF_CONTROL_PAUSED, kAckTimeout, 0);
  wait_for_flags(controlFlags, CF_CONTROL_PAUSED2, kAckTimeout, 0);
}

bool on_do_toggle_pause(const msg::TogglePause& m) {
  // Both fields are checked before anything is stored, since a refused message must change
  // nothing.
  if (m.seat >= kSeats || (m.on != 0 && m.on != 1)) return false;
  gameSession.networkPaused.store(m.on);
  gameSession.pausingPlayer.store(m.seat);
  if (m.on)
    pause_and_wait();
  else
    plat::flags_clear(controlFlags, kPauseBits);
  return true;
}

// Host: a joiner asks to pause or to resume the pause it started.
bool on_will_toggle_pause(int32_t connection, const msg::TogglePause& m) {
  GameSession& s = gameSession;
  // The seat must be the one held by this connection, so a joiner can ask only in its own name. On
  // connection 0, which hosting gives seat 1, a request naming seat 2 is refused.
  if (m.seat != s.connectionSeat[connection] || (m.on != 0 && m.on != 1)) return false;
  if (!s.networkPaused.load() && m.on == 1) {
    s.networkPaused.store(1);
    s.pausingPlayer.store(m.seat);
    pause_and_wait();
    send_do_toggle_pause(m.seat, 1);
  } else if (s.networkPaused.load() && m.on == 0 && m.seat == s.pausingPlayer.load()) {
    s.networkPaused.store(0);
    plat::flags_clear(controlFlags, kPauseBits);
    send_do_toggle_pause(m.seat, 0);
  }
  return true;
}

bool on_new_status(const msg::SeatByte& m) {
  // The seat is used as an index and the state is compared with others by order, so both ranges
  // are checked first.
  if (m.seat >= kSeats || m.value >= kPlayerStates) return false;
  gameSession.seatState[m.seat].store(m.value);
  refresh_seats();
  return true;
}

bool on_chat_line(const uint8_t* p) {
  // Read as a signed number, so a negative seat is refused too. The text follows directly at byte
  // 4.
  const int32_t seat = load_le<int32_t>(p);
  if (seat < 0 || seat >= kSeats) return false;
  add_chat_line(seat, kChatColour, reinterpret_cast<const char*>(p + 4));  // the length check found its zero
  return true;
}

void on_bin_weg(const msg::BinWeg& m) {
  gameSession.battleMessagesOff.store(1);
  // A seat out of range becomes -1, nobody; `take_connection_loss` sends -1 on purpose when a
  // connection breaks.
  gameSession.leavingPlayer.store(m.seat >= 0 && m.seat < kSeats ? static_cast<int32_t>(m.seat) : -1);
  report_aborted();
  close_battle();
}

void on_bin_weg_menu() {
  GameSession& s = gameSession;
  s.battleMessagesOff.store(1);
  report_aborted();
  // The same split by state as in `QuitSetupMenu`, but without a question, and the session is not
  // ended here.
  if (own_player_state() < PS_BUYING_DONE) {
    netHooks.setNextMenu(s.lobbyGame.load() ? "I_SPIELE" : "MULTI");
    post_input_event(kLeaveSetupEvent);
  } else {
    s.setupAborted.store(1);
    plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
    post_input_event(kReleaseEvent);
  }
}

}  // namespace

void send_unit_list() {
  // The record starts zeroed and is sent at full size whatever the count, so the unused troop
  // entries go out as 0.
  msg::BoughtUnits m{};
  const int count = clamp_count(dataHooks.ownArmyCount());
  m.hasUnits = count > 0 ? 1 : 0;
  m.count = count;
  for (int k = 0; k < count; ++k) m.troops[k] = static_cast<int32_t>(dataHooks.ownArmyEntry(k));
  gamecom_send(kSendConnection0, &m, sizeof m, message_type_value(T::GEKAUFTE_EINHEITEN));
}

bool receive_unit_list(bool host, const msg::BoughtUnits& list) {
  GameSession& s = gameSession;
  if (own_player_state() != PS_BUYING_DONE) return true;  // a list in any other state is dropped
  const int received = clamp_count(list.count);
  uint32_t entries[kRosterEntries] = {};
  // A joiner takes the host's list in place of its own, because the host has already merged the
  // joiner's units into it.
  if (!host) {
    for (int k = 0; k < received; ++k) entries[k] = static_cast<uint32_t>(static_cast<int32_t>(list.troops[k]));
    netHooks.setOwnArmy(list.hasUnits, received, entries);
    complete_unit_exchange();
    return true;
  }
  const int own = clamp_count(dataHooks.ownArmyCount());
  for (int k = 0; k < own; ++k) entries[k] = dataHooks.ownArmyEntry(k);
  // The host's units come first and the received ones are appended until the roster is full: 180
  // own and 150 received give 300, and the last 30 received are dropped.
  const int merged = std::min(own + received, kRosterEntries);
  for (int k = own; k < merged; ++k) entries[k] = static_cast<uint32_t>(static_cast<int32_t>(list.troops[k - own]));
  // The merged army is stored after each list, so the next joiner's units are added behind it.
  netHooks.setOwnArmy(merged != 0 ? 1 : 0, merged, entries);
  // `fetch_sub` returns the value before the subtraction, hence the extra 1. With two lists
  // pending the first leaves 1 and returns; the second leaves 0 and goes on to send the full army.
  if (s.unitListsPending.fetch_sub(1) - 1 > 0) return true;
  msg::BoughtUnits all{};
  all.hasUnits = merged != 0 ? 1 : 0;
  all.count = merged;
  for (int k = 0; k < merged; ++k) all.troops[k] = static_cast<int32_t>(entries[k]);
  // The list goes out before this machine reports PS_LOADING and lets battle messages through.
  send_to_all(T::GEKAUFTE_EINHEITEN, all);
  complete_unit_exchange();
  return true;
}

void receive_game_end(int32_t connection, const uint8_t* payload) {
  GameSession& s = gameSession;
  s.leavingPlayer.store(-1);
  begin_battle_end(connection);
  // Copies the full size of `mpGameResult`, so it depends on the caller having checked the
  // payload's length. The block is in place before the close message is posted.
  std::memcpy(s.mpGameResult, payload, sizeof s.mpGameResult);
  if (s.lobbyGame.load()) netHooks.reportGameResult(1);
  close_battle();
}

bool is_seat_message(int type) {
  const T t = static_cast<T>(type);
  return t == T::NEW_STATUS || t == T::CHAT_LINE || t == T::BIN_WEG || t == T::BIN_WEG_MENU;
}

// Types outside the group fall through to true, because false is kept for a refused payload. A
// type added to `is_seat_message` needs a case here as well.
bool receive_seat_message(int type, const uint8_t* p) {
  switch (static_cast<T>(type)) {
    case T::NEW_STATUS: return on_new_status(read_record<msg::SeatByte>(p));
    case T::CHAT_LINE: return on_chat_line(p);
    case T::BIN_WEG: on_bin_weg(read_record<msg::BinWeg>(p)); return true;
    case T::BIN_WEG_MENU: on_bin_weg_menu(); return true;
    default: return true;
  }
}

bool is_start_or_pause(int type, bool host) {
  const T t = static_cast<T>(type);
  // The host decides about pauses, so it takes only requests, while a joiner takes only the start
  // and the host's decisions.
  return host ? t == T::WILL_TOGGLE_PAUSE : (t == T::START_GAME || t == T::DO_TOGGLE_PAUSE);
}

// The role is not checked here, so `is_start_or_pause` has to be asked first. `connection` matters
// only for a joiner's request, where it selects the seat to compare.
bool receive_start_or_pause(int type, int32_t connection, const uint8_t* p) {
  switch (static_cast<T>(type)) {
    case T::START_GAME: on_start_game(); return true;
    case T::DO_TOGGLE_PAUSE: return on_do_toggle_pause(read_record<msg::TogglePause>(p));
    case T::WILL_TOGGLE_PAUSE: return on_will_toggle_pause(connection, read_record<msg::TogglePause>(p));
    default: return true;
  }
}
