// The missile volley (kind 51): n missiles climb a narrowing spiral round the caster, each at its
// own rate (3..7), and set off one by one for the target point, where each strikes the figures of
// the target cell for 10 and plays a small blast.
//
// Slot (EffectSlot names): `distX`, `distY` the target point T (raised frame, cell centre);
// `arcB` the missiles still to strike; `launchHeight` the missiles; `step` 1. Missiles: `state`
// -1 circling, 0 or more flying (passes left), -2 spent; `age` ticks since the start; `rate` the
// climb and spin rate; `vx` the base angle (256 a turn) while circling, then the flight velocities
// `vx`, `vy`, `vz`; `x`, `y`, `z` the point and height. A missile leaves the spiral above height 80
// and flies L / 40 passes, one step a pass whatever the ticks; the slot ends on the pass after the
// last strike.
#pragma once

// The slot made, or -1.
int launch_missile_volley(int caster, int col, int row, int n);
// A volley of 500 at the game mouse; nothing calls it. For a troop outside 0..799 none is made
// while an unowned volley lives. Its `arcB` holds the high half of the game seconds, so the step
// ends it on its first pass.
int start_volley_at_mouse(int troop);
void tick_missile_volley(int ticks, int passCount, int slot);
