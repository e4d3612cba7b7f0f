// The effect kinds that the dispatcher steps itself, all tied to a cell of the map. Each takes the
// pass's ticks and its slot; field names are those of EffectSlot.
//
// 9   timed map object: `step` gathers ticks; at `length` the "Explosion" object (`accumulator`,
//     on cell `distX`, `distY`) is removed and the slot freed. Lasts `length` ticks at any pass size.
// 11  delayed ability: `length` is a frame 0..11 (one per pass, ticks / 3 from 4 ticks on);
//     `distX` counts down by ticks / 2 (at least 1). Crossing from above 50 to 50 or less, the
//     `owner` troop carries out its ability and the slot is freed.
// 12  shock wave on cell `distX`, `distY`: `signY` gathers ticks; each `signX` of them is one
//     frame (`step` + 1, `length` - 1) down to `length` 1; at 10 x `signX` the wave strikes once,
//     killing the figures of the hexagon of radius 6 (falling toward the centre beyond two
//     cells); the pass after, its "Effekt" object goes and the slot is freed.
// 251 animated map object (`arcB` its index): every 8 ticks (from 9 gathered in `step`) its
//     phase byte runs down (`launchHeight` 4, `picture` not 3: until `picture` - 4 >= phase), or
//     up to `picture` and back down to 0 (`arcA` 0 rising, 1 falling); then the slot is freed.
// 252 animated cell graphic (cell `x`, `y`): `picture` runs up to `launchHeight` and back; at the
//     bottom, or at once when falling for a graphic of more than 6 frames or with equal first and
//     last frames, the marks of the cell's and its neighbours' graphics are cleared and the slot
//     is freed.
#pragma once

void tick_timed_object(int ticks, int slot);
void tick_delayed_ability(int ticks, int slot);
void tick_shock_wave(int ticks, int slot);
void tick_animated_object(int ticks, int slot);
void tick_animated_cell(int ticks, int slot);
