#include "render/blit/raster_solid_sprite_drawer.h"

#include "render/blit/solid_pixels.h"
#include "render/blit/sprite_walk.h"
#include "render/blit/type0_selectors.h"

namespace {

constexpr uint8_t kSolidFillFirst = 15;  // fill runs of selectors 15 and 16 are drawn
constexpr uint8_t kSolidFillLast = 16;
constexpr uint8_t kSolidLiteralEnd = 48;  // literal runs of selectors 0..47 are drawn
constexpr uint8_t kBlockOpaqueFrom = 14;  // block pixels of levels 14 and 15 are drawn

struct RasterSolidRuns {
  static constexpr bool kBlockRuns = true;

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    if (selector < kSolidFillFirst || selector > kSolidFillLast) return;
    solid::fill_pixels(dst, n, palette_colour(palette_slice(spriteWalk.bank, selector), colourByte));
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (selector >= kSolidLiteralEnd) return;
    solid::copy_pixels(dst, n, pixels, palette_slice(spriteWalk.bank, selector & 31u));
  }

  // Only the low four bits of a level byte count here.
  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t* levels) {
    const uint8_t* slice = palette_slice(spriteWalk.bank, type0::kBlockRunSlice);
    for (int32_t i = 0; i < n; ++i) {
      if ((levels[i] & 0x0f) < kBlockOpaqueFrom) continue;
      px::store_pixel(dst + 2 * i, palette_colour(slice, levels[i + kBlockRunPixels]));
    }
  }
};

}  // namespace

void draw_raster_solid_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<RasterSolidRuns>(x, y, sprite, param);
}
