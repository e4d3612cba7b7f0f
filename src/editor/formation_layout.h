// Where a troop's figures stand around its anchor cell: the layout of one formation and the turn of
// a laid-out troop in steps of 60 degrees. A figure's cell offset is its `col` and `row`; its facing
// (0..5 here) its `facing`. The figures are found through the troop's figure list in `figures`;
// a list entry outside `figures` is left alone, and a figure whose first byte is 255 is a slot not
// in use, which the layout skips.
#pragma once

#include <cstdint>
#include <span>

#include "battle/troops/troop_records.h"

enum FormationBit : int32_t {
  kHorde = 1,
  kKarree = 2,
  kKeil = 4,
  kReihe1 = 8,
  kReihe2 = 16,
  kReihe3 = 32,
  kPlaenkel = 64,
  kKolonne = 128,
};

constexpr uint8_t kUnusedFigure = 255;

// Lays the figures out in the formation (figure number i = its place in the figure list):
// - a troop of at most one figure: its facing becomes 0, nothing else changes;
// - HORDE and KEIL: fixed tables of offsets (figures past the table on the anchor), facing 0;
// - KARREE: a ring for 6, 7, 8, 9, 10 or 12 figures with facings outwards; another size changes
//   nothing and is not recorded;
// - REIHE1..3: rows of width figureCount / rows (at least 1), facing 0;
// - PLAENKEL: every second cell of two rows, odd rows moved right by one, facing 0;
// - any other value keeps the offsets.
// Except for the one-figure troop and the unfitting KARREE, the troop's formation becomes `formation`.
void layout_formation(Troop& troop, std::span<Figure> figures, int32_t formation);

// Turns the laid-out troop by steps x 60 degrees (positive or negative) on a hexagon grid of
// circumradius 32, rounding each new offset towards zero unless it lies within 0.2 of the next
// whole cell; then every figure's facing and the troop's facing turn by the steps (mod 6).
void rotate_formation(Troop& troop, std::span<Figure> figures, int32_t steps);
