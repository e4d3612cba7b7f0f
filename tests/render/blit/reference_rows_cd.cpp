/*
 * Draws shadow-layer, level and quarter-blend sprites one pixel at a time, as expected pictures
 * for tests. Each drawer passes two lambdas to walk_pixels, which clips the pixels that walk_runs
 * reports and pairs each target pixel with its partner. The lambdas pick a share and a colour,
 * then write the target at once, so a later sprite of a chain sees what an earlier one left there.
 */
#include "reference_rows_cd.h"

#include "reference_walk.h"

namespace blittest {

namespace {

// One pixel of a run: the target pixel and the partner pixel under it at sprite column col.
struct Pixel {
  uint16_t* dst;
  // Equals dst when the caller gave no partner picture.
  const uint16_t* partner;
};

// Walks a sprite chain's runs, handing each pixel inside the clip to the run handler:
// onRun(placement, isLiteral, selector, colourByte, cut, pixel) for fill and literal runs,
// onBlock(placement, i, levelAndColourBytes, pixel) for type 0 block runs.
template <class OnRun, class OnBlock>
void walk_pixels(const ReferenceTarget& t, const uint16_t* partner, int x, int y, const uint8_t* sprite, bool blockRuns,
                 OnRun onRun, OnBlock onBlock) {
  walk_runs(t, x, y, sprite, blockRuns, [&](const Placement& pl, int r, const Run& run) {
    if (run.kind == Run::skip) return;
    for (int i = 0; i < run.count; ++i) {
      if (!pl.inside(run.column + i, r)) continue;
      const int index = pl.index(run.column + i, r);
      // One index serves both pictures, so the partner must have the target's stride and its own
      // pixel (0, 0) at `partner`.
      const Pixel px{t.origin + index, partner != nullptr ? partner + index : t.origin + index};
      if (run.kind == Run::block) {
        onBlock(pl, i, run.bytes, px);
      } else {
        const bool isLiteral = run.kind == Run::literal;
        onRun(pl, isLiteral, run.selector, isLiteral ? run.bytes[i] : run.bytes[0], pl.cutAtSide, px);
      }
    }
  });
}

// The shade of a shadow selector 48..63 over p.
uint32_t shade(const Format& f, bool isLiteral, int s, uint32_t p) {
  // Level 0 is black. Only fills get here with 63, since a literal run of 63 is walked as a block
  // run.
  if (s == 63) return 0;
  const int level = 63 - s;
  // Fills round at levels 15, 14, 13 and 11 (selectors 48, 49, 50 and 52), literals at 15 alone;
  // the other levels sum truncated shares.
  const bool tables = level == 15 || (!isLiteral && (level == 14 || level == 13 || level == 11));
  return tables ? rounded(f, p, level) : truncated(f, p, level);
}

}  // namespace

void reference_draw_shadow_layer(const ReferenceTarget& t, const uint16_t* ground, bool is565, int x, int y,
                                 const uint8_t* sprite) {
  const Format f{is565};
  walk_pixels(
      t, ground, x, y, sprite, true,
      [&](const Placement&, bool isLiteral, int sel, int, bool cut, Pixel p) {
        if (sel < 48 || sel > 63) return;
        // A sprite cut at a side edge darkens what the target already holds, so overlapping
        // shadows add up; an uncut one shades the ground and replaces earlier shadows.
        const uint32_t under = cut ? *p.dst : *p.partner;
        *p.dst = static_cast<uint16_t>(shade(f, isLiteral, sel, under));
      },
      [&](const Placement& pl, int i, const uint8_t* bytes, Pixel p) {
        const int level = bytes[i];
        // Levels 0 and 1 must leave here: block_pixel would return the ground pixel, and writing
        // it would overwrite the target.
        if ((level & 0x20) == 0 || (level & 15) <= 1) return;
        *p.dst = static_cast<uint16_t>(block_pixel(f, level & 15, *p.partner, colour_at(pl.bank, 15, bytes[4 + i])));
      });
}

void reference_draw_level(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite, int n) {
  const Format f{is565};
  // With n = 4, value 10 becomes 6 and value 3 is left out.
  const auto lowered = [n](int v) { return v < n ? -1 : v - n; };  // -1: left out
  walk_pixels(
      t, nullptr, x, y, sprite, true,
      [&](const Placement& pl, bool isLiteral, int sel, int byte, bool cut, Pixel p) {
        if (sel > 63) return;
        int k;
        if (isLiteral) {
          k = sel < 16 ? lowered(sel) : (sel < 48 ? 0 : -1);
        } else {
          // Fills use only the low five bits, so 32..47 are lowered like 0..15, while 16..31 and
          // 48..63 take slice 0.
          k = (sel & 31) < 16 ? lowered(sel & 31) : 0;
        }
        if (k < 0) return;
        const uint32_t c = colour_at(pl.bank, static_cast<uint32_t>(k), static_cast<uint32_t>(byte));
        // The slice and the kept share add up to 15: slice 6 keeps 9 sixteenths of the target.
        const int level = 15 - k;
        bool tables;
        if (!isLiteral) {
          tables = level == 15 || level == 14 || level == 13 || level == 11;
        } else if (!cut) {
          // Uncut literals round at levels 12 and 7 too, which fills do not.
          tables = level == 15 || level == 14 || level == 13 || level == 12 || level == 11 || level == 7;
        } else {
          tables = level == 15;
        }
        const uint32_t kept = k == 15 ? 0 : (tables ? rounded(f, *p.dst, level) : truncated(f, *p.dst, level));
        *p.dst = static_cast<uint16_t>(kept + c);
      },
      [&](const Placement& pl, int i, const uint8_t* bytes, Pixel p) {
        // A left-out level becomes 0, for which block_pixel returns the target pixel unchanged.
        const int level = lowered(bytes[i] & 15);
        *p.dst =
            static_cast<uint16_t>(block_pixel(f, level < 0 ? 0 : level, *p.dst, colour_at(pl.bank, 15, bytes[4 + i])));
      });
}

void reference_draw_quarter_blend(const ReferenceTarget& t, const uint16_t* partner, bool is565, int x, int y,
                                  const uint8_t* sprite, const BlendCodeOf& codeOf) {
  const Format f{is565};
  walk_pixels(
      t, partner, x, y, sprite, false,
      [&](const Placement& pl, bool, int sel, int byte, bool, Pixel p) {
        // Block runs are off in this walk, so a literal of selector 63 reaches codeOf like the
        // others.
        const int code = codeOf(static_cast<uint8_t>(sel));
        if (code < 0) return;
        const uint32_t c = colour_at(pl.bank, pl.sprite_slice(), static_cast<uint32_t>(byte));
        *p.dst = static_cast<uint16_t>(quarter_blend_pixel(f, code, *p.partner, c));
      },
      [](const Placement&, int, const uint8_t*, Pixel) {});
}

}  // namespace blittest
