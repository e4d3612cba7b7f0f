#include "render/blit/raster_quarter_blend_drawer.h"

#include "render/blit/quarter_blend.h"
#include "render/blit/raster_runs.h"

namespace {

// The sprite slice of the sprite being drawn, taken once per sprite of a chain.
const uint8_t* sliceColours = nullptr;

// Run handlers of the raster half for encoding type 2, for walk_sprite: blend codes 0 to 2 draw
// the run's colour on the raster (on its complement in the clipped-row path), code 3 solid. The
// pixels are the same in both formats.
struct RasterQuarterBlendRuns {
  static constexpr bool kBlockRuns = false;

  static void prepare() { sliceColours = qblend::sprite_slice_colours(); }

  template <RunPath P>
  static int32_t first_dot(const uint8_t* dst) {
    return raster::first_dot(dst, spriteWalk.targetY, P == RunPath::clipped);
  }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    const uint32_t c = palette_colour(sliceColours, colourByte);
    if (qblend::blend_code(selector) == qblend::kOpaque) {
      raster::solid_fill(dst, n, c);
    } else {
      raster::dotted_fill(dst, n, c, first_dot<P>(dst));
    }
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (qblend::blend_code(selector) == qblend::kOpaque) {
      raster::solid_literal(dst, n, pixels, sliceColours);
    } else {
      raster::dotted_literal(dst, n, pixels, sliceColours, first_dot<P>(dst));
    }
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};

}  // namespace

void draw_raster_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<RasterQuarterBlendRuns>(x, y, sprite, param);
}

void draw_raster_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<RasterQuarterBlendRuns>(x, y, sprite, param);
}
