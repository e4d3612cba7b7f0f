#pragma once
// Screen positions snapped to 1/16 pixel, as the rasteriser takes them, and the winding test on
// the snapped corners. The device culls with these too, before it hands triangles over, so both
// must drop exactly the same ones.

#include <cmath>
#include <cstdint>

namespace plat::d3d {

// std::llround for finite values below 2^62 without the library call or a branch on the fraction:
// the largest double below one half, added with v's sign, carries v past the next integer exactly
// when its fraction is at least one half (a fraction of exactly one half rounds the sum up, to
// even; anything below stays at least one place below the next integer; at 2^52 and above the sum
// rounds back to v), and truncation does the rest.
inline int64_t round_half_away(double v) {
  if (!(std::fabs(v) < 0x1p62)) return std::llround(v);
  return static_cast<int64_t>(v + std::copysign(0.49999999999999994, v));
}

inline int64_t snap16(float c) { return round_half_away(static_cast<double>(c) * 16.0); }

// Twice the signed area of three snapped corners; positive is clockwise on the screen, where y
// grows downwards.
inline int64_t snapped_area(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
}

// Whether a triangle of that area is dropped: it has none, or its winding is culled (cull +1
// clockwise, −1 counter-clockwise, 0 none).
inline bool area_culled(int64_t area, int cull) {
  return area == 0 || (cull > 0 && area > 0) || (cull < 0 && area < 0);
}

}  // namespace plat::d3d
