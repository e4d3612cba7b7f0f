// The triangle and line rasteriser of the software device. It draws screen-space vertices into a
// 16-bit target (5-6-5 or 5-5-5) with an optional 16-bit z-buffer.
//
// Coverage: pixel centres lie on integer coordinates; positions are snapped to 1/16 pixel and a
// pixel is drawn when its centre lies inside the triangle, or on a top or left edge (top-left
// rule), so triangles that share an edge draw each pixel of it exactly once.
//
// Colour arithmetic (channels at the target's precision, alpha a of 0..255, a' = a + (a >> 7)):
//   modulate:  t × d' >> 8 per 8-bit channel, d' = d + (d >> 7) (white leaves t unchanged)
//   opaque:    the source channel, truncated to the target's bits
//   additive:  min(source + destination, channel maximum)
//   alpha:     (source × a' + destination × (256 − a')) >> 8
#pragma once

#include <cstdint>

#include "platform/d3d/raster_span.h"
#include "platform/d3d/raster_types.h"

namespace plat::d3d {

RasterPass prepare_raster(const RasterTarget& t, const RasterState& s);

// Cull: 0 none, +1 drops clockwise (on screen) triangles, −1 drops counter-clockwise ones.
void draw_triangle(const RasterPass& p, const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull);
// Two triangles of a strip: (v0, v1, v2), then (v2, v1, v3), the same pixels as two draw_triangle
// calls; a quad that is a rectangle on the screen with one plane is drawn as whole rows.
void draw_quad(const RasterPass& p, const RVertex& v0, const RVertex& v1, const RVertex& v2, const RVertex& v3,
               int cull);
// A line from v0 to v1 without its last pixel. Where every pixel takes the same values (equal ends
// of each interpolant the shader reads), runs of pixels on a row or down a column go to the shader
// at once; otherwise each pixel is drawn alone, as draw_line_pixels does.
void draw_line(const RasterPass& p, const RVertex& v0, const RVertex& v1);
// The same line one pixel at a time, each with the values interpolated at it.
void draw_line_pixels(const RasterPass& p, const RVertex& v0, const RVertex& v1);

// Helpers shared with clears and tests.
uint16_t pack_colour(D3DCOLOR argb, bool rgb565);

}  // namespace plat::d3d
