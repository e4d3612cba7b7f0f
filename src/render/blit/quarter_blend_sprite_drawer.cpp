#include "render/blit/quarter_blend_sprite_drawer.h"

#include "render/blit/quarter_blend.h"

namespace {

// The sprite slice of the sprite being drawn, taken once per sprite of a chain.
const uint8_t* sliceColours = nullptr;

// Run handlers of row A for encoding type 2, for walk_sprite. Both paths draw alike: every run's
// visible pixels by its blend code.
template <bool Is565>
struct QuarterBlendRuns {
  static constexpr bool kBlockRuns = false;

  static void prepare() { sliceColours = qblend::sprite_slice_colours(); }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    qblend::blend_fill<Is565>(dst, n, palette_colour(sliceColours, colourByte), qblend::blend_code(selector));
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    qblend::blend_literal<Is565>(dst, n, pixels, sliceColours, qblend::blend_code(selector));
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};

}  // namespace

void draw_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<QuarterBlendRuns<true>>(x, y, sprite, param);
}

void draw_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<QuarterBlendRuns<false>>(x, y, sprite, param);
}
