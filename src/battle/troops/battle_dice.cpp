/*
 * Keeps one generator state behind atomic access, so that the throws of several threads form a
 * single sequence.
 */
#include "battle/troops/battle_dice.h"

#include <atomic>

#include "platform/sys/crt_rand.h"

namespace {

constexpr uint32_t kStartState = 1;
std::atomic<uint32_t> diceState{kStartState};

}  // namespace

int battle_die() {
  uint32_t s = diceState.load(std::memory_order_relaxed);
  uint32_t next = 0;
  int die = 0;
  // A failed exchange reloads `s`, so the die is worked out again from the fresh state and two
  // threads cannot take the same step.
  do {
    next = s;
    die = plat::crt_rand_step(next);
  } while (!diceState.compare_exchange_weak(s, next, std::memory_order_relaxed));
  return die;
}

void seed_battle_dice(uint32_t seed) { diceState.store(seed, std::memory_order_relaxed); }

uint32_t battle_dice_state() { return diceState.load(std::memory_order_relaxed); }

void set_battle_dice_state(uint32_t state) { diceState.store(state, std::memory_order_relaxed); }

void reset_battle_dice() { diceState.store(kStartState, std::memory_order_relaxed); }
