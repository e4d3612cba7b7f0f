/*
 * Detects when the copies of a running battle on different machines have drifted apart. The troops
 * are flattened into an ordered list of records, which is hashed and sent with a window of its
 * values and the message counters. On arrival the same list is built here and compared under the
 * world lock, but only if the counters show that both sides took in the same messages. A
 * well-formed check, compared or not, also renews the marks in gameSession that fill_counts sends
 * and comparable reads.
 */
#include "net/state_check.h"

#include <algorithm>
#include <cstdio>

#include "base/world_lock.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "net/battle_end.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "platform/sys/dialog.h"

namespace {

using T = GameComMessageType;

constexpr int32_t kSystemColour = 255;
const char kMismatchText[] = "Netzwerkfehler: Die Spielst\xE4nde der Rechner weichen voneinander ab!";

int ticksSinceCheck = 0;
int nextFirst = 0;

// FNV-1a over the record count and then each value, lowest byte first. Troop, field and figure do
// not go in, so digests can be compared only because both sides list their records in the same
// order.
uint32_t digest_of(const std::vector<StateRecord>& records) {
  uint32_t h = 2166136261u;
  const auto add = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 16777619u;
  };
  add(static_cast<uint32_t>(records.size()));
  for (const StateRecord& r : records) add(static_cast<uint32_t>(r.value));
  return h;
}

// Battle messages taken in from, and sent to, each seat (by the connections' seats).
void fill_counts(msg::StateCheck& m) {
  const GameSession& s = gameSession;
  for (int c = 0; c < 2; ++c) {
    const int seat = s.connectionSeat[c];
    if (seat < 0 || seat >= kSeats || seat == s.ownPlayer.load()) continue;
    m.taken[seat] = s.battleTaken[c].load();
    m.sent[seat] = s.battleSent[c].load();
    m.mark[seat] = s.checkMark[c].load();
    m.sinceMark[seat] = s.takenSinceMark[c].load();
  }
}

bool checking() {
  const GameSession& s = gameSession;
  return s.multiplayerOn.load() && !s.battleMessagesOff.load() && !s.battleEnding.load() &&
         own_player_state() == PS_PLAYING;
}

// Whether the sender had taken in what this machine has, so both states must be one.
bool comparable(int32_t connection, int sender, const msg::StateCheck& m) {
  const GameSession& s = gameSession;
  const int own = s.ownPlayer.load();
  // The message's arrays go by seat, the session's by connection. If the sender counts 12 messages
  // sent to this seat and 11 were taken in here, one is still on its way and the states may
  // differ.
  if (m.sent[own] != s.battleTaken[connection].load() || m.taken[own] != s.battleSent[connection].load()) return false;
  const int other = 1 - connection;
  const int third = s.connectionSeat[other];
  // With no third seat the counters above settle it. Otherwise both sides need the same mark for
  // that seat and the same count since: mark 40 with 7 messages here and 8 there is not
  // comparable.
  if (s.playersPresent.load() < kSeats || third < 0 || third >= kSeats || third == sender || third == own) return true;
  // From the third seat's last check on, it sent the same messages to both.
  return m.mark[third] >= 0 && m.mark[third] == s.checkMark[other].load() &&
         m.sinceMark[third] == s.takenSinceMark[other].load();
}

void report(int sender, int second, const std::string& what) {
  char line[256];
  std::snprintf(line, sizeof line, "GameCom: state check at second %d differs from seat %d: %s", second, sender,
                what.c_str());
  plat::OutputDebugString(line);
  // fetch_add returns the count before this one, so only the first difference reaches the chat;
  // later ones still write the debugger line.
  if (gameSession.stateMismatches.fetch_add(1) == 0) add_chat_line(-1, kSystemColour, kMismatchText);
}

}  // namespace

std::vector<StateRecord> mirrored_records() {
  std::vector<StateRecord> out;
  for (int slot = 0; slot < kRegimentSlots; ++slot) {
    const Troop* t = troops[slot];
    if (!t) continue;
    out.push_back({slot, StateRecord::kFigures, 0, t->figureCount});
    out.push_back({slot, StateRecord::kGroup, 0, static_cast<int32_t>(t->groupLink.get())});
    // One byte per item, the first lowest: 1, 2, 3, 4 give 0x04030201. The last is made unsigned
    // before the shift so that 128 or more does not run into the sign bit of an int.
    out.push_back({slot, StateRecord::kItems, 0,
                   static_cast<int32_t>(t->items[0] | t->items[1] << 8 | t->items[2] << 16 |
                                        static_cast<uint32_t>(t->items[3]) << 24)});
    out.push_back({slot, StateRecord::kLastItem, 0, t->items[4]});
    // By figure id: the list's order may change with the deaths.
    int ids[kMaxTroopFigures];
    int members = 0;
    const int full = std::min<int>(t->fullStrength, kMaxTroopFigures);
    for (int k = 0; k < full; ++k) ids[members++] = t->figureList[k].get();
    const int living = std::min<int>(t->figureCount, full);
    std::sort(ids, ids + members);
    for (int k = 0; k < members; ++k) {
      const Figure* f = figure_at(ids[k]);
      if (!f) continue;
      bool alive = false;
      // The first `living` entries of the unsorted list are the living ones: with a list 9, 4, 7
      // and two living, the records run 4, 7, 9 and 7 is dead.
      for (int m = 0; m < living; ++m) alive = alive || t->figureList[m].get() == ids[k];
      out.push_back({slot, StateRecord::kHitPoints, ids[k], alive ? static_cast<int32_t>(f->hp.get()) : kDeadFigure});
    }
  }
  return out;
}

std::string record_name(const StateRecord& r) {
  // Indexed by StateRecord::Field, so the order must follow that enum.
  static const char* const kFields[] = {"figures", "group", "items", "item 5", "hp"};
  char text[64];
  if (r.field == StateRecord::kHitPoints)
    std::snprintf(text, sizeof text, "troop %d figure %d hp", r.troop, r.figure);
  else
    std::snprintf(text, sizeof text, "troop %d %s", r.troop, kFields[r.field]);
  return text;
}

msg::StateCheck make_state_check(int first) {
  const std::vector<StateRecord> records = mirrored_records();
  msg::StateCheck m{};
  m.seat = gameSession.ownPlayer.load();
  m.second = gameClock.GetSeconds();
  fill_counts(m);
  m.records = static_cast<int32_t>(records.size());
  m.digest = static_cast<int32_t>(digest_of(records));
  const int total = static_cast<int>(records.size());
  // A start outside the list falls back to 0. With 70 records and a start of 64, at most 6 values
  // go out.
  const int start = first >= 0 && first < total ? first : 0;
  const int count = std::min(total - start, msg::kStateCheckValues);
  m.first = start;
  m.count = count;
  for (int k = 0; k < count; ++k) m.values[k] = records[start + k].value;
  return m;
}

void tick_state_check(int ticks) {
  if (!checking()) {
    ticksSinceCheck = 0;
    return;
  }
  ticksSinceCheck += ticks;
  if (ticksSinceCheck < kStateCheckTicks) return;
  // Ticks over the limit are dropped: 490 plus 20 sends a check and counts on from 0, not 10.
  ticksSinceCheck = 0;
  const msg::StateCheck m = make_state_check(nextFirst);
  nextFirst = m.first + m.count < m.records ? m.first + m.count : 0;
  send_to_all(T::ZUSTAND_PRUEFEN, m);
}

bool receive_state_check(int32_t connection, const msg::StateCheck& m) {
  GameSession& s = gameSession;
  const int sender = s.connectionSeat[connection];
  if (m.seat != sender || m.count < 0 || m.count > msg::kStateCheckValues || m.first < 0) return false;
  WorldLockGuard lock(worldLock);
  const bool compare = checking() && battle_stream_open(connection) && comparable(connection, sender, m);
  // Stored even when nothing is compared, since later checks, sent or received, refer to the
  // latest mark of this seat.
  s.checkMark[connection].store(m.second);
  s.takenSinceMark[connection].store(0);
  if (!compare) return true;
  s.stateChecks.fetch_add(1);
  const std::vector<StateRecord> records = mirrored_records();
  const int total = static_cast<int>(records.size());
  const int second = m.second;
  if (m.records != total) {
    report(sender, second,
           "records: " + std::to_string(total) + " here, " + std::to_string(m.records.get()) + " there");
    return true;
  }
  for (int k = 0; k < m.count && m.first + k < total; ++k) {
    const StateRecord& r = records[m.first + k];
    if (r.value == m.values[k]) continue;
    const auto value = [](int32_t v) { return v == kDeadFigure ? std::string("dead") : std::to_string(v); };
    report(sender, second, record_name(r) + ": " + value(r.value) + " here, " + value(m.values[k]) + " there");
    return true;
  }
  // Reached only when the window's values agree, so a different digest points to records the
  // window did not carry.
  if (static_cast<uint32_t>(m.digest.get()) != digest_of(records)) {
    char text[96];
    std::snprintf(text, sizeof text, "digest %08x here, %08x there (outside records %d..%d)", digest_of(records),
                  static_cast<uint32_t>(m.digest.get()), m.first.get(), m.first + m.count - 1);
    report(sender, second, text);
  }
  return true;
}
