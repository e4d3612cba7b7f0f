/*
 * Draws sprites fainter by lowering the strength of their runs before the pixels are mixed. Each
 * drawer first turns its parameter into small lookup maps, then walks the sprite with handlers
 * that read those maps, so the setter has to run before walk_sprite. Type 0 runs go from selector
 * to class and through a table of functions, one per class, while block pixels are lowered one by
 * one. Type 2 runs only have their blend code replaced and then use the ordinary quarter blend.
 * The maps and the current slice pointer are globals shared by successive calls.
 */
#include "render/blit/level_sprite_drawer.h"

#include <array>
#include <utility>

#include "render/blit/channel_mask_format.h"
#include "render/blit/pixel_maths.h"
#include "render/blit/quarter_blend.h"
#include "render/blit/sprite_palette.h"
#include "render/blit/sprite_walk.h"
#include "render/blit/type0_selectors.h"

uint8_t levelClassMap[kLevelClassEntries];
uint8_t levelBlockMap[kLevelBlockEntries];
uint8_t levelBlendMap[kLevelBlendEntries];

void set_level_class_maps(uint32_t param) {
  const uint32_t n = param & 0xffffu;
  for (uint32_t s = 0; s < kLevelClassEntries; ++s) {
    uint8_t cls;
    if (s <= 15) {
      // With n = 5, selector 4 is skipped, 5 becomes class 0 and 12 becomes class 7. An n of 16 or
      // more skips all sixteen, so the subtraction cannot go below zero.
      cls = s < n ? kLevelClassSkip : static_cast<uint8_t>(s - n);
    } else if (s <= 47) {
      cls = 0;
    } else if (s <= 62) {
      cls = kLevelClassSkip;
    } else {
      cls = kLevelClassBlock;
    }
    levelClassMap[s] = cls;
  }
  for (uint32_t level = 0; level < kLevelBlockEntries; ++level) {
    // Level 0 means nothing is drawn, so this map needs no separate skip value.
    levelBlockMap[level] = level < n ? 0 : static_cast<uint8_t>(level - n);
  }
}

void set_level_blend_map(uint32_t param) {
  // A parameter of 4 gives p = 1 and lowerBy = 2, so codes 0 to 3 become 0, 0, 0, 1; p = 3 leaves
  // the codes unchanged.
  const int lowerBy = 3 - static_cast<int>((param >> 2) & 3);
  for (int code = 0; code < kLevelBlendEntries; ++code) {
    levelBlendMap[code] = static_cast<uint8_t>(code > lowerBy ? code - lowerBy : 0);
  }
}

namespace {

// Which scaling a translucent class keeps the target pixel with: fills use the rounded tables at
// levels 15, 14, 13 and 11, literals of unclipped rows at 15, 14, 13, 12, 11 and 7, literals of the
// clipped-row path only at 15; every other level is the truncated sum of halves.
enum class LevelRun { fill, literal, clippedLiteral };

// The choice shows in the pixels: a 5-bit channel of 31 at level 7 keeps 14 when rounded but 7 + 3
// + 1 = 11 when truncated. Changing a level here therefore shifts the shade of the runs that use
// it.
template <LevelRun R, int L>
constexpr bool rounded_scaling() {
  if constexpr (L == 15) return true;
  if constexpr (R == LevelRun::fill) return L == 14 || L == 13 || L == 11;
  if constexpr (R == LevelRun::literal) return L == 14 || L == 13 || L == 12 || L == 11 || L == 7;
  return false;
}

// Translucent class K over p with colour c: 15 - K sixteenths of p plus c (the sum wraps at 16 bits).
template <bool Is565, int K, LevelRun R>
inline uint32_t class_pixel(uint32_t p, uint32_t c) {
  constexpr int L = 15 - K;
  // Class 15 keeps nothing of the target, so the colour is stored as it is.
  if constexpr (K == 15) {
    return c;
  } else if constexpr (rounded_scaling<R, L>()) {
    return px::rounded_level<Is565>(p, L) + c;
  } else {
    return px::truncated_level<Is565, L>(p) + c;
  }
}

using FillHandler = void (*)(uint8_t* dst, int32_t n, uint8_t colourByte);
using LiteralHandler = void (*)(uint8_t* dst, int32_t n, const uint8_t* pixels);

template <bool Is565, int K>
void class_fill(uint8_t* dst, int32_t n, uint8_t colourByte) {
  const uint32_t c = palette_colour(palette_slice(spriteWalk.bank, K), colourByte);
  int32_t i = 0;
  // Only truncated levels can go four pixels at a time, because the rounded ones need a table
  // lookup per pixel. Fills of classes 0, 1, 2 and 4 thus skip this loop.
  if constexpr (!rounded_scaling<LevelRun::fill, 15 - K>()) {
    const uint64_t c4 = px::four_lanes(c);
    for (; i + 4 <= n; i += 4) {
      uint8_t* q = dst + 2 * i;
      const uint64_t kept = px::truncated_level4<Is565, 15 - K>(px::load_pixels4(q));
      // add_lanes wraps inside each lane, which matches the one-pixel sum cut to 16 bits; a plain
      // 64-bit addition could carry into the next pixel.
      px::store_pixels4(q, K == 15 ? c4 : px::add_lanes(kept, c4));
    }
  }
  // Finishes the last zero to three pixels of a truncated class, or draws the whole run of a
  // rounded one.
  for (; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    px::store_pixel(q, class_pixel<Is565, K, LevelRun::fill>(px::load_pixel(q), c));
  }
}

template <bool Is565, int K, LevelRun R>
void class_literal(uint8_t* dst, int32_t n, const uint8_t* pixels) {
  // The class picks the slice as well as the strength, so a lowered run also changes to the
  // colours of its new class.
  const uint8_t* slice = palette_slice(spriteWalk.bank, K);
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    px::store_pixel(q, class_pixel<Is565, K, R>(px::load_pixel(q), palette_colour(slice, pixels[i])));
  }
}

constexpr int kClasses = 16;

// The sequence expands in order, so entry K is the handler of class K and the class can index the
// table directly.
template <bool Is565, std::size_t... K>
constexpr std::array<FillHandler, kClasses> make_fill_table(std::index_sequence<K...>) {
  return {&class_fill<Is565, static_cast<int>(K)>...};
}

template <bool Is565, LevelRun R, std::size_t... K>
constexpr std::array<LiteralHandler, kClasses> make_literal_table(std::index_sequence<K...>) {
  return {&class_literal<Is565, static_cast<int>(K), R>...};
}

template <bool Is565>
struct LevelSpriteRuns {
  static constexpr bool kBlockRuns = true;

  using Classes = std::make_index_sequence<kClasses>;
  static constexpr std::array<FillHandler, kClasses> kFill = make_fill_table<Is565>(Classes{});
  static constexpr std::array<LiteralHandler, kClasses> kLiteral =
      make_literal_table<Is565, LevelRun::literal>(Classes{});
  static constexpr std::array<LiteralHandler, kClasses> kClippedLiteral =
      make_literal_table<Is565, LevelRun::clippedLiteral>(Classes{});

  // Fill selectors 32 to 47 are lowered like 0 to 15, 16 to 31 and 48 to 63 are class 0; selectors
  // above 63 lie outside the format and draw nothing.
  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    // Without this test the mask below would fold a selector such as 64 onto 0 and draw it.
    if (selector >= type0::kSelectors) return;
    // With n = 3, a fill of selector 40 looks up entry 8 and gets class 5, whereas a literal of 40
    // gets class 0. The masked index stays below 32, so a fill never meets the block class.
    const uint8_t cls = levelClassMap[selector & 31];
    if (cls >= kClasses) return;
    kFill[cls](dst, n, colourByte);
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (selector >= type0::kSelectors) return;
    const uint8_t cls = levelClassMap[selector];
    // Catches both the skip and the block value, which lie past the end of the handler tables.
    if (cls >= kClasses) return;
    (P == RunPath::unclipped ? kLiteral : kClippedLiteral)[cls](dst, n, pixels);
  }

  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t* levels) {
    const uint8_t* slice = palette_slice(spriteWalk.bank, type0::kBlockRunSlice);
    for (int32_t i = 0; i < n; ++i) {
      // The mask keeps the index within the 16 entries of the map.
      const uint8_t level = levelBlockMap[levels[i] & 0x0f];
      // Lowered levels 0 and 1 leave the target untouched; with n = 5 that covers stored levels 0
      // to 6.
      if (level <= 1) continue;
      uint8_t* q = dst + 2 * i;
      // Each colour byte lies kBlockRunPixels after its level byte, a fixed distance that does not
      // depend on n.
      const uint32_t c = palette_colour(slice, levels[i + kBlockRunPixels]);
      px::store_pixel(q, type0::block_pixel<Is565>(px::load_pixel(q), level, c));
    }
  }
};

// The sprite slice of the type 2 sprite being drawn, set once per sprite of a chain.
const uint8_t* levelBlendColours = nullptr;

// Fill and literal runs blend alike in both paths; a literal of selector 63 is an ordinary run.
template <bool Is565>
struct LevelQuarterBlendRuns {
  static constexpr bool kBlockRuns = false;

  // The slice depends on the bank and header of the sprite being walked, so a pointer kept from
  // the previous sprite of a chain could give the wrong colours.
  static void prepare() { levelBlendColours = qblend::sprite_slice_colours(); }

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    // The map lookup is the only difference from a plain quarter blend; lowered codes stop at 0,
    // so even the faintest run still adds a quarter of its colour.
    qblend::blend_fill<Is565>(dst, n, palette_colour(levelBlendColours, colourByte),
                              levelBlendMap[qblend::blend_code(selector)]);
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    qblend::blend_literal<Is565>(dst, n, pixels, levelBlendColours, levelBlendMap[qblend::blend_code(selector)]);
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};

}  // namespace

void draw_level_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  // The handlers read the maps during the walk, so they must be rebuilt first or the threshold of
  // an earlier call would apply.
  set_level_class_maps(param);
  if (channel_masks_565()) {
    walk_sprite<LevelSpriteRuns<true>>(x, y, sprite, param);
  } else {
    walk_sprite<LevelSpriteRuns<false>>(x, y, sprite, param);
  }
}

void draw_level_quarter_blend_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  set_level_blend_map(param);
  if (channel_masks_565()) {
    walk_sprite<LevelQuarterBlendRuns<true>>(x, y, sprite, param);
  } else {
    walk_sprite<LevelQuarterBlendRuns<false>>(x, y, sprite, param);
  }
}
