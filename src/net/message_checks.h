// The receiver's checks of a peer's message before anything is applied: the length against the
// catalogue, the sender against the message's route, and every index and count that a battle
// message's handler uses against its table. Battle checks read the troop and map tables, so they
// run under the world lock with the handler.
#pragma once

#include <cstdint>
#include <cstring>

// Whether the length is the type's catalogue size (CHAT_LINE: 5..504 bytes with a zero in its
// text). False for a type outside the catalogue.
bool message_length_fits(int type, const uint8_t* payload, uint32_t length);

// Whether the message may come over this connection: a message that only the host sends must come
// from seat 0, one for the host only over a joiner's connection, one between joiners over
// connection 1.
bool message_sender_fits(int type, int32_t connection);

// Whether the indexes and counts of a battle message lie in their tables. The types that the
// battle libraries' own receivers apply are checked there and pass here.
bool battle_message_in_bounds(int type, const uint8_t* payload);

// Building blocks of the checks, shared with the handlers.
bool regiment_exists(int troop);  // 0..799 with a record
bool figure_exists(int figure);   // 1..3999 with a record and a motion record
bool on_map(int col, int row);
bool map_cell_index(int cell);

// A payload record, copied out of the (already length-checked) bytes.
template <class Record>
Record read_record(const uint8_t* payload) {
  Record r;
  std::memcpy(&r, payload, sizeof r);
  return r;
}
