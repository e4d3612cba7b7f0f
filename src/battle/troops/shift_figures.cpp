/*
 * Moves a troop by working out the leader's shift once and applying it to each figure with a
 * correction for its own row's parity.
 */
#include "battle/troops/shift_figures.h"

#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {}  // namespace

void shift_troop_figures(int troop, int col, int row) {
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  const Troop& t = *troops[troop];
  const Figure* leader = figure_at(troop_member(t, 0));
  if (!leader) return;
  const int dr = row - leader->row;
  const bool oddShift = (dr & 1) != 0;
  // Leader (5,3) going to (5,4): dr is 1 and dc is 0 + 1 = 1. A figure at (6,3) gets 6 + 1 - 1 =
  // 6, one at (6,4) gets 7.
  const int dc = col - leader->col + ((leader->row & 1) && oddShift ? 1 : 0);
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const int index = troop_member(t, i);
    Figure* f = figure_at(index);
    if (!f) continue;
    const int newCol = f->col + dc - ((f->row & 1) && oddShift ? 1 : 0);
    const int newRow = f->row + dr;
    f->col = static_cast<int16_t>(newCol);
    f->row = static_cast<int16_t>(newRow);
    const bool onMap = newCol >= 0 && newRow >= 0 && newCol < mapWidth && newRow < mapHeight;
    f->cell = onMap ? newRow * mapWidth + newCol : -1;
    if (FigureMotion* m = figureMotions[index]) {
      m->slotCol = m->targetCol = static_cast<int16_t>(newCol);
      m->slotRow = m->targetRow = static_cast<int16_t>(newRow);
    }
  }
}
