#include "net/gamecom_receive.h"

#include <cstdio>

#include "base/world_lock.h"
#include "net/battle_end.h"
#include "net/battle_receive.h"
#include "net/battle_senders.h"
#include "net/change_queue.h"
#include "net/game_session.h"
#include "net/message_catalogue.h"
#include "net/message_checks.h"
#include "net/receive_handlers.h"
#include "net/session_control.h"
#include "net/state_check.h"
#include "net/traffic.h"
#include "platform/sys/dialog.h"

namespace {

using T = GameComMessageType;

// Types whose bytes the received counter leaves out.
bool uncounted(int type) {
  switch (static_cast<T>(type)) {
    case T::WILL_MITSPIELEN:
    case T::BIN_WEG:
    case T::BIN_WEG_MENU:
    case T::BRAUCHE_STATUS:
    case T::BRAUCHE_EINHEITEN:
    case T::SPIEL_BEENDET:
    case T::SPIEL_ENDE_GEHOERT:
    case T::ZUSTAND_PRUEFEN:
    case T::JOIN_BUSY: return true;
    default: return false;
  }
}

void refuse(int type, int32_t connection, const char* why) {
  if (connection == 0 || connection == 1) gameSession.refusedMessages[connection].fetch_add(1);
  const MessageInfo* info = message_info(type);
  char line[160];
  std::snprintf(line, sizeof line, "GameCom: %s (%d) from connection %d refused: %s", info ? info->name : "?", type,
                connection, why);
  plat::OutputDebugString(line);
}

void handled(int type) {
  if (!uncounted(type)) count_bytes_received(message_info(type)->bytes);
}

// Steps 4 to 6: only while battle messages flow, and once the battle is over only up to the last
// battle message of the peer they come from.
// A battle message is counted as taken in (for the state check) even where it is ignored; one that
// changes the world is counted under the world lock with its change.
void receive_battle_step(int type, int32_t connection, const uint8_t* payload, uint32_t length, bool host,
                         int ownState) {
  const bool battle = message_info(type)->battle;
  const auto take = [connection] {
    gameSession.battleTaken[connection].fetch_add(1);
    gameSession.takenSinceMark[connection].fetch_add(1);
  };
  if (!battle_stream_open(connection) || (is_start_or_pause(type, host) && gameSession.battleEnding.load())) {
    if (battle) take();
    return;
  }
  if (is_start_or_pause(type, host)) {
    take();
    if (receive_start_or_pause(type, connection, payload))
      handled(type);
    else
      refuse(type, connection, "value out of range");
    return;
  }
  if (!battle) return;
  bool applied = false;
  {
    WorldLockGuard lock(worldLock);
    take();
    if (!battle_message_in_bounds(type, payload)) {
      refuse(type, connection, "index out of range");
      return;
    }
    applied = receive_battle_message(type, connection, payload, length, ownState);
  }
  if (applied) handled(type);
}

// A message whose length and sender fit, as the receiver takes it in.
void take_in(int type, int32_t connection, const uint8_t* payload, uint32_t length, int ownState) {
  const bool host = gameSession.isHost.load() != 0;
  if (type == message_type_value(T::SPIEL_ENDE_GEHOERT)) {
    if (!receive_end_heard(connection, payload)) return refuse(type, connection, "value out of range");
    return handled(type);
  }
  if (type == message_type_value(T::ZUSTAND_PRUEFEN)) {
    if (!receive_state_check(connection, read_record<msg::StateCheck>(payload)))
      return refuse(type, connection, "value out of range");
    return handled(type);
  }
  if (is_seat_message(type)) {
    if (!receive_seat_message(type, payload)) return refuse(type, connection, "value out of range");
    return handled(type);
  }
  if (is_setup_message(type, host)) {
    const bool ok =
        host ? receive_host_setup(type, connection, payload) : receive_joiner_setup(type, connection, payload);
    if (!ok) return refuse(type, connection, "value out of range");
    return handled(type);
  }
  receive_battle_step(type, connection, payload, length, host, ownState);
}

// When a message waits for the pass: a battle change always while battle messages flow (it is
// applied there); the end of a peer's changes, a seat leaving and a state check only while changes
// wait before them (they then keep their place behind those).
enum class Wait { kNever, kBehindOthers, kAlways };
Wait wait_of(int type, bool host) {
  const T t = static_cast<T>(type);
  if (t == T::SPIEL_ENDE_GEHOERT || t == T::ZUSTAND_PRUEFEN || t == T::BIN_WEG || t == T::BIN_WEG_MENU ||
      (!host && t == T::SPIEL_BEENDET))
    return Wait::kBehindOthers;
  if (is_seat_message(type) || is_setup_message(type, host) || is_start_or_pause(type, host)) return Wait::kNever;
  return message_info(type)->battle && !gameSession.battleMessagesOff.load() ? Wait::kAlways : Wait::kNever;
}

// Queues the message (true), unless it need not wait.
bool hold_for_pass(uint16_t type, int32_t connection, const uint8_t* payload, uint32_t length, Wait wait) {
  if (wait == Wait::kNever) return false;
  const Queued queued =
      queue_change({type, connection, static_cast<uint8_t>(own_player_state()), {payload, payload + length}},
                   wait == Wait::kBehindOthers);
  if (queued == Queued::kFull) refuse(type, connection, "too many messages wait");
  return queued != Queued::kNo;
}

}  // namespace

void gamecom_receive(uint16_t type, int32_t connection, const uint8_t* payload, uint32_t length) {
  record_message_type(false, type);
  if (!message_info(type)) return;
  if (!message_length_fits(type, payload, length)) return refuse(type, connection, "wrong length");
  if (!message_sender_fits(type, connection)) return refuse(type, connection, "wrong sender");
  if (hold_for_pass(type, connection, payload, length, wait_of(type, gameSession.isHost.load() != 0))) return;
  take_in(type, connection, payload, length, own_player_state());
}

void apply_received_changes() {
  if (gameSession.multiplayerOn.load()) {
    WorldLockGuard world(worldLock);
    note_troop_lists();
  }
  WaitingBatch batch;
  for (const WaitingChange& w : batch.changes()) {
    if (w.type == kLostConnectionChange)
      take_connection_loss(w.connection);
    else
      take_in(w.type, w.connection, w.payload.data(), static_cast<uint32_t>(w.payload.size()), w.ownState);
    batch.applied_one();
  }
  // After the peers' deaths of this pass: resting troops' cells by list position.
  const GameSession& s = gameSession;
  if (!s.multiplayerOn.load()) return;
  WorldLockGuard world(worldLock);
  note_troop_lists();
  apply_waiting_rest_cells();
  if (!s.battleMessagesOff.load() && !s.battleEnding.load()) resend_rest_cells_after_losses();
}

int refused_message_count(int32_t connection) {
  return connection == 0 || connection == 1 ? gameSession.refusedMessages[connection].load() : 0;
}
