/*
 * Walks the cells around a singing troop's leader and hands each troop found there to the morale
 * hook, which decides on flight. The singer's reload is set first, whether or not anyone is in
 * range.
 */
#include "ui/battle/song.h"

#include "battle/troops/hex_cell.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/troop_tables.h"
#include "ui/battle/order_calls.h"

namespace {

constexpr int kDirections = 6;
constexpr int kSideNeverTested = 4;
constexpr int kSongModifier = -2;

void test_cell(HexCell c, int singer) {
  // A cell without map data is skipped, but the walk continues past it.
  const MapCell* cell = map_cell_at(c.col, c.row);
  if (!cell) return;
  const Figure* f = figure_at(cell->figureSlots[0].get());
  if (!f) return;
  const int troop = f->troop;
  const Troop* t = troop_at(troop);
  if (!t || t->side == kSideNeverTested) return;
  barOrderCalls.fleeIfMoraleFails(troop, singer, kSongModifier);
}

}  // namespace

void provoke_troops_in_range(int troop) {
  const Troop* t = troop_at(troop);
  Figure* leader = t ? member_figure(*t, 0) : nullptr;
  if (!leader) return;
  leader->reload = kSongReload;
  const HexCell centre{leader->col, leader->row};
  for (int radius = 1; radius <= kSongRadius; ++radius) {
    for (int dir = 0; dir < kDirections; ++dir) {
      HexCell c = centre;
      for (int step = 0; step < radius; ++step) {
        c = hex_neighbour(c, dir);
        test_cell(c, troop);
        HexCell side = c;
        // Each step tests itself and radius - 1 side cells, so radius 1 makes 6 tests and radius 2
        // makes 24.
        for (int k = 0; k < radius - 1; ++k) {
          side = hex_neighbour(side, (dir + 2) % kDirections);
          test_cell(side, troop);
        }
      }
    }
  }
}
