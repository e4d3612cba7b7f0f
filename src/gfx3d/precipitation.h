// Rain and snow: the world clock's precipitation particles (gfx3d_inputs.h), drawn and advanced
// once per frame inside the open 3D pass, so they fall only while they are drawn. Both draw the
// first n particles, n being the weather intensity limited to the arrays' 1500, each as one
// alpha-blended triangle, and advance them by the fall step of the pass's ticks t (passTicks).
// Positions are kept within one screen W × H of the scroll position taken mod W and mod H, so
// scrolling by a whole screen leaves every particle at its screen place. Intensity 0 draws and
// moves nothing.
//
// Rain: a drop (state 0 over land, 10 over water) is a streak of texture slot 36 that falls by
// t·n/500 + t; when its height is used up it lands on the map cell under the middle of its streak
// (clamped to the map) and turns into a water splash (11) on terrain 9..13, else a ground splash
// (1). Splash states show slots 37..39 and 47..49 in the next three frames; then the drop
// respawns at a random screen place and height H/2..H with the terrain class there as its state
// (255: no rain falls there), drawing nothing that frame. Slots are bound only on change.
//
// Snow: a flake sways around its place by a 100-step circle of radius 10 (its kind is the phase),
// falls by (t·n/500 + t) / 2, at least 2 when that is below 1, shows a random one of slots 41..44
// and on reaching the ground respawns like a drop, with phase 0. A phase outside 0..99 (a rain
// state left by a weather change) counts as 0.
#pragma once

// The mode word is not read (the battle view passes 0); the scroll position is in map pixels.
void draw_rain(int mode, int scrollX, int scrollY);
void draw_snow(int mode, int scrollX, int scrollY);

// Forgets the drawers' static vertices and tables (tests).
void reset_precipitation();
