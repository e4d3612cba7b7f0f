#include "render/blit/tinted_sprite_drawer.h"

#include "render/blit/channel_mask_format.h"
#include "render/blit/pixel_maths.h"
#include "render/blit/solid_pixels.h"
#include "render/blit/sprite_walk.h"
#include "render/primitives/colour_tables.h"

namespace {

constexpr uint32_t kFullLevel = 16;
constexpr uint8_t kLastTintedSelector = 16;  // selectors 0..16 (fill runs 1..16) are the body

// Every channel of p at k/16 (1..15), rounded: the fade levels of levelRed and levelGreenBlue.
template <bool Is565>
inline uint32_t level_of(uint32_t p, uint32_t k) {
  using M = px::PixelMasks<Is565>;
  return levelRed[k * kRedEntries + ((p & M::red) >> 10)] | levelGreenBlue[k * kGreenBlueEntries + (p & M::greenBlue)];
}

template <bool Is565>
struct TintedRuns {
  static constexpr bool kBlockRuns = true;

  static inline uint32_t colour = 0;  // the tint's colour
  static inline uint32_t scaled = 0;  // the colour at L/16
  static inline uint32_t kept = 0;    // 16 - L: the target's share in sixteenths

  static void prepare() {
    colour = spriteWalk.param & 0xffffu;
    uint32_t level = (spriteWalk.param >> 16) & 0x1fu;
    if (level > kFullLevel) level = kFullLevel;  // outside the range; a negative share would index before the tables
    scaled = level == kFullLevel ? colour : level == 0 ? 0 : level_of<Is565>(colour, level);
    kept = kFullLevel - level;
  }

  static void tint(uint8_t* dst, int32_t n) {
    if (kept == 0) return solid::fill_pixels(dst, n, colour);
    if (kept == kFullLevel) return;
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* q = dst + 2 * i;
      px::store_pixel(q, level_of<Is565>(px::load_pixel(q), kept) + scaled);
    }
  }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t, uint8_t selector) {
    if (selector <= kLastTintedSelector) tint(dst, n);
  }

  // The pixel bytes are passed over: only the run's shape counts.
  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t*, uint8_t selector) {
    if (selector <= kLastTintedSelector) tint(dst, n);
  }

  // All pixels of a block run, whatever their level bytes.
  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t*) {
    tint(dst, n);
  }
};

}  // namespace

void draw_sprite_tinted(int32_t x, int32_t y, const RleSprite* sprite, uint32_t tint) {
  if (channel_masks_565()) {
    walk_sprite<TintedRuns<true>>(x, y, sprite, tint);
  } else {
    walk_sprite<TintedRuns<false>>(x, y, sprite, tint);
  }
}
