/*
 * Picks a better cell for a figure in melee and moves it there. figure_close_up scores 18
 * candidate cells by the enemies and fighting friends around them, and when none is worth the move
 * it tries one step toward the figure's partner. Both ways end in move_figure, which updates the
 * cell slots, sets the pixel offset, prepares the slide and tells the peers.
 */
#include "battle/troops/close_up.h"

#include <algorithm>
#include <cstdlib>

#include "battle/troops/cell_slots.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/sight_rays.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kCandidates = 18;
constexpr int kFirstRemoteController = 5;

using Cell = HexCell;

Cell neighbour(Cell c, int dir) { return hex_neighbour(c, dir); }

// Candidate k: the neighbour in direction k (0..11), or two steps in direction k - 12.
Cell candidate(Cell c, int k) { return k < kHexDirections ? neighbour(c, k) : neighbour(neighbour(c, k - 12), k - 12); }

// A two-step candidate needs twice the pixel offset, so that the figure is still drawn at its old
// cell when the slide begins.
HexStep slide_of(int k) {
  if (k < kHexDirections) return hexPixelSteps[k];
  const HexStep& s = hexPixelSteps[k - 12];
  return {static_cast<int16_t>(2 * s.dx), static_cast<int16_t>(2 * s.dy)};
}

// Enemies (a) and fighting friends (b) in the six cells around a cell.
struct Neighbours {
  int enemies = 0;
  int friends = 0;
};

// Counts figures, not cells, so one neighbour can add up to three. Enemies count in any state,
// friends only while their fighting flag is set.
Neighbours count_around(Cell c, int troop, int enemy) {
  Neighbours n;
  for (int d = 0; d < 6; ++d) {
    const Cell nc = neighbour(c, d);
    const MapCell* m = map_cell_at(nc.col, nc.row);
    if (!m) continue;
    for (uint16_t id : m->figureSlots) {
      const Figure* f = figure_at(id);
      if (!f) continue;
      if (f->troop == enemy) ++n.enemies;
      if (f->troop == troop && (f->figureFlags & kFlagFighting)) ++n.friends;
    }
  }
  return n;
}

// All three slots must be empty, and a cost of exactly 24 is already too much.
bool usable(Cell from, Cell to, int troop, int figure) {
  const MapCell* m = map_cell_at(to.col, to.row);
  if (!m || m->figureSlots[0] || m->figureSlots[1] || m->figureSlots[2]) return false;
  const int toCell = static_cast<int>(m - mapCells);
  return troopsHooks.stepCost(toCell, from.row * mapWidth + from.col, troop, figure) < kCloseUpMaxCost;
}

void move_figure(int figure, Figure& f, Cell to, int k) {
  leave_cell(figure);
  f.col = static_cast<int16_t>(to.col);
  f.row = static_cast<int16_t>(to.row);
  f.cell = to.row * mapWidth + to.col;
  enter_cell(figure);
  const HexStep s = slide_of(k);
  f.pixelX = s.dx;
  f.pixelY = static_cast<int16_t>(-s.dy);
  // Reads the pixel offset just written, so it must follow those two lines.
  start_slide_line(figure);
  // Works for all three groups of candidates: 2, 8 and 14 all face direction 2.
  f.facing = static_cast<uint8_t>(k % 6);
  f.figureFlags |= kFlagSliding | kFlagFighting;
  if (troopsHooks.multiplayerOn()) troopsHooks.sendFindNachrueck(figure);
}

// The partner's direction: the enemy member with the figure's member number.
int partner_direction(int figure, const Troop& t, const Troop& e, Cell from) {
  // A figure missing from the list ends up with the last member number. The remainder wraps over a
  // smaller enemy troop: number 5 against 3 enemies picks entry 2. The caller has ruled out an
  // enemy count of 0.
  int i = 0;
  while (i < t.figureCount - 1 && t.figureList[i] != figure) ++i;
  const Figure* partner = figure_at(e.figureList[i % e.figureCount]);
  return partner ? hex_direction(from.col, from.row, partner->col, partner->row) : -1;
}

}  // namespace

void start_slide_line(int figure) {
  const Figure* f = figure_at(figure);
  FigureMotion* m = f ? figureMotions[figure] : nullptr;
  if (!m) return;
  m->moveDx = static_cast<int16_t>(std::abs(f->pixelX));
  m->moveDy = static_cast<int16_t>(std::abs(f->pixelY));
  // The signs point against the offset, toward 0: an offset of (28, -10) gives distances 28 and
  // 10, signs -1 and 1, total 28 and a starting error of 14.
  m->moveSignY = static_cast<int16_t>(f->pixelY < 1 ? 1 : -1);
  m->moveSignX = static_cast<int16_t>(f->pixelX < 1 ? 1 : -1);
  m->moveTotal = std::max(m->moveDx, m->moveDy);
  m->moveError = static_cast<int16_t>(m->moveTotal / 2);
  m->moveDone = 0;
}

int figure_close_up(int figure, int, int troop, int enemy) {
  const Troop* t = troop_at(troop);
  const Troop* e = troop_at(enemy);
  Figure* f = figure_at(figure);
  if (!t || !e || !f || t->figureCount == 0 || e->figureCount == 0) return 0;
  if (troopsHooks.multiplayerOn() && t->controller >= kFirstRemoteController) return 0;
  const Cell from{f->col, f->row};
  // A candidate lies up to two cells away and its own neighbours one further, so a margin of three
  // keeps the whole search on the map.
  if (from.col < kCloseUpEdge || from.row < kCloseUpEdge || from.col >= mapWidth - kCloseUpEdge ||
      from.row >= mapHeight - kCloseUpEdge)
    return 0;

  const Neighbours here = count_around(from, troop, enemy);
  int best = -1;
  Neighbours bestCount{-1, -1};
  for (int k = 0; k < kCandidates; ++k) {
    const Cell to = candidate(from, k);
    if (!usable(from, to, troop, figure)) continue;
    const Neighbours n = count_around(to, troop, enemy);
    // Enemies decide first and friends only break ties: 2 enemies and no friends beat 1 enemy and
    // 4 friends. On a full tie the lower candidate number stays.
    if (n.enemies > bestCount.enemies || (n.enemies == bestCount.enemies && n.friends > bestCount.friends)) {
      best = k;
      bestCount = n;
    }
  }
  // The figure moves only to gain enemies, or when no fighting friend is beside it now. With 1
  // enemy and 2 friends here, a cell with 1 enemy and 5 friends is not taken.
  if (best >= 0 && (bestCount.enemies > 0 || bestCount.friends > 0) &&
      (here.enemies < bestCount.enemies || here.friends == 0)) {
    const Cell to = candidate(from, best);
    move_figure(figure, *f, to, best);
    // move_figure has already updated the cell, so this marks the destination as seen.
    if (uint8_t* seen = visibilityMaps[t->controller == 1 ? 0 : 1]) seen[f->cell] = kSeen;
    return 1;
  }

  const int dir = partner_direction(figure, *t, *e, from);
  if (dir < 0) return 0;
  const Cell to = neighbour(from, dir);
  if (!usable(from, to, troop, figure)) return 0;
  move_figure(figure, *f, to, dir);
  return 1;
}
