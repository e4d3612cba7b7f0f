// Spells that act where they fall, after a delay or over a time: the fire wall (kind 22), the fire
// bomb (26), the drain (28), the healing light (30), the eruption (31) and the slowing zone (33).
// Made by the second phase of `use_ability`, stepped by the dispatcher. Slot field names are
// EffectSlot's (effect_geometry.h maps them to the effects' own names).
//
// 22 fire wall: `x`, `y` the pixel of the target cell; `step` rising from -120 (faster the farther
//    from 0); `distX`, `distY` the flame's width and height for the view; `accumulator` a random
//    angle that picks the wall's hex direction (`signX`, -1 until chosen). At -20 it burns once
//    (`signY` the done flag): 7, 5 or 3 cells in a line for an owner of magic 3, 2, 1 or less;
//    it ends past 119.
// 26 fire bomb: falls from `startHeight` 800 by 4 a tick with an "Effekt" object, then blasts at
//    its cell with strength 30 x the owner's magic + 5.
// 28 drain: `x`, `y` the caster's point and `distX`, `distY` the target's (raised frame); `arcB`
//    the target troop (-1 none); `length` the time left (value x 75 ticks). Once a pass a figure of
//    the target may lose 1 hit point, with a chance near 1 in 4.
// 30 healing light: falls on a cell of the target troop `arcB` from 800 to 170 (158 ticks) with an
//    "Effekt" object; 100 ticks after landing every figure of the target gains v / 2 .. v hit
//    points (v = `arcA`), never above its troop's hit points per figure; ends at 250.
// 31 eruption: `step` rises by 4 a tick to 800 (200 ticks), then strikes the centre and every
//    walk of the hexagon of radius `length` (3); `launchHeight` particles thrown sideways from the
//    throw axis move from 700 on; the slot ends once struck and every particle has died.
// 33 slowing zone: `distX`, `distY` the centre, `launchHeight` the radius, `length` the duration
//    (45, 66 or 99 s by the caster's magic level), `step` the time passed; an "Effekt" object at
//    each corner of the zone (first parameter the corner's direction). The cells of the disc carry
//    the slowing bit while any zone covers them.
#pragma once

int create_fire_wall(int troop, int col, int row, int value);
int create_fire_bomb(int troop, int col, int row, int value);
int create_drain(int caster, int target, int mode, int value);
int create_troop_heal(int caster, int target, int unused, int value);
// (vx, vy, vz) the throw vector.
int create_eruption(int troop, int col, int row, int throwHeight, int n, int vx, int vy, int vz);
int create_slow_zone(int troop, int col, int row, int radius);

void tick_fire_wall(int ticks, int passCount, int slot);
void tick_fire_bomb(int ticks, int passCount, int slot);
void tick_drain(int ticks, int passCount, int slot);
void tick_troop_heal(int ticks, int passCount, int slot);
void tick_eruption(int ticks, int passCount, int slot);
void tick_slow_zone(int ticks, int passCount, int slot);

// The slowing bit of a cell's structure word.
constexpr int kSlowingBit = 0x8000;
