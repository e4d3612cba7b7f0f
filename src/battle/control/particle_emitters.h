// Showers of particles without a spell behind them: the fountain (kind 7, a command-bar button), the
// sparkle over a troop (13), the smoke of a "Partikel" map object (16) and the spark emitter at a
// figure (17: item glows, hits, the lit powder sack). Each keeps a run of Particle records at its
// slot's `picture` (count in `launchHeight`) that the battle view draws; the slot field names below
// are those of EffectSlot (effect_geometry.h maps them to the effects' own names).
//
// 7  fountain: `x`, `y`, `distX`, `distY` the cell; `step` the respawn flag (1: dead particles are
//    thrown up again, 0: they are removed and the fountain ends with its last one); `accumulator`
//    its "Partikel" object. Particles: x and z world pixels, y the height. Level-heap array.
// 13 sparkle: `owner` the troop (outside 0..799: at the game mouse position, only one such at a
//    time); `arcA` | `arcB` << 16 the start in game seconds, `signY` the seconds it lasts (3 in red
//    while the troop has troop effect 117, whose restarts keep it going). 250 particles, level heap.
// 16 smoke: `distX`, `distY` the cell; 50 particles; never ends. Level-heap array.
// 17 emitter: `x`, `y` its point; `arcB` the lifetime (-1: 800 progress units); a stationary one
//    counts 1 unit per pass below 3 ticks and ticks / 3 from 3 ticks on. Troop -1 (the powder sack)
//    explodes its cell at the end; troop below -1 lasts -troop units in colour n. Pool array.
//
// A creator that finds no free slot, no memory or (fountain) no map object makes nothing and gives
// back what it took; it returns the slot, or -1.
#pragma once

// Kind 7 at a cell: `count` particles; nothing off the map.
int create_fountain(int respawn, int count, int col, int row);
void tick_fountain(int ticks, int passCount, int slot);

// Kind 13 over a troop.
int create_troop_sparkle(int troop);
void tick_troop_sparkle(int ticks, int passCount, int slot);

// Kind 16 for the existing map object ~a at cell index b (column b mod width, row b / width).
// A non-negative `a` makes nothing.
int create_smoke(int a, int b);
void tick_smoke(int ticks, int passCount, int slot);

// Kind 17: troop >= 0 a moving emitter of n particles from its first figure to the cell; -1 a
// stationary one of n particles in light colours; below -1 a stationary one of 25 particles in
// colour n lasting -troop units.
int create_emitter(int troop, int col, int row, int n);
void tick_emitter(int ticks, int passCount, int slot);

// The shared tables of the smoke and the wisps, filled on first use: 1000 random values read in
// turn, and cos and sin of each whole degree times 51.2, truncated.
int next_table_random();
int cos51(int degrees);
int sin51(int degrees);
// Empties the tables (they fill again on their next use).
void reset_emitter_tables();
