// The one send routine of the in-game protocol.
#pragma once

#include <cstdint>

#include "net/message_catalogue.h"

constexpr int kSendConnection0 = 0, kSendConnection1 = 1, kSendToAll = 2;

// Records the type as sent and counts the bytes, then sends over `gameComm`: mode 0 connection 0,
// mode 1 connection 1, mode 2 both in turn. A connection is used while its peer is connected and
// the seat it reaches is not empty; a refused send empties that seat and logs "Comp0 verloren" or
// "Comp1 verloren". The result of the last send made (1 handed on, 0 refused); 0 when nothing was
// sent, without a transport or for another mode.
int gamecom_send(int mode, const void* payload, int size, int type);

// The same to every seat, for a record of the catalogue.
template <class Record>
int send_to_all(GameComMessageType type, const Record& record) {
  return gamecom_send(kSendToAll, &record, static_cast<int>(sizeof record), message_type_value(type));
}
