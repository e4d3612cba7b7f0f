/*
 * Turns an order for a short run into targets in the figures' motion records; no figure changes
 * its cell here. Both entry points work alike: they pick a cell, let aim_members reset the records
 * and set the targets, then put the troop into B_LAUFEN with its target facing and formation. The
 * keyboard step goes on to scroll the view and to pass the move along the chain of linked troops,
 * while the flight from fire tells the peers in a network game. step_troop holds worldLock for its
 * whole run; flee_from_fire takes no lock itself.
 */
#include "battle/troops/step_troop.h"

#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"

namespace {

constexpr int kFleeNearest = 2;
constexpr int kFleeFarthest = 5;
// Leader map pixels and the view margins that make the view follow it.
constexpr int kLeaderOffsetX = 294;
constexpr int kLeaderOffsetY = 238;
constexpr int kViewLeft = 120, kViewRight = 900, kViewTop = 150, kViewBottom = 700;
constexpr int kScrollX = 512, kScrollY = 384;

struct Place {
  int col, row;
};

Place neighbour(Place p, int dir) {
  const HexStep& s = hexNeighbours[p.row & 1][dir];
  return {p.col + s.dx, p.row + s.dy};
}

// Sets the members up for the formation mover's run: member 0 (or every member, with `each`)
// aims at the cell `aim` gives it; a leader that already has a path keeps it.
template <class Aim>
void aim_members(Troop& t, Aim aim) {
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const int figure = t.figureList[i];
    const Figure* f = figure_at(figure);
    FigureMotion* m = f ? figureMotions[figure] : nullptr;
    if (!m || (m->isLeader == 1 && m->pathStatus != kPathNone)) continue;
    // The old target is the default, so a member for which `aim` returns false keeps it, although
    // its path state is still reset below.
    Place target{m->targetCol, m->targetRow};
    if (aim(i, *f, &target)) {
      m->targetCol = static_cast<int16_t>(target.col);
      m->targetRow = static_cast<int16_t>(target.row);
    }
    m->pathStatus = 0;
    m->pathStep = 0;
    m->isLeader = 0;
    m->stepFlags = 0;
    m->slotCol = f->col;
    m->slotRow = f->row;
  }
}

void follow_with_view(const Figure& leader) {
  int32_t vx = 0, vy = 0;
  // The scroll position is read once, so both axes are judged by the view as it was before any
  // scrolling. With vx = 0 a leader at pixel 1000 lies beyond 900 and the view moves 512 to the
  // right.
  troopsHooks.viewScroll(&vx, &vy);
  const int x = leader.col * kCellPixelWidth + kLeaderOffsetX;
  const int y = leader.row * kRowPixelHeight + kLeaderOffsetY;
  if (x < vx + kViewLeft) troopsHooks.scrollView(-kScrollX, 0);
  if (x > vx + kViewRight) troopsHooks.scrollView(kScrollX, 0);
  if (y < vy + kViewTop) troopsHooks.scrollView(0, -kScrollY);
  if (y > vy + kViewBottom) troopsHooks.scrollView(0, kScrollY);
}

// The other troops of the group that `troop` leads take their places around `next`.
void place_group_members(int troop, Place next, int direction) {
  if (group_leader_of(troop) != troop) return;
  // The low 16 bits of groupLink name the next troop of the chain. The walk ends at kGroupEnd, at
  // a dead troop or a zero link, and at the latest after kRegimentSlots troops, so a circular
  // chain cannot hang it.
  int m = static_cast<int>(static_cast<uint32_t>(troops[troop]->groupLink.get()) & 0xffff);
  for (int walked = 0; walked < kRegimentSlots && m != kGroupEnd && troop_at(m); ++walked) {
    Troop& M = *troops[m];
    if (M.figureCount == 0 || M.groupLink.get() == 0) break;
    Place place = next;
    int facing = direction;
    group_member_slot(next.col, next.row, m, 0, direction, &place.col, &place.row, &facing);
    for (int i = 0; i < troop_figure_count(M); ++i)
      if (FigureMotion* fm = figureMotions[M.figureList[i]]; fm && figure_at(M.figureList[i])) {
        fm->isLeader = 0;
        fm->pathStatus = 0;
        fm->pathDirs[0] = 0;
      }
    // Only figure 0 is given the place as its target; the other figures just have their paths
    // cleared.
    if (FigureMotion* lm = member_figure(M, 0) ? figureMotions[M.figureList[0]] : nullptr) {
      lm->targetCol = static_cast<int16_t>(place.col);
      lm->targetRow = static_cast<int16_t>(place.row);
    }
    M.state = B_LAUFEN;
    M.targetFacing = static_cast<uint8_t>(facing);
    M.targetFormation = M.formation;
    m = static_cast<int>(static_cast<uint32_t>(M.groupLink.get()) & 0xffff);
  }
}

// The first cell 2..5 steps from the leader in direction `dir` that a burning troop may run to.
bool flee_cell(int troop, int leaderFigure, const Figure& leader, int dir, Place* out) {
  Place p{leader.col, leader.row};
  const int from = leader.row * mapWidth + leader.col;
  for (int steps = 1; steps <= kFleeFarthest; ++steps) {
    p = neighbour(p, dir);
    if (!cell_on_map(p.col, p.row)) return false;
    // The adjacent cell is passed over without a look at fire or cost, but it has to be on the map
    // for the search to go on.
    if (steps < kFleeNearest) continue;
    const int cell = p.row * mapWidth + p.col;
    if (cellAreas && (cellAreas[cell].areaBits & kBurningBits)) continue;
    // The cost is asked as if the leader entered this cell straight from its own; the costs of the
    // cells between are not added up.
    if (step_cost(cell, from, troop, leaderFigure) > kFigureCostLimit) continue;
    *out = p;
    return true;
  }
  return false;
}

}  // namespace

void step_troop(int troop, int direction) {
  WorldLockGuard lock(worldLock);  // called from the battle window on the main thread
  Troop* t = troop_at(troop);
  if (!t || t->figureCount == 0 || !mapCells) return;
  // Brings any integer into 0..5: -1 becomes 5 and 7 becomes 1.
  const int dir = (direction % 6 + 6) % 6;
  // Set before the map check, so a troop at the edge still turns even when it cannot step.
  t->facing = static_cast<uint8_t>(dir);
  const Figure* lead = member_figure(*t, 0);
  if (!lead) return;
  const Place next = neighbour({lead->col, lead->row}, dir);
  if (!cell_on_map(next.col, next.row)) return;
  t->state = B_LAUFEN;
  t->targetFacing = static_cast<uint8_t>(dir);
  t->targetFormation = t->formation;
  // The members aim from their own cells and not from the leader's, so the troop shifts as a
  // block.
  aim_members(*t, [dir](int, const Figure& f, Place* target) {
    *target = neighbour({f.col, f.row}, dir);
    return true;
  });
  follow_with_view(*lead);
  place_group_members(troop, next, dir);
}

void flee_from_fire(int troop) {
  Troop* t = troop_at(troop);
  const Figure* lead = t ? member_figure(*t, 0) : nullptr;
  if (!lead || !mapCells) return;
  for (int k = 0; k < 6; ++k) {
    // With facing 4 the order is 4, 5, 0, 1, 2, 3. The first direction with a usable cell wins,
    // even if a later one has a nearer cell.
    const int dir = (t->facing % 6 + k) % 6;
    Place c{};
    if (!flee_cell(troop, t->figureList[0], *lead, dir, &c)) continue;
    aim_members(*t, [c](int i, const Figure&, Place* target) {
      if (i == 0) *target = c;
      return i == 0;
    });
    t->state = B_LAUFEN;
    t->targetFacing = static_cast<uint8_t>(dir);
    t->targetFormation = t->formation;
    // Sent after the state is set, because the message carries it.
    if (troopsHooks.multiplayerOn()) troopsHooks.sendUnitGoto(troop, t->formation, dir, t->state, t->groupFormation);
    return;
  }
}
