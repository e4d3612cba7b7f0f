// The span shaders of the rasteriser (internal): one run of pixels along a row with linear
// interpolants, chosen once per primitive by target format, blend and filter.
#pragma once

#include <cstdint>

#include "platform/d3d/raster_types.h"

namespace plat::d3d {

struct Run {
  int64_t u = 0, v = 0, du = 0, dv = 0;  // texel units, 16.16
  int32_t c[4] = {}, dc[4] = {};         // a, r, g, b as 0..255, 16.16
  int64_t z = 0, dz = 0;                 // 0..65535, 16.16
};

struct SpanSetup {
  const RasterState* state = nullptr;
  const RasterTarget* target = nullptr;
  bool constColour = true;
  uint32_t colour = 0xFFFFFFFF;  // ARGB when constColour
};

using SpanFn = void (*)(const SpanSetup&, Run&, uint16_t* dst, uint16_t* z, int count);
// The fastest shader this CPU runs.
SpanFn select_span(const RasterState& s, bool rgb565);

// Scalar: the reference loop. Vector: SSE2 (generic vectors off x86-64). Avx2: only where the CPU
// has it. Every set gives the same pixels; textured spans use the vector shaders.
enum class SpanIsa : uint8_t { Scalar, Vector, Avx2 };
bool span_isa_available(SpanIsa isa);
// The shader of one set; null when the CPU lacks it.
SpanFn select_span(const RasterState& s, bool rgb565, SpanIsa isa);

}  // namespace plat::d3d
