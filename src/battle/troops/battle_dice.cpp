#include "battle/troops/battle_dice.h"

#include <atomic>

namespace {

constexpr uint32_t kStartState = 1;
std::atomic<uint32_t> diceState{kStartState};

uint32_t next_state(uint32_t s) { return s * 214013u + 2531011u; }

}  // namespace

int battle_die() {
  uint32_t s = diceState.load(std::memory_order_relaxed);
  uint32_t next = next_state(s);
  while (!diceState.compare_exchange_weak(s, next, std::memory_order_relaxed)) next = next_state(s);
  return static_cast<int>((next >> 16) & kBattleDieMax);
}

void seed_battle_dice(uint32_t seed) { diceState.store(seed, std::memory_order_relaxed); }

uint32_t battle_dice_state() { return diceState.load(std::memory_order_relaxed); }

void set_battle_dice_state(uint32_t state) { diceState.store(state, std::memory_order_relaxed); }

void reset_battle_dice() { diceState.store(kStartState, std::memory_order_relaxed); }
