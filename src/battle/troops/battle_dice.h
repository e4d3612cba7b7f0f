// The battle's own dice: the one random generator of the simulation. Every decision that changes the
// battle (morale and overrun dice, route lengths, sight countdowns, placements at the level load,
// weather, the computer players, missiles and explosions, orders that scatter burn marks) draws
// here, and nothing else does: the frame drawing, the sounds and the interface draw from the
// platform's per-thread generator (`plat::rand`), so a frame drawn more or less leaves the battle
// as it was. The battle start seeds the dice and a battle save keeps their state, so a seeded
// battle plays the same way again and a loaded battle goes on with the dice it had.
//
// The generator is the run time's linear congruential one (state * 214013 + 2531011, results bits
// 16..30 of the state, 0..32767); the simulation's threads (battle loop, control, network receive,
// the interface's orders) may throw it, each throw one atomic step of the state.
#pragma once

#include <cstdint>

constexpr int kBattleDieMax = 0x7FFF;

// One throw: 0..32767.
int battle_die();
// Starts the dice from `seed` (the battle start).
void seed_battle_dice(uint32_t seed);
// The state as a save keeps it, and the state put back from a save.
uint32_t battle_dice_state();
void set_battle_dice_state(uint32_t state);
// The dice as at program start (seed 1).
void reset_battle_dice();
