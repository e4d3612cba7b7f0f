// The drawers of the particle arrays of effect slots, one per family of effect kinds. Each takes
// the slot's particles (packed 21-byte records), their count and the scroll position (or offset),
// and draws every live particle as one screen quad by the effect drawing protocol (effect_draw.h),
// leaving the 3D pass open. A null array or a count of 0 draws nothing. Per drawer: live test;
// texture; blend; centre; half size (sx, sy the scroll, ox, oy the offset, jx.. the jitters):
// - particle quads: life > 0; slot 29; additive; (x+jx−sx, y+jy+z+jz−sy−45); size.
// - sparks: life ≠ 0; slot 52; alpha; (x−sx, y−sy); life >> 3 (negative life mirrors the quad).
// - grey: life > 0; slot 29; additive; (x−sx, y+z−sy−45); q+10 with q = −z/14, in grey 57 − q.
// - height-scaled: below; cache graphic 1030; alpha; (x−sx, z−sy−y/2); ((y/3+6)·S) >> 6.
// - animated: life > 0; cache graphic 1030 + life/32; alpha; (x−sx, y−sy−z/2); (T+T·life/96)/260, white.
// - textured: life ≠ 0; slot `variant`; alpha; (x+ox, z+oy−y/2); below.
// The colour is the particle's unless said otherwise. S is the edge of the cache texture bound for
// the particle, T = S × sizeMode.
#pragma once

#include "battle/control/particle_pool.h"

void draw_particle_quads(const Particle* particles, int count, int scrollX, int scrollY);
void draw_spark_particles(const Particle* particles, int count, int scrollX, int scrollY);
void draw_grey_particles(const Particle* particles, int count, int scrollX, int scrollY);
// Live: life > 0, and also life < 0 while skipNegative is 0. Graphic 1030 is bound once before the
// loop; a particle of negative life is drawn with graphic 1188 + life / 2 (its own S), after which
// 1030 is bound again.
void draw_height_scaled_particles(const Particle* particles, int count, int scrollX, int scrollY, int skipNegative);
// Only on the Direct3D path (d3dMode 4); binds every particle's graphic and closes the 3D pass when
// it returns.
void draw_animated_particles(const Particle* particles, int count, int scrollX, int scrollY);
// The offset is added. Half size (60 − size) / 2 + 16 when sizeMode is 0, else size. A slot is
// bound only when `variant` differs from the previous particle's; a variant that names no loaded
// texture slot draws nothing for its particles.
void draw_textured_particles(const Particle* particles, int count, int offsetX, int offsetY);
// Live: life ≠ 0. Model 15 + variant takes the particle's colour and is drawn by draw_model_at at
// (x − sx, y − sy) with depth 2 − z / 20, no rotation, scale 10. A variant whose model lies
// outside the table or is not loaded draws nothing.
void draw_mesh_particles(const Particle* particles, int count, int scrollX, int scrollY);
