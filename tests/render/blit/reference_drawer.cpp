/*
 * Computes what a type 0 sprite should look like, one pixel at a time. walk_runs takes the sprite
 * and its chain apart and hands over each run with its placement; the callback finds the run's
 * colour and passes put a function from the old target pixel to the new one. Fills and literals
 * share run_pixel, while block pixels go through block_pixel.
 */
#include "reference_drawer.h"

#include "reference_walk.h"

namespace blittest {

namespace {

enum class Kind { fill, literal, longFill };

uint32_t run_pixel(const Format& f, int s, Kind kind, uint32_t p, uint32_t c) {
  // A long fill of 6 to 8 keeps exactly half the target: selector 6 keeps 8 sixteenths here, but 9
  // as a short fill.
  if (kind == Kind::longFill && s >= 6 && s <= 8) return half(f, p) + c;
  if (kind == Kind::longFill && s >= 54 && s <= 56) return half(f, p);
  const bool roundedFill = kind != Kind::literal;
  if (s == 0) return rounded(f, p, 15) + c;
  if (s == 1 || s == 2 || s == 4) return (roundedFill ? rounded(f, p, 15 - s) : truncated(f, p, 15 - s)) + c;
  if (s <= 14) return truncated(f, p, 15 - s) + c;
  if (s == 15) return c;
  // 48 belongs here because the last range below would truncate the same share of 15 sixteenths
  // instead of rounding it.
  if (s <= 31 || s == 48) return rounded(f, p, 15);
  if (s == 32) return bright(f, p, 0);
  if (s <= 40) return bright(f, p, s - 32) + c;
  if (s <= 47) return bright(f, p, 8) + c;
  if (s == 49 || s == 50 || s == 52) return roundedFill ? rounded(f, p, 63 - s) : truncated(f, p, 63 - s);
  if (s <= 62) return truncated(f, p, 63 - s);
  return 0;
}

}  // namespace

void reference_draw_default(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite) {
  const Format f{is565};
  walk_runs(t, x, y, sprite, true, [&f](const Placement& pl, int r, const Run& run) {
    const int sel = run.selector;
    switch (run.kind) {
      case Run::skip: return;
      case Run::block:
        for (int i = 0; i < 4; ++i) {
          const uint32_t c = colour_at(pl.bank, 15, run.bytes[4 + i]);
          pl.put(run.column + i, r, [&](uint32_t d) { return block_pixel(f, run.bytes[i], d, c); });
        }
        return;
      case Run::literal:
        for (int i = 0; i < run.count; ++i) {
          const uint32_t c = colour_at(pl.bank, sel & 31, run.bytes[i]);
          pl.put(run.column + i, r, [&](uint32_t d) { return run_pixel(f, sel, Kind::literal, d, c); });
        }
        return;
      case Run::fill: {
        const Kind kind = (!pl.cutAtSide && run.count >= 8) ? Kind::longFill : Kind::fill;
        // Long fills of 6 to 8 share slice 7 too, so all three give the same pixels.
        const uint32_t slice = (kind == Kind::longFill && sel >= 6 && sel <= 8) ? 7 : (sel & 31);
        const uint32_t c = colour_at(pl.bank, slice, run.bytes[0]);
        for (int i = 0; i < run.count; ++i) {
          pl.put(run.column + i, r, [&](uint32_t d) { return run_pixel(f, sel, kind, d, c); });
        }
        return;
      }
    }
  });
}

}  // namespace blittest
