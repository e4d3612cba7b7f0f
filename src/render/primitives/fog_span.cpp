/*
 * Shades runs of 16-bit pixels, blending each with a precomputed fog colour picked through a byte
 * map. select_fog_format chooses the blend routines, setup_fog_span stores the map and builds
 * fogColours, and draw_fog_span walks the map from the coordinates in fogSpan. A format change
 * replaces only the handlers, so the colours have to be built again after it.
 */
#include "render/primitives/fog_span.h"

#include <utility>

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/blend_levels.h"

namespace {

template <int K, bool Is565>
void fog_handler(uint16_t* pixel, uint16_t colour) {
  if constexpr (K == 0) {
    *pixel = colour;
  } else if constexpr (K != 16) {
    *pixel = static_cast<uint16_t>(blend_part<K, Is565>(*pixel) + colour);
  } else {
    (void)pixel;
    (void)colour;
  }
}

template <bool Is565, int... K>
constexpr std::array<FogHandler, kFogLevels> fog_handler_table(std::integer_sequence<int, K...>) {
  return {&fog_handler<K, Is565>...};
}

template <bool Is565>
constexpr std::array<FogHandler, kFogLevels> kFogHandlerTable =
    fog_handler_table<Is565>(std::make_integer_sequence<int, kFogLevels>{});

}  // namespace

std::array<FogHandler, kFogLevels> fogHandlers = kFogHandlerTable<false>;
uint16_t fogColours[kFogLevels];
FogSpanState fogSpan{};

FogHandler get_fog_handler(int level, int format) {
  const int k = level < 0 ? 0 : (level > 16 ? 16 : level);
  return format == 565 ? kFogHandlerTable<true>[k] : kFogHandlerTable<false>[k];
}

void select_fog_format(int format) { fogHandlers = format == 565 ? kFogHandlerTable<true> : kFogHandlerTable<false>; }

// The map stride, base and handler table are plain loop invariants of draw_fog_span, so preparing
// the shader needs nothing beyond choosing the format's handlers.
void enable_code_patching(int format) { select_fog_format(format); }

void patch_fog_span(uint16_t colour) {
  // Filling one pixel with colour 0 at level 16 - k leaves (16 - k)/16 of the fog colour: k = 4
  // uses spanFills[12] and keeps 12/16.
  for (int k = 16; k >= 0; --k) {
    uint16_t c = colour;
    spanFills[16 - k](&c, 1, 0);
    fogColours[k] = c;
  }
}

void setup_fog_span(int32_t mapStride, const uint8_t* mapBase, uint16_t colour) {
  fogSpan.mapStride = mapStride;
  fogSpan.mapBase = mapBase;
  patch_fog_span(colour);
}

void draw_fog_span(uint16_t* start, uint16_t* end) {
  fogSpan.end = end;
  const uint8_t* const base = fogSpan.mapBase;
  if (base == nullptr || start == nullptr || end <= start) return;
  const intptr_t stride = fogSpan.mapStride;
  const std::array<FogHandler, kFogLevels> handlers = fogHandlers;
  int32_t u = fogSpan.u;
  int32_t v = fogSpan.v;
  const int32_t du = fogSpan.du;
  const int32_t dv = fogSpan.dv;
  for (uint16_t* p = start; p < end; ++p) {
    // u = 2560 is 2.5, so column 2; a map byte of 0x4F gives level 4. A byte reaches 15 at most,
    // so handler 16 is not used here.
    const int k = base[(v >> 10) * stride + (u >> 10)] >> 4;
    // Unsigned sums wrap where signed ones would be undefined. The advanced u and v stay local, so
    // fogSpan keeps the old start.
    u = static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(du));
    v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(dv));
    handlers[k](p, fogColours[k]);
  }
}

void reset_fog_span() {
  fogHandlers = kFogHandlerTable<false>;
  for (uint16_t& c : fogColours) c = 0;
  fogSpan = FogSpanState{};
}
