/*
 * Computes the expected pixels for row B's drawers, the raster-half solid drawer and the
 * recoloured and tinted drawers. Each one is a rule that gets a run pixel and the old target pixel
 * and returns the new one; returning d unchanged means that the pixel is left alone. The local
 * walk turns the runs from walk_runs into single RunPixels and applies the rule through put, and
 * the helpers below it hold the colour and blending steps that several rules share.
 */
#include "reference_row_b.h"

#include <algorithm>
#include <functional>

#include "reference_walk.h"

namespace blittest {

namespace {

enum class PixelKind { fill, literal, block };

// One pixel of a run as the reference walk hands it over.
struct RunPixel {
  PixelKind kind;
  int selector;
  uint32_t bank;
  uint32_t spriteSlice;  // header byte 9 bits 0-4
  bool cutAtSide;        // the sprite crosses the clip rectangle's left or right edge
  uint8_t colourByte;    // fill: the run's; literal: the pixel's; block: the pixel's colour byte
  uint8_t level;         // block: the pixel's level byte
};

using PixelRule = std::function<uint32_t(const RunPixel&, uint32_t d)>;

// Every pixel of the chain's runs inside the clip replaced by rule(pixel, target pixel).
void walk(const ReferenceTarget& t, int x, int y, const uint8_t* sprite, bool blockRuns, const PixelRule& rule) {
  walk_runs(t, x, y, sprite, blockRuns, [&rule](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip) return;
    RunPixel px{};
    px.kind =
        run.kind == Run::fill ? PixelKind::fill : (run.kind == Run::literal ? PixelKind::literal : PixelKind::block);
    px.selector = run.selector;
    px.bank = pl.bank;
    px.spriteSlice = pl.sprite_slice();
    px.cutAtSide = pl.cutAtSide;
    for (int i = 0; i < run.count; ++i) {
      // A fill has one colour byte for the whole run and a literal one per pixel. A block holds
      // four level bytes followed by four colour bytes.
      px.colourByte = run.kind == Run::fill ? run.bytes[0] : (run.kind == Run::block ? run.bytes[4 + i] : run.bytes[i]);
      px.level = run.kind == Run::block ? run.bytes[i] : 0;
      pl.put(run.column + i, r, [&](uint32_t d) { return rule(px, d); });
    }
  });
}

uint32_t own_colour(const RunPixel& r) {
  // Block pixels use slice 15. The mask folds higher selectors back onto the 32 slices, so 40
  // reads slice 8.
  return colour_at(r.bank, r.kind == PixelKind::block ? 15 : static_cast<uint32_t>(r.selector & 31), r.colourByte);
}

// The default drawer's translucent share of the target for selector 0..14 (fills of 1, 2 and 4 and
// literals of 0 are rounded; all others truncated).
uint32_t kept_share(const Format& f, PixelKind kind, int s, uint32_t d) {
  const bool round = kind == PixelKind::fill ? (s == 1 || s == 2 || s == 4) : s == 0;
  return round ? rounded(f, d, 15 - s) : truncated(f, d, 15 - s);
}

uint32_t bright_run(const Format& f, int s, uint32_t d, uint32_t c) {
  // Selector 32 only brightens and adds no colour. Above it the level grows from 1 at 33 to 8 at
  // 40 and stays there up to 47.
  if (s == 32) return bright(f, d, 0);
  return bright(f, d, std::min(s - 32, 8)) + c;
}

}  // namespace

void reference_draw_shadowless(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  walk(t, x, y, sprite, true, [&f](const RunPixel& r, uint32_t d) -> uint32_t {
    const int s = r.selector;
    if (r.kind == PixelKind::block) {
      // Bit 0x20 hides a block pixel in any case, bit 0x10 only while the sprite is uncut: level
      // 0x1e is left alone when uncut but drawn when cut.
      if ((r.level & 0x20) || (!r.cutAtSide && (r.level & 0x10))) return d;
      return (r.level & 15) >= 14 ? own_colour(r) : d;
    }
    // Selector 7 leaves the target alone in fills, and in literals of a cut sprite. An uncut
    // literal of 7 goes on to the next line and keeps half the target.
    if (s == 7 && (r.kind == PixelKind::fill || r.cutAtSide)) return d;
    if (s <= 14) return kept_share(f, r.kind, s, d) + own_colour(r);
    if (s == 15) return own_colour(r);
    if (s >= 32 && s <= 47) return bright_run(f, s, d, own_colour(r));
    return d;
  });
}

void reference_draw_shadowless_quarter_blend(const ReferenceTarget& t, int x, int y, const uint8_t* sprite) {
  walk(t, x, y, sprite, false, [](const RunPixel& r, uint32_t d) -> uint32_t {
    return ((r.selector >> 2) & 3) == 3 ? colour_at(r.bank, r.spriteSlice, r.colourByte) : d;
  });
}

void reference_draw_raster_solid(const ReferenceTarget& t, int x, int y, const uint8_t* sprite) {
  walk(t, x, y, sprite, true, [](const RunPixel& r, uint32_t d) -> uint32_t {
    switch (r.kind) {
      // Each of the two selectors reads its own slice, so a fill of 16 takes slice 16.
      case PixelKind::fill: return r.selector == 15 || r.selector == 16 ? own_colour(r) : d;
      case PixelKind::literal: return r.selector < 48 ? own_colour(r) : d;
      case PixelKind::block: return (r.level & 15) >= 14 ? own_colour(r) : d;
    }
    return d;
  });
}

void reference_draw_recoloured(const ReferenceTarget& t, bool is565, bool overlay, int x, int y, const uint8_t* sprite,
                               uint32_t colour) {
  const Format f{is565};
  const uint32_t c = colour & 0xffff;
  walk(t, x, y, sprite, true, [&](const RunPixel& r, uint32_t d) -> uint32_t {
    const int s = r.selector;
    if (r.kind == PixelKind::block) return block_pixel(f, r.level, d, own_colour(r));
    // Blocks have returned by now, so the second range is for literals. A fill of 0 matches no
    // later test either and leaves the target as it is.
    const bool shaded = r.kind == PixelKind::fill ? (s >= 1 && s <= 13) : s <= 14;
    // The two shares add up to 16 sixteenths: selector 3 keeps 12 of the target and adds 4 of the
    // given colour.
    if (shaded) return kept_share(f, r.kind, s, d) + rounded(f, c, s + 1);
    // Only fills get here, as literals of 14 were shaded above.
    if (s == 14) return truncated(f, d, 1) + own_colour(r);
    // As an overlay the opaque pixels are left out, and only the other runs change the target.
    if (s == 15) return overlay ? d : own_colour(r);
    if (s >= 32 && s <= 47) return bright_run(f, s, d, own_colour(r));
    return d;
  });
}

void reference_draw_tinted(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite, uint32_t tint) {
  const Format f{is565};
  const uint32_t c = tint & 0xffff;
  // Bits 16 to 20 can hold up to 31, so a strength of 20 is cut to 16, which is full cover.
  const int level = std::min(16, static_cast<int>((tint >> 16) & 31));
  walk(t, x, y, sprite, true, [&](const RunPixel& r, uint32_t d) -> uint32_t {
    // Block pixels are tinted whatever their level byte says. The sprite gives only the shape
    // here, as its own colours are not read.
    if (r.kind != PixelKind::block && r.selector > 16) return d;
    if (level == 16) return c;
    if (level == 0) return d;
    return rounded(f, d, 16 - level) + rounded(f, c, level);
  });
}

}  // namespace blittest
