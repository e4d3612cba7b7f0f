// The drawing calls of the late passes, the debug labels and the debug overlay that the main
// pass's calls (main_pass_calls.h) do not cover, gathered in one file so that the view's tests can
// put recorders in their place: the 3D pass brackets, text on the first texture font, a model
// without a rotation, the particles of an effect slot, the sparks, and the removal of a map
// object. Each forwards to its library unchanged.
#pragma once

#include <cstdint>

#include "battle/control/particle_pool.h"
#include "platform/d3d/d3d_types.h"

// begin_3d_pass when no pass is open; end_3d_pass when one is.
void call_open_3d_pass();
void call_close_3d_pass();

// CTextureFont::DrawText of textFonts[0] at (x, y), in the font's current state.
void call_draw_text(int32_t x, int32_t y, const char* text);

// draw_model_at with offsets (0, 0, z) and no world matrix.
void call_model_unrotated(int x, int y, float z, float scale, int model, int variant);

// draw_animated_particles.
void call_animated_particles(const Particle* particles, int count, int scrollX, int scrollY);

// The sparks' shared set-up: the 3D pass opened, the effect drawing states with alpha blending,
// texture slot 52 on stage 0. False when there is no device to draw on.
bool call_begin_sparks();
// One spark: the four corners as a triangle strip of pre-transformed vertices.
void call_draw_spark(const plat::d3d::D3DTLVERTEX (&corners)[4]);

// remove_map_object (col, row, index, 0).
void call_remove_map_object(int col, int row, int index);
