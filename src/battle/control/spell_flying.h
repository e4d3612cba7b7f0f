// Spells that travel before they act: meteors (kind 14), seekers (15), the healing bolt (25) and
// the beam (29). Made by the second phase of `use_ability`, stepped by the dispatcher. Slot field
// names are EffectSlot's (effect_geometry.h maps them to the effects' own names).
//
// 14 meteor, one slot per meteor: `distX`, `distY` the target cell; `step` 1 falling, 0 landed;
//    `signY` the distance left (1200..1500), `signX` the speed (120..150), falling `signX` / 15 per
//    round and a / 2 + 1 rounds a pass; `arcA`, `arcB` sine and cosine of the approach angle x 1024;
//    `x`, `y` the head's offset from the target; `length` the time since landing; an "Effekt"
//    object at the target in `accumulator`; 50 particles (x world x, y screen y, z height, life an
//    age 0..254 with 0 unused, state its ageing rate). On landing: a crater, a blast of strength 10
//    and 8..12 debris pieces; the slot ends when every particle has aged out.
// 15 seeker: `distX`, `distY` its point in map pixels; `x`, `y` the aim point (up to two cells
//    from the target cell); `direction` its heading in degrees, turning toward the aim point every
//    8 ticks (harder when close); `signY` the speed (2, then 3); `signX` 1 once it has passed within
//    30 pixels of the aim point, which fires its animation once; `accumulator` a tick store;
//    `step` the trail points in use; `launchHeight` 16 trail points of 12 bytes (x, y, age int16)
//    from the level heap. It ends when the trail has faded after the hit.
// 25 healing bolt: line-walk fields from the caster to the target cell; `arcB` -1 flying, 1 after
//    the burst; n particles. At the end of the walk every particle bursts out and heals a figure
//    of the cell it points at by 1 hit point one time in two, never above the troop's hit points
//    per figure. Ends when the particles have settled.
// 29 beam: `x`, `y` the source (three cells beside the caster, the side turning by 2, 5 and 3
//    sextants on successive beams); `distX`, `distY` the end point, following the target troop
//    `arcB`; `arcA` the beam's angle; `length` the time left (third value x 20 = 1200 ticks);
//    `step` the strike timer: every 150 ticks a random figure of the target takes 80. The beam
//    ends when its time is out or the target has no figures left. `launchHeight` particles along
//    the beam, 10 per 40 pixels; a beam whose ends meet has none and still strikes.
#pragma once

// Each returns the number of meteors or seekers asked for (0 for a caster without figures).
int create_meteors(int troop, int n, int unused, int col, int row, int spread);
int create_seekers(int troop, int col, int row, int n);
// Each returns the slot it made, or -1.
int create_heal_burst(int troop, int col, int row, int n);
int create_beam(int caster, int target, int duration, int unused);

void tick_meteor(int ticks, int passCount, int slot);
void tick_seeker(int ticks, int passCount, int slot);
void tick_heal_burst(int ticks, int passCount, int slot);
void tick_beam(int ticks, int passCount, int slot);

// The side of the next beam back to the first.
void reset_beam_rotation();
