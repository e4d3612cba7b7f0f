/*
 * Moves figures cell by cell without a stored path: every step is chosen afresh from the present
 * cell and the target. In the B_SMT_GO walk a figure takes its new cell at once, gets a pixel
 * offset, and walk_go_step then works that offset off over the following passes; pathStatus tells
 * whether such a step is under way. The B_SMT_MOVE handler changes cells only and draws no walk.
 * Both handlers count the figures not yet in place and let the troop go idle when a pass finds
 * none.
 */
#include "battle/troops/direct_moves.h"

#include "battle/troops/battle_group.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/close_up.h"
#include "battle/troops/facing_turn.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/line_steps.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kBlockWidth = 5;
constexpr int kStepPixels = 34;

using Place = HexCell;

Place neighbour(Place p, int dir) { return hex_neighbour(p, dir); }

int cell_of(Place p) { return p.row * mapWidth + p.col; }

// Both calls get only the figure's index, so the old cell is left before the position fields
// change and the new one is entered after.
void move_figure_to(int figure, Figure& f, Place p) {
  leave_cell(figure);
  f.col = static_cast<int16_t>(p.col);
  f.row = static_cast<int16_t>(p.row);
  f.cell = cell_of(p);
  enter_cell(figure);
}

// The map test must come first: column -1 of row 1 would otherwise become the index mapWidth - 1,
// a valid cell at the far end of row 0.
bool passable_step(Place to, Place from, int troop, int figure) {
  return cell_on_map(to.col, to.row) && step_cost(cell_of(to), cell_of(from), troop, figure) <= kFigureCostLimit;
}

// Indexes the map directly, so callers pass only a place that passable_step has accepted.
bool has_free_slot(Place p) { return free_slot(mapCells[cell_of(p)]) >= 0; }

// The second-ring direction between two neighbouring main directions (0 and 1 give 6, ...).
int ring_between(int a, int b) { return (a + 1) % 6 == b ? 6 + a : 6 + b; }

// Wraps to 0 after the last frame: with 4 frames, 2 goes to 3 and 3 to 0. With 0 frames the result
// is 0.
void advance_frame(Figure& f, int frames) {
  f.animFrame = static_cast<uint8_t>(frames > 0 && f.animFrame + 1 < frames ? f.animFrame + 1 : 0);
}

// Chooses the step of a figure toward its target: the passable neighbour that turns least from
// the direct direction, or the second-ring cell beyond it when the target lies to its side. -1
// when the figure must wait (nothing passable, or no free slot where it would stand).
int choose_step(int troop, int figure, Place from, Place target) {
  const int d = hex_direction(from.col, from.row, target.col, target.row);
  int best = -1;
  // The strict comparison keeps the lower direction when two neighbours turn equally far.
  for (int dir = 0; dir < 6; ++dir)
    if (passable_step(neighbour(from, dir), from, troop, figure) &&
        (best < 0 || facingDistance[d][dir] < facingDistance[d][best]))
      best = dir;
  if (best < 0) return -1;
  const Place n = neighbour(from, best);
  if (n.col != target.col || n.row != target.row) {
    const int side = hex_direction(n.col, n.row, target.col, target.row);
    // The target must lie one direction to either side of the step. With best 0, side 1 gives ring
    // 6 and side 5 gives ring 11.
    if (side == (best + 1) % 6 || side == (best + 5) % 6) {
      const int ring = ring_between(best, side);
      const Place r = neighbour(from, ring);
      if (passable_step(r, from, troop, figure) && has_free_slot(r)) return ring;
    }
  }
  // Free slots play no part in choosing best, so a full best cell makes the figure wait instead of
  // trying another neighbour.
  return has_free_slot(n) ? best : -1;
}

// The target of member j in B_SMT_GO: its own, or its place around the group leader.
Place go_target(int troop, int j, const FigureMotion& m) {
  Place p{m.targetCol, m.targetRow};
  // A troop without a leader, or one that leads its own group, keeps the member's own target.
  // Otherwise the place is worked out again from the leader's first figure, so it follows a moving
  // leader.
  const int leader = group_leader_of(troop);
  const Troop* g = leader >= 0 && leader != troop ? troop_at(leader) : nullptr;
  if (const Figure* lf = g ? member_figure(*g, 0) : nullptr) {
    int facing = 0;
    group_member_slot(lf->col, lf->row, troop, j, lf->facing, &p.col, &p.row, &facing);
  }
  return p;
}

// Starts a step of the figure; false when it has to wait.
bool start_go_step(int troop, int figure, Figure& f, FigureMotion& m, Place target) {
  const Place from{f.col, f.row};
  const int dir = choose_step(troop, figure, from, target);
  if (dir < 0) return false;
  move_figure_to(figure, f, neighbour(from, dir));
  // The cell has already changed, so the offset puts the picture back where it was. Adding, not
  // assigning, keeps any offset still left.
  f.pixelX += hexPixelSteps[dir].dx;
  f.pixelY -= hexPixelSteps[dir].dy;
  m.pathStatus = 1;
  start_pixel_line(m, f.pixelX, f.pixelY);
  m.animTicks = 1;
  m.lastDir = static_cast<uint8_t>(dir);
  m.moveCarry = 0;
  return true;
}

void walk_go_step(Troop& t, int ticks, Figure& f, FigureMotion& m) {
  // An airborne figure keeps its present animation and facing. A large figure on the ground has
  // frames 0, which holds it at frame 0.
  const bool ground = !figure_airborne(f);
  int frames = 0;
  if (ground && f.classLetter < kLargeFigureClass) {
    frames = anim_frames(f, kAnimWalk);
    f.animKind = kAnimWalk;
  } else if (!ground) {
    frames = anim_frames(f, f.animKind);
  }
  // The divisions truncate from left to right: ticks 3, speedPercent 50 and moveTotal 68 give 150
  // / 100 = 1, then 68 / 34 = 2 substeps. The next line stops the count at the end of the pixel
  // line.
  const int budget = ticks * t.speedPercent / 100 * m.moveTotal / kStepPixels;
  const int n = budget < pixel_line_rest(m) ? budget : pixel_line_rest(m);
  bool framed = false;
  for (int i = 0; i < n; ++i) {
    apply_pixel_step(f, pixel_substep(m));
    // animTicks starts a step at 1, so the first turn comes on the fourth substep and later ones
    // on every fifth. A long pass may turn several times but advances the frame once.
    if (m.animTicks++ > 3) {
      if (ground) f.facing = static_cast<uint8_t>(turn_facing(f.facing, m.lastDir));
      if (!framed) advance_frame(f, frames);
      framed = true;
      m.animTicks = 0;
    }
  }
  if (t.figureCount == 1 || (t.moveFlags & 1)) t.facing = static_cast<uint8_t>(f.facing % 6);
  if (pixel_line_done(m)) m.pathStatus = kPathNone;
}

void stand(Figure& f, int facing) {
  f.facing = static_cast<uint8_t>(facing);
  f.animFrame = 0;
  f.animKind = kAnimStand;
}

}  // namespace

// Every test comes before the first change, so a refused push leaves the figure and its troop as
// they were.
int push_figure_forward(int direction, int troop, int figure, int enemyTroop) {
  Figure* f = figure_at(figure);
  if (!f || !mapCells || direction < 0 || direction > 5) return 0;
  const Place from{f->col, f->row};
  const Place to = neighbour(from, direction);
  if (!passable_step(to, from, troop, figure) || !has_free_slot(to)) return 0;
  move_figure_to(figure, *f, to);
  set_troop_state(troop, B_KAMPF, enemyTroop);
  f->figureFlags |= kFlagSliding;
  f->pixelX = hexPixelSteps[direction].dx;
  f->pixelY = static_cast<int16_t>(-hexPixelSteps[direction].dy);
  return 1;
}

void smt_move_tick(int troop, int) {
  Troop* t = troop_at(troop);
  if (!t || !mapCells) return;
  // A moveTarget of 0x000A0014 means column 10, row 20. Member 7 then belongs at column 12, row
  // 21.
  const Place block{t->moveTarget >> 16, t->moveTarget & 0xffff};
  int moving = 0;
  for (int j = 0; j < troop_figure_count(*t); ++j) {
    Figure* f = member_figure(*t, j);
    const Place place{block.col + j % kBlockWidth, block.row + j / kBlockWidth};
    if (!f || (f->col == place.col && f->row == place.row)) continue;
    ++moving;
    const Place from{f->col, f->row};
    int dir = hex_direction(from.col, from.row, place.col, place.row);
    // Tries the direct direction first and then goes round one way: from 2 the order is 2, 1, 0,
    // 5, 4, 3.
    for (int k = 0; k < 6; ++k, dir = (dir + 5) % 6) {
      const Place n = neighbour(from, dir);
      if (!cell_on_map(n.col, n.row)) continue;
      const MapCell& c = mapCells[cell_of(n)];
      // Slot 0 must be empty because the figure is written straight into it below, without
      // enter_cell.
      if (terrain_cost(0, c.terrain) >= kImpassable || c.figureSlots[0] != 0) continue;
      leave_cell(t->figureList[j]);
      f->col = static_cast<int16_t>(n.col);
      f->row = static_cast<int16_t>(n.row);
      f->cell = cell_of(n);
      mapCells[cell_of(n)].figureSlots[0] = t->figureList[j];
      break;
    }
  }
  // A figure that arrives in this pass was still counted, so the troop goes idle one pass later at
  // the earliest.
  if (moving == 0) t->state = B_NIX;
}

void smt_go_tick(int troop, int ticks) {
  Troop* t = troop_at(troop);
  if (!t || !mapCells) return;
  int moving = 0;
  for (int j = 0; j < troop_figure_count(*t); ++j) {
    const int figure = t->figureList[j];
    Figure* f = figure_at(figure);
    FigureMotion* m = f ? figureMotions[figure] : nullptr;
    if (!m) continue;
    if (m->pathStatus == kPathNone) {
      const Place target = go_target(troop, j, *m);
      if (f->col == target.col && f->row == target.row) {
        // Turning uses the six main facings; a half facing first counts as the main one below it.
        f->facing = static_cast<uint8_t>(troopsHooks.meleeTurn(f->facing % 6, t->facing % 6));
        f->animFrame = 0;
        f->animKind = kAnimStand;
        continue;
      }
      // A figure that has to wait counts as moving too, which keeps the troop in this state so
      // that it tries again next pass.
      ++moving;
      if (!start_go_step(troop, figure, *f, *m, target)) continue;
    } else {
      ++moving;
    }
    // A step begun just above already walks its first pixels in this pass.
    walk_go_step(*t, ticks, *f, *m);
  }
  if (moving != 0) return;
  const int leader = group_leader_of(troop);
  const Troop* g = leader >= 0 && leader != troop ? troop_at(leader) : nullptr;
  // While the leader is busy its figures may still move and shift the places of this troop, so the
  // state stays.
  if (g && g->state != B_NIX) return;
  t->state = B_NIX;
  for (int j = 0; j < troop_figure_count(*t); ++j)
    if (Figure* f = member_figure(*t, j)) stand(*f, t->facing % 6);
}
