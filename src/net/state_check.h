// The state check between the copies of a network battle: every few seconds of battle each machine
// sends ZUSTAND_PRUEFEN with a digest of its mirrored state (each troop's figure count, group link
// and items, each member's hit points) and the values of a window of those records (the next one
// each time), together with how many battle messages it took in from and sent to each seat (for a
// third seat: since that seat's last check, as its first messages may have reached one peer only).
// A receiver compares only when both copies have taken in the same messages (their states then must
// be one), so changes still on their way never count as a difference. A difference is written as a
// debugger line with the battle second, the first differing record and both values, counted in
// `stateMismatches` and shown once a battle in the chat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/message_payloads.h"

// One mirrored value: troop slot, what it is, the figure it belongs to (0 for a troop's own).
struct StateRecord {
  enum Field : int32_t { kFigures, kGroup, kItems, kLastItem, kHitPoints };
  int32_t troop;
  Field field;
  int32_t figure;
  int32_t value;
};
constexpr int32_t kDeadFigure = INT32_MIN;  // the value of a dead member's hit points

// The mirrored records of the loaded battle, in the order every copy lists them.
std::vector<StateRecord> mirrored_records();
// "troop 4 figure 37 hp" and the like.
std::string record_name(const StateRecord& r);

// The check this machine would send now, its window starting at record `first`.
msg::StateCheck make_state_check(int first);
// The world clock's ticks in a running network battle (under the world lock): the check every
// kStateCheckTicks.
constexpr int kStateCheckTicks = 500;  // five seconds
void tick_state_check(int ticks);
// ZUSTAND_PRUEFEN from `connection` (takes the world lock); false when its seat does not fit.
bool receive_state_check(int32_t connection, const msg::StateCheck& check);
