/*
 * Keeps a running count and checksum of the messages on each connection, split by direction and
 * type, so that what one machine sent can be held against what another received. record_sent and
 * record_received both feed record, which also counts battle messages and can write them to a
 * trace file. traffic_text turns the totals into lines. One mutex guards all of this, so sending
 * and receiving may happen on different threads.
 */
#include "traffic_record.h"

#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "net/game_session.h"
#include "net/message_catalogue.h"

namespace netplay {

namespace {

// The checksum runs on over all payloads of its key, so the same messages in another order
// normally give another value.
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
  // An empty message is counted but must not reach crc32: its payload may be null, and zlib
  // answers a null buffer with the start value, which would wipe the running checksum.
  if (size > 0) t.crc = crc32(t.crc, static_cast<const Bytef*>(payload), static_cast<uInt>(size));
  const MessageInfo* info = message_info(type);
  // GH2_NETPLAY_TRACE names a folder that receives each battle message in order, one file a process.
  static FILE* trace = [] {
    const char* folder = std::getenv("GH2_NETPLAY_TRACE");
    // With no folder named, or if the file cannot be opened, trace stays null and tracing is off
    // for the whole run.
    if (!folder || !*folder) return static_cast<FILE*>(nullptr);
    return std::fopen((std::string(folder) + "/" + std::to_string(::getpid()) + ".trace").c_str(), "w");
  }();
  if (trace && info && info->battle) {
    std::fprintf(trace, "%s c%d t%d", direction == 0 ? "sent" : "recv", connection, type);
    const auto* bytes = static_cast<const uint8_t*>(payload);
    // Shows at most the first four whole 32-bit words, lowest byte first. A payload of 11 bytes
    // gives two words, and its last three bytes are not shown.
    for (size_t i = 0; i + 4 <= size && i < 16; i += 4)
      std::fprintf(
          trace, " %d",
          static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t{bytes[i + 3]} << 24));
    std::fprintf(trace, "\n");
    // Flushed after each message, so the trace is complete up to the last one if the process dies.
    std::fflush(trace);
  }
  if (info && info->battle) {
    ++battleCount;
    if (direction == 0) ++battleSent;
  }
}

// Only connections 0 and 1 have a seat; any other number gives -1.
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

// Seats are looked up now and not when a message passed, so early messages also appear under the
// seat the connection has by this time.
std::string traffic_text() {
  std::lock_guard hold(lock);
  const int own = gameSession.ownPlayer.load();
  std::string text;
  char line[128];
  for (const auto& [key, t] : tallies) {
    const auto [direction, connection, type] = key;
    const int peer = peer_seat(connection);
    // The sender's seat comes first in both directions: seat 0's "sent 0 1" line pairs with seat
    // 1's "received 0 1" line of the same type, with equal count and checksum.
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
