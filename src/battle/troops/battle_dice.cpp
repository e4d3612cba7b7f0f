#include "battle/troops/battle_dice.h"

std::atomic<uint32_t> battleDice{1};

int battle_rand() {
  // The control and timer threads both throw dice (each under the world lock); the exchange keeps a
  // throw whole if one ever runs outside it.
  uint32_t state = battleDice.load(std::memory_order_relaxed);
  uint32_t next = 0;
  do {
    next = state * 214013u + 2531011u;
  } while (!battleDice.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

void seed_battle_dice(uint32_t seed) { battleDice.store(seed, std::memory_order_relaxed); }

void reset_battle_dice() { seed_battle_dice(1); }
