// Changes to event code that stay inside its buffer: cutting bytes out, and reaching a troop's
// buffer with its capacity and used length. Every change of a troop's event code holds
// `microcodeLock`.
#pragma once

#include <cstdint>
#include <mutex>

#include "base/world_lock.h"

// Held for a whole interpreter run and by every change of a troop's event code. It nests inside
// the world lock: whoever takes it holds `worldLock` first (event code changes troops, so a run
// takes the world lock, and a thread that took this lock alone and then the world lock would
// deadlock with the timer thread's map tick, which runs event code under the world lock). Take
// both through EventCodeLock.
extern std::recursive_mutex microcodeLock;

// Holds the world lock, then the event code lock, for a scope: the one order of the two.
class EventCodeLock {
 public:
  EventCodeLock() : world_(worldLock), code_(microcodeLock) {}

 private:
  WorldLockGuard world_;
  std::lock_guard<std::recursive_mutex> code_;
};

// Cuts n bytes at `position` out of a script of `length` bytes: the bytes behind move down, the
// last n bytes become 0. For a troop's script (who >= 0) the troop's used length drops by n, and
// when the script begins with a time test the troop's instruction timer and time-test flag are
// cleared. n is clipped to the bytes behind the position. Returns the position.
int remove_microcode_bytes(int who, uint8_t* script, int position, int length, int n);

// The troop's event code buffer, with its capacity and used length clipped to the capacity; null
// when the slot holds no troop or the troop has no buffer.
uint8_t* troop_event_code(int troop, int* capacity, int* used);
