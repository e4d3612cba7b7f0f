// Meshes of the model table drawn at screen positions, and the model drawers of five effect kinds.
//
// draw_model_at maps the screen pixel (x, y) to the world point ((W/2 − x) / 51.2, (y − H/2) / 54.86,
// 0) of the display mode W × H, adds the offset, and draws the model through a fixed camera: eye
// (0, 0, −12), or (0, 2, −12) with the orthographic box x −10..10, y −7..7, z 2..16 for meshes
// with F_Orto, looking at the origin with up (0, −1, 0); else the shared perspective projection.
// The vertex order is scale, matrix, translation. Models drawn in the same frame run their
// animations staggered by half a keyframe each; the first of a frame starts at offset 0.
// An index outside 0..499 or an empty entry draws nothing.
#pragma once

#include <cstdint>

#include "platform/d3d/d3d_types.h"

void draw_model_at(int x, int y, float offsetX, float offsetY, float offsetZ, const plat::d3d::D3DMATRIX* world,
                   float scale, int model, int variant);

// The world point of a screen pixel (z 0).
plat::d3d::D3DVECTOR screen_to_world(int x, int y);

// The model of one effect slot at the screen position of its effect (see gfx3dHooks).
void draw_birds(int x, int y, int slot);
void draw_vultures(int x, int y, int slot);
void draw_bats(int x, int y, int slot);
// First the 25 glow quads of the slot's data block, then model 13.
void draw_effect_58(int x, int y, int slot);
// The slot's own model (p11), bobbing in depth with p2.
void draw_effect_59(int x, int y, int slot);

// The frame count and time offset between calls back to their start.
void reset_model_draw();
