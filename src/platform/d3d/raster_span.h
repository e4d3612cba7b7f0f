// The span shaders of the rasteriser (internal). The render state is decoded once
// (make_span_setup) into the constants every row needs, and a shader is chosen once by target
// format, blend and filter (select_span). A triangle then hands the shader, in one call, its
// interpolants as planes (values at an anchor pixel and their steps one pixel right and one row
// down) and its rows as column ranges only: the shader finds each row's starting values itself, so
// no record a row is built between the edge walk and the pixels.
#pragma once

#include <cstdint>

#include "platform/d3d/raster_types.h"

namespace plat::d3d {

// Texel addressing along one axis of the state's texture.
struct TexAxis {
  int32_t size = 1;
  int32_t mask = 0;   // size − 1: the last texel, or the wrap mask of a power of two
  int32_t shift = 0;  // the smallest s with 2^s ≥ size
  bool wrap = true;
  bool pow2Wrap = false;
  float inv = 1.0f;  // 1 / size
  int32_t bias = 0;  // a multiple of size that makes every 16-bit index positive
};

struct SpanSetup {
  RasterState state;
  TexAxis u, v;
  // Which depth orders of (new, stored) pass the state's z function.
  bool zLess = true, zEqual = true, zGreater = true;
};

// The constants of a render state.
SpanSetup make_span_setup(const RasterState& s);

// The interpolants of one primitive in 16.16 fixed point: texture co-ordinates in texels, depth
// as 0..65535, colours (a, r, g, b) as 0..255. Each holds its value at the anchor (column x0 of
// row y0), its step one pixel right (d…) and one row down (…Down). Without Gouraud colours every
// pixel takes `colour` (ARGB) and the colour fields are not read; depth is read only under the
// depth test, u and v only with a texture.
struct SpanPlanes {
  int64_t x0 = 0, y0 = 0;
  bool gouraud = false;
  uint32_t colour = 0xFFFFFFFF;
  int64_t u = 0, v = 0, z = 0, c[4] = {};
  int64_t du = 0, dv = 0, dz = 0;
  int32_t dc[4] = {};
  int64_t uDown = 0, vDown = 0, zDown = 0, cDown[4] = {};
};

// The value of a plane at the start of a row: depth clamped to 0..65535, colours to ±512 and
// texture co-ordinates to ±kTexLimit, as the plane's own values would be.
constexpr double kTexLimit = 1e9;  // texels; far beyond any sane co-ordinate
struct RowStart {
  int64_t u = 0, v = 0, z = 0;
  int32_t c[4] = {};
};
// Only the fields asked for; the others stay zero.
template <bool kTexture = true, bool kDepth = true, bool kGouraud = true>
inline RowStart row_start(const SpanPlanes& p, int64_t y, int64_t x) {
  constexpr int64_t kZMax = int64_t{65535} << 16, kCMax = int64_t{512} << 16;
  constexpr auto kTMax = static_cast<int64_t>(kTexLimit * 65536.0);
  const int64_t j = y - p.y0, k = x - p.x0;
  auto clamp = [](int64_t a, int64_t lo, int64_t hi) { return a < lo ? lo : a > hi ? hi : a; };
  RowStart s;
  if constexpr (kTexture) {
    s.u = clamp(p.u + j * p.uDown + k * p.du, -kTMax, kTMax);
    s.v = clamp(p.v + j * p.vDown + k * p.dv, -kTMax, kTMax);
  }
  if constexpr (kDepth) s.z = clamp(p.z + j * p.zDown + k * p.dz, 0, kZMax);
  if constexpr (kGouraud)
    for (int i = 0; i < 4; ++i)
      s.c[i] = static_cast<int32_t>(clamp(p.c[i] + j * p.cDown[i] + k * p.dc[i], -kCMax, kCMax));
  return s;
}

// Rows y, y + 1, … y + n − 1; row i covers columns xl[i]..xr[i] (none where xl[i] > xr[i]), which
// lie inside the target's clip. A vector shader may load the pixels right of a row up to the
// clip's right edge and store them back unchanged, so that a short row still moves whole vectors.
struct SpanRows {
  int64_t y = 0;
  int n = 0;
  const int32_t* xl = nullptr;
  const int32_t* xr = nullptr;
};

// Draws the rows with the planes' interpolants into the target (and its depth rows under the
// depth test). Nothing else is changed.
using SpanFn = void (*)(const SpanSetup&, const RasterTarget&, const SpanPlanes&, const SpanRows&);
// The fastest shader this CPU runs.
SpanFn select_span(const RasterState& s, bool rgb565);

// The reference shader for one row whose interpolants take the values `at` at its first column x
// instead of the planes' values there, and step along it as the planes do: what a row of a
// primitive gives right of a tile's left edge when the row starts left of it and clamped a value
// at its own start (row_start) that the tile's column would not clamp.
using SpanRunFn = void (*)(const SpanSetup&, const RasterTarget&, const SpanPlanes&, const RowStart& at, int64_t y,
                           int32_t x, int count);
SpanRunFn select_span_run(const RasterState& s, bool rgb565);

// A render state made ready for one target: the state decoded and its span shader chosen. The
// device prepares one when its state changes and draws every primitive after that with it.
struct RasterPass {
  RasterTarget target;
  SpanSetup span;
  SpanFn shader = nullptr;
};

// Scalar: the reference loop. Vector: SSE2 (generic vectors off x86-64). Avx2: only where the CPU
// has it. Every set gives the same pixels and z values for every kind of span.
enum class SpanIsa : uint8_t { Scalar, Vector, Avx2 };
bool span_isa_available(SpanIsa isa);
// The shader of one set; null when the CPU lacks it.
SpanFn select_span(const RasterState& s, bool rgb565, SpanIsa isa);

}  // namespace plat::d3d
