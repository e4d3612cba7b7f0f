// Four effect drawers that the battle view does not call yet: a homing trail, a forked lightning
// bolt, a colour cycle between two textures and a swirl of dark glows. They read effect slots from
// effectSlots and follow the effect drawing protocol (effect_draw.h), except where noted.
#pragma once

#include <cstdint>

// A white trail (0xFFFF) drawn with draw_line16 into the current 2D target, the locked back buffer;
// an open 3D pass is closed first. It starts at (x, y) with the vector (floats 3 and 4 of the
// slot's data block) and then steers toward the slot's target (p6, p7) taken relative to the slot's
// own position: each step adds to the vector the direction to the target times 10i + 1 (i the step
// number) and a random jitter of -20..20 per component, and rescales it to 10 pixels. It ends when
// the trail is within 5 pixels of the target on either axis, or after 100 steps. The slot is not
// changed; a slot without data draws nothing.
void draw_homing_line(int x, int y, int slot);

// A random forked bolt from the slot's position to its target (p6, p7), both in map pixels, drawn
// at the screen position less (scrollX, scrollY). The main path advances 30..130 pixels a point and
// strays sideways in steps of up to D/20, pulled back past D/10 and never beyond D/5 (D the
// length); one to three forks leave it at half and two thirds of D toward points near the target;
// up to 50 side branches, finer (steps of D/40 forward, D/80 sideways), leave main path points
// (1 in 11) and branch points (1 in 31). Every segment is an additive quad of texture slot 45 in
// `colour`, or, for colour 0, a random colour: channels 31..127 on the main path and the forks,
// 15..31 on the branches. A bolt of no length draws nothing.
void draw_forked_bolt(int slot, int scrollX, int scrollY, uint32_t colour);

// Writes the texture of slot `target` from the texture of slot `source`, cycled by a phase that
// advances one step (of 512) for every 15 game-clock ticks since the last call. 8-bit textures:
// target = a sine ramp (0..255) at phase + source. 16-bit textures (5-6-5, 5-5-5, 1-5-5-5 keeping
// the target's alpha bit): target = a grey sine ramp at phase + the source's low 5 bits. Textures
// of different depth or of 4-4-4-4 texels are left alone; sizes may differ (the common part).
void cycle_texture_colours(int sourceSlot, int targetSlot);

// 25 dark glows (64 pixels, additive, texture slots 29..31) circling (x, y) at radius 100 on an
// ellipse of half height that turns one degree every 5 counts; glow k stands at its random start
// angle + (counter mod 360) x its random speed of 1 to 2 degrees a count, either way round. The
// start angles, speeds and colours (channels 15..20) are drawn once, on the first call.
void draw_ray_swirl(int x, int y, int counter);

// Forgets the swirl's glows and the colour cycle's phase (tests).
void reset_extra_drawers();
