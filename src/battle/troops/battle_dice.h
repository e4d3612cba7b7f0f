// The battle's own random generator. Every die the simulation throws (troops, figures, effects, the
// AI, the world clock, the level's placements) comes from here, so a battle repeats from its seed and
// a save: drawing, sound and the interface draw from the run-time generator (`plat::rand`) and never
// move these dice. The generator is the run-time one's linear congruential step
// (state * 214013 + 2531011, results bits 16..30), kept in one word that save games carry.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> battleDice;  // the generator's state; 1 at program start

// The next die, 0..32767.
int battle_rand();
// Starts the battle's dice from `seed`.
void seed_battle_dice(uint32_t seed);
void reset_battle_dice();
