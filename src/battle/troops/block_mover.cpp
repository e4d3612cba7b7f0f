/*
 * Advances a block of figures along its stored path, one pass per call of move_troop_on_path. That
 * handler builds a Block and picks the phase from TroopPath: `last` may hold a marker for no path
 * or a requested one, and turnCounter 0 or 255 stands for the gap between two steps. start_step
 * puts all figures into their new cells at once and gives them a pixel offset, which run_substeps
 * works off in this pass and, through continue_step, in later ones. A used-up path goes to
 * plan_or_arrive, and end_move runs on the pass after `last` became kPathNone.
 */
#include "battle/troops/block_mover.h"

#include "battle/troops/cell_contest.h"
#include "battle/troops/cell_entry.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/facing_turn.h"
#include "battle/troops/formation.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/line_steps.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/state_handlers.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kMinDivisor = 50;
constexpr int kMaxDivisor = 1600;  // swamp (400) on a slowing cell (x4)
constexpr int kChargeRange = 10;
constexpr int kTurnPace = 3;  // figures turn and animate when the sub-step counter passes this

// Lives for one pass: it refers to the troop's own records, and charging is worked out anew each
// time.
struct Block {
  int troop;
  Troop& t;
  TroopPath& p;
  int leader;  // figure index of member 0
  Figure& lf;
  FigureMotion& lm;
  bool charging;  // an attack closer than 10 cells moves at double speed
};

bool runs(const Troop& t) { return t.state == B_LAUFEN || t.state == B_FLUCHT_2; }

// The carry is kept in the motion record as a signed byte; read back it is the byte's unsigned
// value, so a carry above 127 never lowers a budget.
int carry_of(const FigureMotion& m) { return m.moveCarry & 0xff; }

template <class Each>
void each_figure(const Block& b, Each each) {
  for (int i = 0; i < troop_figure_count(b.t); ++i) {
    const int figure = b.t.figureList[i];
    if (Figure* f = figure_at(figure)) each(figure, *f);
  }
}

void stand_leader(Block& b) {
  if (figure_airborne(b.lf)) return;
  b.lf.animFrame = 0;
  b.lf.facing = static_cast<uint8_t>(b.lf.facing % 6);
  b.lf.animKind = kAnimStand;
}

// Frame count of the walk for the leader: the walking animation of a ground leader, else that of
// its current kind (at least 1).
int walk_frames(const Figure& lf) {
  if (!figure_airborne(lf) && anim_frames(lf, kAnimWalk) > 0) return anim_frames(lf, kAnimWalk);
  const int frames = anim_frames(lf, lf.animKind);
  return frames > 0 ? frames : 1;
}

int pass_budget(const Block& b, int ticks, int divisor) {
  return move_budget(b.t, ticks, divisor) * (b.charging ? 2 : 1);
}

// One pixel step is taken from the leader's motion and applied to every figure, so the block keeps
// its shape. turnCounter starts a step at 1, so figures turn on the fourth sub-step and on every
// fifth after it within that pass.
void run_substeps(Block& b, int n, int frames, bool animateFlyers) {
  const bool animate = animateFlyers || b.lf.animKind != kAnimFly;
  for (int i = 0; i < n; ++i) {
    const PixelStep s = pixel_substep(b.lm);
    each_figure(b, [s](int, Figure& f) { apply_pixel_step(f, s); });
    if (b.p.turnCounter++ <= kTurnPace) continue;
    b.p.turnCounter = 0;
    const int dir = b.p.curDir;
    each_figure(b, [dir, frames, animate](int, Figure& f) {
      f.facing = static_cast<uint8_t>(turn_facing(f.facing, dir));
      if (animate) f.animFrame = static_cast<uint8_t>(f.animFrame + 1 < frames ? f.animFrame + 1 : 0);
    });
    b.t.facing = static_cast<uint8_t>(b.lf.facing % 6);
  }
}

// A figure not found in its recorded cell: when it stands in another cell's slot, its records
// follow that cell. True when it was found elsewhere.
bool found_elsewhere(int figure, Figure& f) {
  for (int cell = 0; cell < mapCellCount; ++cell)
    for (const le16& s : mapCells[cell].figureSlots)
      if (s == figure) {
        f.cell = cell;
        f.col = static_cast<int16_t>(cell % mapWidth);
        f.row = static_cast<int16_t>(cell / mapWidth);
        return true;
      }
  return false;
}

bool blocked(const Block& b, int dir) {
  bool free = true;
  each_figure(b, [&](int figure, Figure& f) {
    const HexStep& s = hexNeighbours[f.row & 1][dir];
    const int col = f.col + s.dx, row = f.row + s.dy;
    if (free && (!cell_on_map(col, row) || can_enter_cell(b.troop, figure, row * mapWidth + col) != kEnterFree))
      free = false;
  });
  return !free;
}

void count_blocked(Block& b) {
  // With waitCount from 0, nine passes wait and the tenth sets step past last, which sends the
  // next pass to plan_or_arrive.
  if (b.p.waitCount++ >= kBlockedPasses) b.p.step = static_cast<uint8_t>(b.p.last + 1);
}

void start_step(Block& b, int ticks) {
  const int d = b.p.dirs[b.p.step];
  const int d6 = d % 6;
  b.p.curDir = static_cast<uint8_t>(d);
  if (!(b.t.moveFlags & 1)) {
    const int facing = b.t.facing % 6;
    // A facing covers its own direction and the next one. For facing 2, directions 2 and 3 go on,
    // 5 only flips the facing, and 0, 1 and 4 need a wheel.
    if (d6 != facing && d6 != (facing + 1) % 6) {
      if (d6 == (facing + 3) % 6) {
        b.t.facing = static_cast<uint8_t>(d6);
      } else {
        // The wheel leaves step as it is, so the same direction is tried again afterwards; a wheel
        // without room counts as a blocked pass.
        if (!wheel_block(b.troop, d6)) count_blocked(b);
        return;
      }
    }
  }
  bool started = false;
  each_figure(b, [&](int figure, Figure& f) {
    if (!started && figure_enters_cell(figure, f.cell, f.col, f.row)) started = true;
  });
  if (started) return;
  if (blocked(b, d)) {
    count_blocked(b);
    return;
  }
  b.p.waitCount = 0;

  // Every figure must be where its records say before any of them moves.
  bool misplaced = false;
  each_figure(b, [&](int figure, Figure& f) {
    if (cell_index_ok(f.cell) && figure_slot_in_cell(f.cell, figure) >= 0) return;
    misplaced |= found_elsewhere(figure, f);
  });
  if (misplaced) {
    // The path no longer fits the corrected records, so it is dropped and the next pass ends the
    // move.
    b.p.last = kPathNone;
    return;
  }
  const bool runningAnim = b.t.state == B_LAUFEN || b.t.state == B_FASTUNIT;
  // All figures leave before the first one enters, so a figure can take a slot that another of the
  // block gives up in the same step.
  each_figure(b, [&](int figure, Figure& f) {
    if (cell_index_ok(f.cell)) leave_cell(figure);
  });
  each_figure(b, [&](int figure, Figure& f) {
    f.pixelX = hexPixelSteps[d].dx;
    f.pixelY = static_cast<int16_t>(-hexPixelSteps[d].dy);
    if (!figure_airborne(f)) f.animKind = runningAnim && anim_frames(f, kAnimRun) ? kAnimRun : kAnimWalk;
    // The neighbour offsets depend on the parity of the old row, so they are looked up before row
    // changes; enter_cell comes after the new cell is recorded.
    const HexStep& s = hexNeighbours[f.row & 1][d];
    f.col += s.dx;
    f.row += s.dy;
    f.cell = f.row * mapWidth + f.col;
    enter_cell(figure);
    mark_cell_seen(b.t, f.cell);
  });

  b.p.endOffsetX = 0;
  b.p.endOffsetY = 0;
  start_pixel_line(b.lm, b.lf.pixelX, b.lf.pixelY);
  b.p.turnCounter = 1;
  // lf.cell is already the entered cell. Its divisor is kept in speed, so continue_step uses the
  // same one until the step is done.
  const int divisor = step_divisor(b.lf.cell, figure_airborne(b.lf));
  b.lm.speed = static_cast<int16_t>(divisor);
  int budget = pass_budget(b, ticks, divisor) + carry_of(b.lm);
  if (budget > pixel_line_rest(b.lm)) budget = pixel_line_rest(b.lm);
  run_substeps(b, budget, walk_frames(b.lf), true);
  // Keeps the counter off 0, which run_substeps may leave and which would make the next pass start
  // a new step inside this one.
  ++b.p.turnCounter;
}

void continue_step(Block& b, int ticks) {
  const int budget = pass_budget(b, ticks, b.lm.speed);
  const int rest = pixel_line_rest(b.lm);
  int n = budget;
  if (rest < budget) {
    n = rest > 0 ? rest : 0;
    // Sub-steps left over go to the next step: budget 30 with rest 12 walks 12 and carries 18.
    b.lm.moveCarry = static_cast<int8_t>(budget - n);
  } else {
    b.lm.moveCarry = 0;
  }
  run_substeps(b, n, walk_frames(b.lf), false);
  ++b.p.turnCounter;
  if (!pixel_line_done(b.lm)) return;
  b.p.turnCounter = 0;
  b.p.waitCount = 0;
  ++b.p.step;
  figure_enters_cell(b.leader, b.lf.cell, b.lf.col, b.lf.row);
}

void end_attack(Block& b) {
  set_troop_state(b.troop, B_NIX, b.troop);
  set_formation(b.troop, b.t.formation, b.t.facing, -1, -1, 0);
}

// The path is used up: arrive near the target, or ask for a new path.
void plan_or_arrive(Block& b) {
  int col = 0, row = 0;
  if (b.t.state == B_ATTACK) {
    const int target = b.t.targetTroop;
    if (target < 0 || target >= kRegimentSlots || !troops[target] || troops[target]->figureCount == 0) {
      end_attack(b);
      return;
    }
    // Taken anew at each planning, so the path follows a target that moves.
    troop_centre(target, &col, &row);
  } else {
    // The column sits in the high half and the row in the low half: 0x000A0014 is column 10, row
    // 20.
    col = static_cast<uint32_t>(b.t.moveTarget.get()) >> 16;
    row = b.t.moveTarget & 0xffff;
  }
  const int dc = b.lf.col - col, dr = b.lf.row - row;
  if (dc > -4 && dc < 4 && dr > -4 && dr < 4) {
    b.p.last = kPathNone;
    if (b.t.hasEventCode) pathRequests.Push(-1, -1, -1, -1, b.troop, -1);
    return;
  }
  // A refused request leaves kPathNone, and the next pass ends the move where the troop stands.
  b.p.last = pathRequests.Push(b.lf.col, b.lf.row, col, row, b.troop, 0) ? kPathRequested : kPathNone;
}

void wait_for_path(Block& b) {
  if (pathRequests.IsPending(b.troop)) return;
  // Counts only passes in which the request is no longer queued but the path still carries the
  // requested marker.
  if (b.p.waitCount++ <= kGiveUpPasses) return;
  b.p.last = kPathNone;
  stand_leader(b);
  end_walk(b.troop);
}

// The first object of type 45 with a first parameter above 7 within two steps of a figure.
constexpr int kTransportType = 45;
constexpr int kLoadedTransport = 47;

int transport_near(const Troop& t) {
  static const int kSecondSteps[6][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  const int slots = map_object_slots();
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const Figure* f = member_figure(t, i);
    if (!f) continue;
    int places[19][2];
    int n = 0;
    places[n][0] = f->col;
    places[n++][1] = f->row;
    for (int d = 0; d < kHexDirections; ++d) {
      const HexStep& s = hexNeighbours[f->row & 1][d];
      places[n][0] = f->col + s.dx;
      places[n++][1] = f->row + s.dy;
    }
    for (const auto& pair : kSecondSteps) {
      const HexStep& a = hexNeighbours[f->row & 1][pair[0]];
      const int mc = f->col + a.dx, mr = f->row + a.dy;
      const HexStep& b2 = hexNeighbours[mr & 1][pair[1]];
      places[n][0] = mc + b2.dx;
      places[n++][1] = mr + b2.dy;
    }
    for (const auto& p : places) {
      if (!cell_on_map(p[0], p[1])) continue;
      // Ends the walk of an object chain that runs in a circle.
      int guard = slots;
      for (int o = mapCells[p[1] * mapWidth + p[0]].firstObject; o >= 1 && o < mapObjectCount && guard-- > 0;
           o = mapObjects[o].next) {
        if (mapObjects[o].type == kTransportType && mapObjects[o].params[0] > 7) return o;
      }
    }
  }
  return 0;
}

void end_move(Block& b) {
  b.p.last = kPathNone;
  b.t.facing = static_cast<uint8_t>(b.t.targetFacing % 6);
  stand_leader(b);
  end_walk(b.troop);
  const int transport = transport_near(b.t);
  if (!transport) return;
  mapObjects[transport].extra = static_cast<int16_t>(b.troop);
  // The new type hides the transport from transport_near, so no second troop boards it.
  mapObjects[transport].type = kLoadedTransport;
  b.t.transportRef = -1;
  each_figure(b, [](int figure, Figure& f) {
    if (cell_index_ok(f.cell)) leave_cell(figure);
  });
  troopsHooks.commandBarReset();
  b.t.state = kStateAboardTransport;
}

}  // namespace

int step_divisor(int cell, bool airborne) {
  if (airborne || !cell_index_ok(cell)) return kNormalDivisor;
  int divisor = kNormalDivisor;
  switch (mapCells[cell].terrain) {
    case 4:
    case 6:
    case 15: divisor = 400; break;
    case 10:
    case 11: divisor = 200; break;
    default: break;
  }
  // Multiplies whatever the terrain gave: 200 becomes 800, and 400 becomes the top value of 1600.
  if (cellAreas && (cellAreas[cell].complexRef & kSlowStepBit)) divisor *= 4;
  return divisor;
}

int move_budget(const Troop& t, int ticks, int divisor) {
  const int v = runs(t) ? t.speed2 : t.speed;
  // Whole sub-steps only: 4 ticks at speed 50 give 10 at divisor 100 and 2 at divisor 400.
  const int budget = ticks * v * 5 / (divisor > 0 ? divisor : kNormalDivisor);
  return budget > 0 ? budget : 0;
}

void move_troop_on_path(int troop, int ticks) {
  Troop* t = troop_at(troop);
  TroopPath* p = t ? troopPaths[troop] : nullptr;
  if (!p || !mapCells) return;
  t->fightMode = 0;
  const int leader = troop_member(*t, 0);
  Figure* lf = figure_at(leader);
  FigureMotion* lm = lf ? figureMotions[leader] : nullptr;
  if (!lm) {
    p->last = kPathNone;
    t->facing = static_cast<uint8_t>(t->targetFacing % 6);
    end_walk(troop);
    return;
  }
  const int target = t->targetTroop;
  const bool charging = t->state == B_ATTACK && target >= 0 && target < kRegimentSlots && troops[target] &&
                        troops[target]->figureCount != 0 && troop_distance(troop, target) < kChargeRange;
  Block b{troop, *t, *p, leader, *lf, *lm, charging};
  // speed holds the divisor of the running step; a value out of range would give the block a wrong
  // pace, so it falls back to normal.
  if (lm->speed < kMinDivisor || lm->speed > kMaxDivisor) lm->speed = kNormalDivisor;
  if (charging) {
    t->attackFlags |= 1;
  } else {
    t->attackFlags &= static_cast<uint8_t>(~1);
  }

  // The two markers are tested first, because `last` is a step index only when it is neither of
  // them.
  if (p->last == kPathNone) {
    end_move(b);
  } else if (p->last == kPathRequested) {
    wait_for_path(b);
  } else if (p->step <= p->last && p->step < kTroopPathDirs && p->dirs[p->step] < kPathEnd) {
    if (p->turnCounter == 0 || p->turnCounter == 255) {
      start_step(b, ticks);
    } else {
      continue_step(b, ticks);
    }
  } else {
    plan_or_arrive(b);
  }
}
