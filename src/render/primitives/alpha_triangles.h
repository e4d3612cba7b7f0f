// Triangle fillers on the span primitives: a fog triangle whose map coordinates are interpolated
// over it, and a triangle of blended spans of one level. Both clip to primitiveClipFixed (and never
// write outside the render target) by cutting the triangle at the clip lines.
#pragma once

#include <cstdint>

// A vertex in 22.10 fixed point (pixel x 1024).
struct FixedVertex {
  int32_t x, y;
};
// A vertex's fog map coordinates, in the fog span's 22.10 units.
struct FogMapCoord {
  int32_t u, v;
};

constexpr int kDegenerateTriangle = 2;

// Fills the triangle with fog spans (draw_fog_span with the map set by setup_fog_span).
// 2 when two vertices are equal, else 0.
int fill_triangle_alpha(const FixedVertex vertices[3], const FogMapCoord coords[3]);

// Fills the triangle with the span fill of the level (0..16, clamped), adding the colour scaled to
// (16 - level)/16: pixel = destination x level/16 + colour x (16 - level)/16.
// 2 when two vertices are equal, else 0.
int fill_polygon_alpha(const FixedVertex vertices[3], uint16_t colour, int level);
