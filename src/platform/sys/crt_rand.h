// The C run-time random generator with the semantics the game relies on: a per-thread linear
// congruential generator (state * 214013 + 2531011), results are bits 16..30 of the state (0..32767),
// and each thread starts as if seeded with 1.
#pragma once

namespace plat {

constexpr int RAND_MAX_CRT = 0x7FFF;
int rand();
void srand(unsigned seed);

}  // namespace plat
