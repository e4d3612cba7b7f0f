// The span shaders of the rasteriser (internal): one run of pixels along a row with linear
// interpolants, chosen once per primitive by target format, blend and filter.
#pragma once

#include <cstdint>

#include "platform/d3d/raster.h"

namespace plat::d3d {

struct Run {
  int64_t u = 0, v = 0, du = 0, dv = 0;   // texel units, 16.16
  int32_t c[4] = {}, dc[4] = {};          // a, r, g, b as 0..255, 16.16
  int64_t z = 0, dz = 0;                  // 0..65535, 16.16
};

struct SpanSetup {
  const RasterState* state = nullptr;
  const RasterTarget* target = nullptr;
  bool constColour = true;
  uint32_t colour = 0xFFFFFFFF;   // ARGB when constColour
};

using SpanFn = void (*)(const SpanSetup&, Run&, uint16_t* dst, uint16_t* z, int count);
SpanFn select_span(const RasterState& s, bool rgb565);

}  // namespace plat::d3d
