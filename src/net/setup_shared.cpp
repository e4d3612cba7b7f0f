/*
 * Keeps the small lookups and updates on the session's seats in one place, turning a seat into its
 * slot and a slot into its realm, with fallback values for numbers outside the tables.
 */
#include "net/setup_shared.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/message_payloads.h"

void set_own_seat_state(int state) {
  const int seat = gameSession.ownPlayer.load();
  // Without a valid own seat nothing is stored or sent.
  if (seat < 0 || seat >= kSeats) return;
  gameSession.seatState[seat].store(static_cast<uint8_t>(state));
  send_to_all(GameComMessageType::NEW_STATUS, msg::SeatByte{static_cast<uint8_t>(seat), static_cast<uint8_t>(state)});
}

bool all_players_present() { return gameSession.playersPresent.load() == gameSession.playersExpected.load(); }

int seat_slot_of(int seat) {
  if (seat < 0 || seat >= kSeats) return -1;
  const int slot = gameSession.seatRealm[seat].load();
  // A stored slot of 3 or more becomes -1, which slot_realm then turns into realm 0.
  return slot < kSeats ? slot : -1;
}

int slot_realm(int slot) { return slot >= 0 && slot < kSeats ? gameSession.mpLevelTrailer.info.partySides[slot] : 0; }

void clear_seat_texts() {
  std::lock_guard lock(sessionLock);
  std::memset(gameSession.seatName, 0, sizeof gameSession.seatName);
  std::memset(gameSession.seatAddress, 0, sizeof gameSession.seatAddress);
}

void copy_text(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s", text ? text : "");
}
