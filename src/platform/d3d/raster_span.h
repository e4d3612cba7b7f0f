// The span shaders of the rasteriser (internal): runs of pixels along rows with linear
// interpolants. The render state is decoded once (make_span_setup) into the constants every span
// needs, and a shader is chosen once by target format, blend and filter (select_span); a triangle
// then only sets its colour and hands all its rows to one call, so that the shader sets up its
// constants once a triangle instead of once a row.
#pragma once

#include <cstdint>

#include "platform/d3d/raster_types.h"

namespace plat::d3d {

struct Run {
  int64_t u = 0, v = 0, du = 0, dv = 0;  // texel units, 16.16
  int32_t c[4] = {}, dc[4] = {};         // a, r, g, b as 0..255, 16.16
  int64_t z = 0, dz = 0;                 // 0..65535, 16.16
};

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
  // Set per triangle: one colour (ARGB) for all pixels, or the run's colour interpolants.
  bool constColour = true;
  uint32_t colour = 0xFFFFFFFF;
};

// The constants of a render state; the colour stays white until the triangle sets it.
SpanSetup make_span_setup(const RasterState& s);

// count pixels from dst (z: the depth row at the same place, or null). room: how many pixels right
// of the span lie inside the clip; a vector shader may load them and store them back unchanged, so
// that a short span still moves whole vectors. The run is left stepped past the span's end.
struct Span {
  uint16_t* dst = nullptr;
  uint16_t* z = nullptr;
  int32_t count = 0, room = 0;
  Run run;
};

// Draws n spans in order. All of them either have a depth row or none has.
using SpanFn = void (*)(const SpanSetup&, Span* spans, int n);
// The fastest shader this CPU runs.
SpanFn select_span(const RasterState& s, bool rgb565);

// Scalar: the reference loop. Vector: SSE2 (generic vectors off x86-64). Avx2: only where the CPU
// has it. Every set gives the same pixels and z values for every kind of span.
enum class SpanIsa : uint8_t { Scalar, Vector, Avx2 };
bool span_isa_available(SpanIsa isa);
// The shader of one set; null when the CPU lacks it.
SpanFn select_span(const RasterState& s, bool rgb565, SpanIsa isa);

}  // namespace plat::d3d
