#include "render/blit/raster_sprite_drawer.h"

#include <array>

#include "render/blit/raster_runs.h"
#include "render/blit/solid_pixels.h"
#include "render/blit/sprite_walk.h"
#include "render/blit/type0_selectors.h"

namespace {

enum class RunClass : uint8_t { skip, dotted, solid };

// The class of a selector by its low four bits: 0-1 skip, 2-13 raster, 14-15 solid.
constexpr RunClass low_bits_class(int selector) {
  const int low = selector & 15;
  return low <= 1 ? RunClass::skip : (low <= 13 ? RunClass::dotted : RunClass::solid);
}

constexpr int kSolidLiteralPixels = 8;  // literal runs this long are solid in unclipped rows

// Classes by selector, for each run kind and path. Literal runs of unclipped rows: those of 1 to 7
// pixels (longer ones are solid); selector 63 there is a block run and never looked up.
struct ClassTables {
  std::array<RunClass, type0::kSelectors> fillUnclipped, fillClipped, literalUnclipped, literalClipped;
};

constexpr ClassTables make_class_tables() {
  ClassTables t{};
  for (int s = 0; s < type0::kSelectors; ++s) {
    const RunClass base = low_bits_class(s);
    t.fillUnclipped[static_cast<size_t>(s)] = base;
    t.literalUnclipped[static_cast<size_t>(s)] = (s == 48 || s == 49) ? RunClass::solid : base;
    t.fillClipped[static_cast<size_t>(s)] = s == 61 ? RunClass::solid : base;
    t.literalClipped[static_cast<size_t>(s)] = s == 61 ? RunClass::solid : base;
  }
  return t;
}

constexpr ClassTables kClasses = make_class_tables();

// Block run levels (bits 0-3): 0-1 keep the pixel, 2-13 half the colour on the block raster,
// 14-15 the colour.
constexpr int kFirstDottedLevel = 2;
constexpr int kFirstSolidLevel = 14;

// Run handlers of row A's raster half for encoding type 0, for walk_sprite. The row of the raster
// is spriteWalk.targetY; the block raster uses the rows left in its place. Selectors above 63 lie
// outside the format: such runs draw nothing.
template <bool Is565>
struct RasterSpriteRuns {
  static constexpr bool kBlockRuns = true;

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    if (selector >= type0::kSelectors) return;
    const auto& classes = P == RunPath::unclipped ? kClasses.fillUnclipped : kClasses.fillClipped;
    const RunClass cls = classes[selector];
    if (cls == RunClass::skip) return;
    const uint32_t c = palette_colour(palette_slice(spriteWalk.bank, selector & 31u), colourByte);
    if (cls == RunClass::solid) {
      solid::fill_pixels(dst, n, c);
    } else {
      raster::dotted_fill(dst, n, c, raster::first_dot(dst, spriteWalk.targetY, false));
    }
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (selector >= type0::kSelectors) return;
    RunClass cls;
    if constexpr (P == RunPath::unclipped) {
      cls = n >= kSolidLiteralPixels ? RunClass::solid : kClasses.literalUnclipped[selector];
    } else {
      cls = kClasses.literalClipped[selector];
    }
    if (cls == RunClass::skip) return;
    const uint8_t* slice = palette_slice(spriteWalk.bank, selector & 31u);
    if (cls == RunClass::solid) {
      solid::copy_pixels(dst, n, pixels, slice);
    } else {
      raster::dotted_literal(dst, n, pixels, slice, raster::first_dot(dst, spriteWalk.targetY, false));
    }
  }

  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t* levels) {
    const uint8_t* slice = palette_slice(spriteWalk.bank, type0::kBlockRunSlice);
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* q = dst + 2 * i;
      const int level = levels[i] & 15;
      if (level < kFirstDottedLevel) continue;
      const uint32_t c = palette_colour(slice, levels[i + kBlockRunPixels]);
      if (level >= kFirstSolidLevel) {
        px::store_pixel(q, c);
      } else if (raster::on_raster(q, spriteWalk.rowsLeft)) {
        px::store_pixel(q, px::half<Is565>(c));
      }
    }
  }
};

}  // namespace

void draw_raster_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<RasterSpriteRuns<true>>(x, y, sprite, param);
}

void draw_raster_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<RasterSpriteRuns<false>>(x, y, sprite, param);
}
