#include "traffic_record.h"

#include <zlib.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

#include "net/game_session.h"
#include "net/message_catalogue.h"

namespace netplay {

namespace {

struct Tally {
  long count = 0;
  uLong crc = crc32(0L, Z_NULL, 0);
};

// direction (0 sent, 1 received), connection, type
using Key = std::tuple<int, int, int>;

std::mutex lock;
std::map<Key, Tally> tallies;
long battleCount = 0;
long battleSent = 0;

void record(int direction, int connection, int type, const void* payload, size_t size) {
  std::lock_guard hold(lock);
  Tally& t = tallies[{direction, connection, type}];
  ++t.count;
  if (size > 0) t.crc = crc32(t.crc, static_cast<const Bytef*>(payload), static_cast<uInt>(size));
  const MessageInfo* info = message_info(type);
  if (info && info->battle) {
    ++battleCount;
    if (direction == 0) ++battleSent;
  }
}

int peer_seat(int connection) {
  return connection == 0 || connection == 1 ? gameSession.connectionSeat[connection] : -1;
}

}  // namespace

void record_sent(int32_t connection, uint16_t type, const void* payload, uint32_t size) {
  record(0, connection, type, payload, size);
}

void record_received(int connection, int type, const uint8_t* payload, uint32_t size) {
  record(1, connection, type, payload, size);
}

std::string traffic_text() {
  std::lock_guard hold(lock);
  const int own = gameSession.ownPlayer.load();
  std::string text;
  char line[128];
  for (const auto& [key, t] : tallies) {
    const auto [direction, connection, type] = key;
    const int peer = peer_seat(connection);
    std::snprintf(line, sizeof line, "%s %d %d %d %ld %08lx\n", direction == 0 ? "sent" : "received",
                  direction == 0 ? own : peer, direction == 0 ? peer : own, type, t.count, t.crc);
    text += line;
  }
  for (int connection = 0; connection < 2; ++connection) {
    std::snprintf(line, sizeof line, "refused %d %d %d\n", peer_seat(connection), own,
                  gameSession.refusedMessages[connection].load());
    text += line;
  }
  std::snprintf(line, sizeof line, "battle %d %ld\n", own, battleSent);
  return text + line;
}

long battle_messages() {
  std::lock_guard hold(lock);
  return battleCount;
}

}  // namespace netplay
