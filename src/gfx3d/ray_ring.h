// The ring of flying rays, the polar step that places one ray, and an offered textured prism.
//
// Both drawers bracket a Direct3D scene of their own instead of joining the frame's shared pass:
// unless the frame is drawn into the system-memory frame (renderOptions RO_FRAME_BUFFER), they
// unlock the back buffer before the scene and lock it into renderTarget again after it.
#pragma once

#include <cstdint>

// The offset of a ray at step t: angle h = g + t e / f degrees (t e without a divisor f of 0, in
// integers) and length l = d + t b / c (t b for c = 0). dx = trunc(l cos h), dy = trunc(l sin h),
// both kept as 16-bit values; angle = h + π in radians. Returns dy.
int16_t polar_offset(int16_t* dx, int16_t* dy, float* angle, int32_t t, int32_t b, int32_t c, int32_t d, int32_t e,
                     int32_t f, int32_t g);

// Ten additive 40 × 40 rays of texture slot 32 flying out from (x, y) at the given step.
void draw_ray_ring(int32_t x, int32_t y, int32_t step);

// A hexagonal column of texture slot 34, turned by c about y and then d about x, at (x, y).
void draw_prism(int32_t x, int32_t y, float c, float d);
