// The C run-time random generator with the semantics the game relies on: a per-thread linear
// congruential generator (state * 214013 + 2531011), results are bits 16..30 of the state (0..32767),
// and each thread starts as if seeded with 1.
#pragma once

#include <cstdint>

namespace plat {

constexpr int RAND_MAX_CRT = 0x7FFF;
int rand();
void srand(unsigned seed);

// One step of the generator on a state kept by the caller (a generator of its own, with the same
// sequence as `rand` for the same seed): advances `state` and returns the draw (0..32767).
constexpr int crt_rand_step(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & RAND_MAX_CRT);
}

}  // namespace plat
