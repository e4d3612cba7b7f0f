// The casting animations of a spell. `use_ability`'s first call marks the caster (the casting bit of
// its first figure) and starts one of these; when the animation reaches its moment it hands the
// casting back (`handBackAbility`: `use_ability` again with the ability the troop is casting), and
// that call carries the spell out. A creator that cannot start its animation for want of a slot
// hands the casting back at once, so no spell is lost. Slot field names are EffectSlot's
// (effect_geometry.h maps them to the effects' own names); particle arrays come from the pool.
//
// 20 cloud: `x`, `y` the centre, renewed each pass from the caster; `launchHeight` the particles
//    left (750 from use_ability). Waiting particles start 4 per tick; each that has lived is
//    removed. When the count falls to 200 and the caster is still casting, the spell happens; the
//    cloud ends at 1 particle. No particle memory: no cloud and no spell.
// 23 aura: at the caster's cell with an "Effekt" object; `arcA` the picture set (50, 51, 54) and
//    `arcB` its frames (8, 8, 6); `length` a frame counter 0..11. When at most one particle is live
//    the spell happens and the aura ends (70 to 120 ticks of particle life).
// 24 star: seven strands (two arcs of radius 200 from 90 and 270 degrees over 180 degrees each, and
//    the five lines of the inscribed pentagram), one slot each; `arcB` -1 for a line (line-walk
//    fields relative to the caster) or 200 for an arc (`step` the angle, `length` the end angle).
//    Each strand asks for the spell when its drawing passes `length` / 2; only the last strand's
//    failure to start hands the casting back at once.
// 27 wisps (nothing creates them): groups of five particles circling in to the caster; the spell
//    happens when the last one dies while both casting bits are set.
// 32 sigil: at a cell with an "Effekt" object; `arcB` the opacity rising by 16 every 5 ticks to
//    255 (80 ticks), then `startHeight` counts down from 800 by 4 a tick and the spell happens at
//    100 (175 ticks). `step` the frame 0..11 once opaque; `picture` 55 the picture set.
#pragma once

// Each returns the slot it made (the star: the last strand's), or -1.
int create_cast_cloud(int troop, int col, int row, int n);
int create_cast_aura(int troop, int col, int row, int n);
int create_cast_star(int troop, int unused1, int unused2, int n);
int create_cast_sigil(int troop, int col, int row, int value);
int create_wisps(int troop, int value, int unused, int n);

void tick_cast_cloud(int ticks, int passCount, int slot);
void tick_cast_aura(int ticks, int passCount, int slot);
void tick_cast_star(int ticks, int passCount, int slot);
void tick_cast_sigil(int ticks, int passCount, int slot);
void tick_wisps(int ticks, int passCount, int slot);
