/*
 * Tracks which peers may still send battle messages after the battle is decided, using flags in
 * gameSession. begin_battle_end raises the ending flag, each peer's stream is then closed by its
 * last message or its loss, and whichever call finds both connections finished switches battle
 * messages off for good.
 */
#include "net/battle_end.h"

#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/message_checks.h"
#include "net/message_payloads.h"
#include "net/socketcomm.h"
#include "platform/sys/clock.h"

namespace {

using T = GameComMessageType;

constexpr int kWaitStepMs = 5;

// Whether a peer plays over `connection`: its seat is taken and, with a transport, its connection
// is open (without one the seats alone say it).
bool peer_present(CSocketComm* comm, int connection) {
  const GameSession& s = gameSession;
  if (connection == 1 && s.playersPresent.load() < kSeats) return false;
  const int seat = s.connectionSeat[connection];
  if (seat < 0 || seat >= kSeats || s.seatState[seat].load() == PS_EMPTY) return false;
  const CommPeer* peer = comm ? comm->peer(connection) : nullptr;
  return !comm || (peer && peer->connected.load());
}

// Every stream ended: battle messages are off from here on.
void close_if_drained() {
  // The drained test also holds when no battle is ending, so the ending flag is checked as well.
  if (battle_streams_drained() && gameSession.battleEnding.load()) gameSession.battleMessagesOff.store(1);
}

}  // namespace

void begin_battle_end(int32_t connection) {
  GameSession& s = gameSession;
  // Marked before battleEnding is raised, so whoever sees the battle ending also sees this stream
  // ended.
  if (connection == 0 || connection == 1) s.streamEnded[connection].store(1);
  // The exchange lets only the first call send the farewell, however often the end is reported.
  if (s.battleEnding.exchange(1) == 0 && !s.isHost.load()) {
    msg::EndHeard m{};
    m.seat = s.ownPlayer.load();
    send_to_all(T::SPIEL_ENDE_GEHOERT, m);
  }
  close_if_drained();
}

bool receive_end_heard(int32_t connection, const uint8_t* payload) {
  if (read_record<msg::EndHeard>(payload).seat != gameSession.connectionSeat[connection]) return false;
  end_battle_stream(connection);
  return true;
}

void end_battle_stream(int32_t connection) {
  if (connection != 0 && connection != 1) return;
  gameSession.streamEnded[connection].store(1);
  close_if_drained();
}

bool battle_stream_open(int32_t connection) {
  const GameSession& s = gameSession;
  if (s.battleMessagesOff.load()) return false;
  return !s.battleEnding.load() || connection < 0 || connection > 1 || !s.streamEnded[connection].load();
}

bool battle_streams_drained() {
  const GameSession& s = gameSession;
  if (!s.battleEnding.load() || s.battleMessagesOff.load()) return true;
  CSocketComm* comm = gameComm.load();
  for (int c = 0; c < 2; ++c)
    if (!s.streamEnded[c].load() && peer_present(comm, c)) return false;
  return true;
}

bool wait_for_battle_streams(int waitMs) {
  // One check is made even for a wait of 0. A wait of 12 sleeps three times and gives up at 15.
  for (int waited = 0; !battle_streams_drained(); waited += kWaitStepMs) {
    if (waited >= waitMs) return false;
    plat::Sleep(kWaitStepMs);
  }
  // A peer can also drop out by its connection closing or its seat emptying, so the switch-off is
  // repeated here.
  close_if_drained();
  return true;
}
