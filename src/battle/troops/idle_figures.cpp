#include "battle/troops/idle_figures.h"

#include <cstdlib>

#include "battle/troops/cell_marks.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kFormationHorde = 1;
constexpr int kFormationKarree = 2;
constexpr uint8_t kFlagUpperLevel = 0x04;
constexpr int kCoverAltitudeBelow = 20;

// Moves v toward target by at most `step`; true when it moved.
bool slide(les16& v, int target, int step) {
  const int now = v;
  if (now == target) return false;
  if (std::abs(target - now) <= step)
    v = static_cast<int16_t>(target);
  else
    v = static_cast<int16_t>(now < target ? now + step : now - step);
  return true;
}

int karree_size_class(int figuresInTroop) {
  if (figuresInTroop < 6) return -1;
  if (figuresInTroop <= 7) return 0;
  if (figuresInTroop <= 10) return 1;
  if (figuresInTroop <= 12) return 2;
  return 3;
}

// Members 1..6 of a block stand around the leader, in directions 0..5.
void keep_block_shape(const Troop& t, int member, int figure) {
  const Figure* leader = figure_at(troop_member(t, 0));
  Figure* f = figure_at(figure);
  if (!leader || !f) return;
  const HexStep& s = hexNeighbours[leader->row & 1][member - 1];
  const int col = leader->col + s.dx;
  const int row = leader->row + s.dy;
  if (!map_cell_at(col, row) || (f->col == col && f->row == row)) return;
  leave_cell(figure);
  f->col = static_cast<int16_t>(col);
  f->row = static_cast<int16_t>(row);
  f->cell = row * mapWidth + col;
  enter_cell(figure);
}

void correct_facing(const Troop& t, int member, Figure& f) {
  if (t.formation == kFormationKarree) {
    const int sizeClass = karree_size_class(troop_figure_count(t));
    if (sizeClass < 0) return;
    const int offset = troopsHooks.karreeFacing(sizeClass, member);
    if (offset < 0) return;
    f.facing = static_cast<uint8_t>(troopsHooks.meleeTurn(f.facing, (offset + t.facing) % 6));
  } else if (t.fullStrength == 1 || (t.formation != 0 && t.formation != kFormationHorde && f.facing != t.facing)) {
    f.facing = static_cast<uint8_t>(troopsHooks.meleeTurn(f.facing, t.facing));
  }
}

// The troop of the figure in the cell's main slot, -1 for none.
int main_slot_troop(int cell) {
  const Figure* other = figure_at(mapCells[cell].figureSlots[0]);
  return other ? other->troop : -1;
}

// Sets the troop off in formation toward the cell two steps ahead of its leader.
void move_on(Troop& t) {
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const int f = troop_member(t, i);
    FigureMotion* m = f > 0 && f < kFigureSlots ? figureMotions[f] : nullptr;
    if (!m || !figures[f]) continue;
    m->isLeader = 0;
    m->pathStatus = 0;
    m->pathDirs[0] = 0;
  }
  const int leader = troop_member(t, 0);
  Figure* lead = figure_at(leader);
  FigureMotion* motion = lead ? figureMotions[leader] : nullptr;
  if (!lead || !motion) return;
  int col = lead->col, row = lead->row;
  hex_step(&col, &row, t.facing % 6);
  hex_step(&col, &row, t.facing % 6);
  motion->targetCol = static_cast<int16_t>(col);
  motion->targetRow = static_cast<int16_t>(row);
  lead->facing = t.facing;
  t.state = B_BEWEGEN;
  t.targetFacing = t.facing;
  t.targetFormation = t.formation;
}

bool may_share_with(int other) {
  if (other < 0 || other >= kTroopSlots || !troops[other]) return false;
  const int s = troops[other]->state;
  return s == B_NIX || s == B_BESCHUSS || s == B_FERNKAMP;
}

}  // namespace

void idle_figure_tick(int mode, int troop, int member, int /*reserved*/, int step) {
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  Troop& t = *troops[troop];
  const int figure = troop_member(t, member);
  Figure* f = figure_at(figure);
  if (!f) return;

  if ((t.moveFlags & 1) && member >= 1 && member <= 6) keep_block_shape(t, member, figure);
  if (t.facing >= 6) t.facing = static_cast<uint8_t>(t.facing - 6);
  if (f->facing >= 6) f->facing = static_cast<uint8_t>(f->facing - 6);

  const uint8_t facingBefore = f->facing;
  if (mode & 1) correct_facing(t, member, *f);
  bool changed = f->facing != facingBefore;
  FigureMotion* motion = figureMotions[figure];
  if (motion) motion->lastDir = f->facing;

  bool shared = false;
  int otherTroop = -1;
  const int cell = f->cell;
  if (map_cell_at(f->col, f->row) && cell >= 0 && cell < mapCellCount) {
    if (mapCells[cell].terrain == kWallTerrain) {
      f->figureFlags |= kFlagUpperLevel;
      if (f->altitude < kCoverAltitudeBelow) f->altitude = static_cast<uint8_t>(cell_cover(cell));
    }
    const int slot = figure_slot_in_cell(cell, figure);
    if (slot == 0) {
      changed |= slide(f->pixelX, 0, step);
      changed |= slide(f->pixelY, 0, step);
    } else if (slot > 0 && mapCells[cell].figureSlots[0] == 0) {
      // A side figure moves up into the freed main place (and slides to its centre from there).
      mapCells[cell].figureSlots[0] = static_cast<uint16_t>(figure);
      mapCells[cell].figureSlots[slot] = 0;
      changed = true;
    } else if (slot > 0) {
      const int side = slot == 1 ? kSideSlotPixels : -kSideSlotPixels;
      // Both axes slide in this tick, so neither call may be skipped.
      const bool slidX = slide(f->pixelX, side, step);
      const bool slidY = slide(f->pixelY, 0, step);
      const bool sliding = slidX || slidY;
      changed |= sliding;
      otherTroop = main_slot_troop(cell);
      shared = otherTroop >= 0 && otherTroop != troop;
      // Which figure steps out where is its owner's to say: the cells' slots fill in another
      // order on each copy.
      if (slot == 2 && sliding && actor_applies_here(troop) && step_out_of_cell(troop, figure) &&
          troopsHooks.multiplayerOn())
        troopsHooks.sendFindNachrueck(figure);
    }
  }

  // A resting troop that shares its cells moves on at its owner's word alone: another copy may see
  // the troops share no cell, or see it a pass later.
  if (shared && t.state == B_NIX && may_share_with(otherTroop) && actor_applies_here(troop)) {
    move_on(t);
    if (troopsHooks.multiplayerOn())
      troopsHooks.sendUnitGoto(troop, t.targetFormation, t.targetFacing, t.state, t.groupFormation);
  }
  if (!changed && motion) motion->arrivals = 1;
}
