#include "render/blit/shadowless_quarter_blend_drawer.h"

#include "render/blit/quarter_blend.h"
#include "render/blit/solid_pixels.h"
#include "render/blit/sprite_walk.h"

namespace {

// Translucent runs cost only the walk's advance: the target is never read.
struct ShadowlessQuarterBlendRuns {
  static constexpr bool kBlockRuns = false;  // a literal run of selector 63 is four colour bytes

  static inline const uint8_t* colours = nullptr;  // the sprite slice of the sprite being drawn

  static void prepare() { colours = qblend::sprite_slice_colours(); }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    if (qblend::blend_code(selector) != qblend::kOpaque) return;
    solid::fill_pixels(dst, n, palette_colour(colours, colourByte));
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (qblend::blend_code(selector) != qblend::kOpaque) return;
    solid::copy_pixels(dst, n, pixels, colours);
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};

}  // namespace

void draw_shadowless_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<ShadowlessQuarterBlendRuns>(x, y, sprite, param);
}

void draw_shadowless_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<ShadowlessQuarterBlendRuns>(x, y, sprite, param);
}
