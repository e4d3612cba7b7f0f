/*
 * Sends an in-game message over one or both peer connections and keeps the traffic records and
 * battle counters in step. A peer that cannot be sent to loses its seat in gameSession, which
 * makes may_use pass over that connection on later calls.
 */
#include "net/gamecom_send.h"

#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/message_catalogue.h"
#include "net/socketcomm.h"
#include "net/traffic.h"

namespace {

constexpr int32_t kSystemColour = 255;

bool may_use(CSocketComm& comm, int connection) {
  const CommPeer* peer = comm.peer(connection);
  if (!peer || !peer->connected.load()) return false;
  const int seat = gameSession.connectionSeat[connection];
  return seat >= 0 && seat < kSeats && gameSession.seatState[seat].load() != PS_EMPTY;
}

}  // namespace

int gamecom_send(int mode, const void* payload, int size, int type) {
  record_message_type(true, type);
  count_bytes_sent(size);
  CSocketComm* comm = gameComm.load();
  const MessageInfo* info = message_info(type);
  if (!comm || mode < 0 || mode > kSendToAll || size < 0) return 0;
  const int first = mode == kSendConnection1 ? 1 : 0;
  const int last = mode == kSendConnection0 ? 0 : 1;
  int result = 0;
  for (int connection = first; connection <= last; ++connection) {
    if (!may_use(*comm, connection)) continue;
    result = comm->TCPSendTo(connection, payload, static_cast<uint32_t>(size), static_cast<uint16_t>(type));
    // Counts battle messages per connection, and only after the transport took them; a refused
    // send leaves the count alone.
    if (result != 0 && info && info->battle) gameSession.battleSent[connection].fetch_add(1);
    if (result == 0) {
      gameSession.seatState[gameSession.connectionSeat[connection]].store(PS_EMPTY);
      add_chat_line(-1, kSystemColour, connection == 0 ? "Comp0 verloren" : "Comp1 verloren");
    }
  }
  // With both connections used, a refusal on 0 followed by success on 1 still returns 1.
  return result;
}
