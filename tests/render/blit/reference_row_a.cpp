/*
 * Computes the expected pixels of row A's palette, quarter-blend and raster drawers. Each function
 * walks the runs of the sprite and its chain, picks a colour from the table by bank and by palette
 * or slice, and hands put a rule for the new target pixel. The two raster functions write to t but
 * take the dot pattern from the addresses of the other target, `drawn`, so that both pictures have
 * their dots in the same places.
 */
#include "reference_row_a.h"

#include "reference_walk.h"

namespace blittest {

namespace {

// Palette sprite: the kept share of the target by selector, fill runs rounding at 14, 13 and 11.
uint32_t palette_kept(const Format& f, int s, bool fill, uint32_t d) {
  // The kept share in sixteenths: selector 3 keeps 12. Callers handle selector 15 themselves, so
  // the level stays within 1 to 15.
  const int level = 15 - s;
  const bool round = level == 15 || (fill && (level == 14 || level == 13 || level == 11));
  return round ? rounded(f, d, level) : truncated(f, d, level);
}

// Whether target pixel (tx, ty) of the drawn target lies on the raster of row number `row`.
bool on_raster(const ReferenceTarget& t, const uint16_t* drawn, int tx, int ty, int row) {
  // Half the byte address numbers the pixels. With a 4-byte aligned start and an even stride, its
  // parity is that of the column, so column 11 is a dot in row 20 and column 10 in row 21.
  const uintptr_t address = reinterpret_cast<uintptr_t>(drawn + ty * t.stride + tx);
  return (((address / 2) + static_cast<uintptr_t>(row)) % 2) == 1;
}

}  // namespace

void reference_draw_palette(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  walk_runs(t, x, y, sprite, false, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip || run.selector > 15) return;
    const int s = run.selector;
    const auto colour = [&](int palette, uint8_t index) {
      // The index is doubled and palettes lie 512 apart: palette 3, index 5 is 1546 past the start
      // of the bank. The slice lookups below add the pixel byte undoubled, with slices 256 apart.
      return table_word(pl.bank * 8192 + static_cast<uint32_t>(palette) * 512 + 2u * index);
    };
    for (int i = 0; i < run.count; ++i) {
      if (run.kind == Run::literal) {
        const uint32_t c = colour(s, run.bytes[i]);
        pl.put(run.column + i, r, [&](uint32_t d) { return s == 15 ? c : palette_kept(f, s, false, d) + c; });
        continue;
      }
      const bool middle = s >= 4 && s <= 10;
      const int shown = pl.visible(run.column, run.count, r);
      // An uncut fill of 8 or more with selector 4 to 10 is drawn as selector 8 would be, in
      // palette 8 over half the target.
      if (middle && !pl.cutAtSide && run.count >= 8) {
        pl.put(run.column + i, r, [&](uint32_t d) { return truncated(f, d, 8) + colour(8, run.bytes[0]); });
      } else if (middle && pl.cutAtSide) {
        // In a cut sprite middle fills keep half the target whatever their selector. Only the
        // palette varies: a run of 10 with 4 pixels showing keeps its own, with 5 showing it takes
        // palette 8.
        const uint32_t c = colour(shown < 5 ? s : 8, run.bytes[0]);
        pl.put(run.column + i, r, [&](uint32_t d) { return truncated(f, d, 8) + c; });
      } else {
        const uint32_t c = colour(s, run.bytes[0]);
        pl.put(run.column + i, r, [&](uint32_t d) { return s == 15 ? c : palette_kept(f, s, true, d) + c; });
      }
    }
  });
}

void reference_draw_quarter_blend(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  walk_runs(t, x, y, sprite, false, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip) return;
    const uint32_t slice = pl.sprite_slice();
    // Only bits 2 and 3 count, so 0x0c and 0xfc are both code 3.
    const int code = (run.selector >> 2) & 3;
    for (int i = 0; i < run.count; ++i) {
      const uint8_t byte = run.kind == Run::fill ? run.bytes[0] : run.bytes[i];
      const uint32_t c = table_word(pl.bank * 8192 + slice * 256 + byte);
      pl.put(run.column + i, r, [&](uint32_t d) { return quarter_blend_pixel(f, code, d, c); });
    }
  });
}

void reference_draw_raster(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite,
                           const uint16_t* drawn) {
  const Format f{is565};
  walk_runs(t, x, y, sprite, true, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip || run.selector > 63) return;
    const int ty = pl.top + r;
    if (run.kind == Run::block) {
      // Block dots follow the rows left instead of the target row, 1 on the last row, so their
      // pattern depends on where the sprite ends.
      const int rowsLeft = pl.lastRow - r + 1;
      for (int i = 0; i < 4; ++i) {
        // The high bits of the level byte play no part: 0x1d is level 13, a middle level that
        // draws half its colour on dots and nothing between them.
        const int level = run.bytes[i] & 15;
        const uint32_t c = table_word(pl.bank * 8192 + 15 * 256 + run.bytes[4 + i]);
        const bool dot = on_raster(t, drawn, pl.left + run.column + i, ty, rowsLeft);
        if (level >= 14) pl.put(run.column + i, r, [&](uint32_t) { return c; });
        if (level >= 2 && level <= 13 && dot) pl.put(run.column + i, r, [&](uint32_t) { return truncated(f, c, 8); });
      }
      return;
    }
    const int s = run.selector;
    const int low = s & 15;
    // 0 skip, 1 raster, 2 solid
    int cls = low <= 1 ? 0 : (low <= 13 ? 1 : 2);
    if (pl.cutAtSide && s == 61) cls = 2;
    // This overrides the skip class as well: an uncut literal of 8 pixels is solid even with
    // selector 0. It must come before the test for class 0.
    if (!pl.cutAtSide && run.kind == Run::literal && (s == 48 || s == 49 || run.count >= 8)) cls = 2;
    if (cls == 0) return;
    for (int i = 0; i < run.count; ++i) {
      const uint8_t byte = run.kind == Run::fill ? run.bytes[0] : run.bytes[i];
      const uint32_t c = table_word(pl.bank * 8192 + static_cast<uint32_t>(s & 31) * 256 + byte);
      if (cls == 2 || on_raster(t, drawn, pl.left + run.column + i, ty, ty)) {
        pl.put(run.column + i, r, [&](uint32_t) { return c; });
      }
    }
  });
}

void reference_draw_raster_quarter_blend(const ReferenceTarget& t, int x, int y, const uint8_t* sprite,
                                         const uint16_t* drawn) {
  walk_runs(t, x, y, sprite, false, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip) return;
    const int ty = pl.top + r;
    const bool solid = ((run.selector >> 2) & 3) == 3;
    const uint32_t slice = pl.sprite_slice();
    for (int i = 0; i < run.count; ++i) {
      const uint8_t byte = run.kind == Run::fill ? run.bytes[0] : run.bytes[i];
      const uint32_t c = table_word(pl.bank * 8192 + slice * 256 + byte);
      // A cut sprite shows the opposite dots: column 10 of row 20 is bare when uncut and drawn
      // when cut. reference_draw_raster has no such swap.
      const bool dot = on_raster(t, drawn, pl.left + run.column + i, ty, ty) != pl.cutAtSide;
      if (solid || dot) pl.put(run.column + i, r, [&](uint32_t) { return c; });
    }
  });
}

}  // namespace blittest
