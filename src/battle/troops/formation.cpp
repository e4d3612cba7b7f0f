/*
 * Plans a formation on a scratch copy of the troop and hands the result to the real one as walking
 * targets. set_formation copies the troop into slot kPlanningTroop, lay_out shapes and turns the
 * copy, place_copy looks for a spot where it fits, and apply_plan writes the planned cells into
 * the real figures' motions. The real figures stay in their cells until something moves them. The
 * copy is shared by all calls, so it is used under formationLock.
 */
#include "battle/troops/formation.h"

#include <mutex>

#include "battle/troops/formation_layout.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

plat::CriticalSection formationLock;

namespace {

// Controllers above this are remote, which agrees with the first remote controller, 5, in
// fire_shot.
constexpr int kRemoteController = 4;
constexpr int kSendToAll = 2;
constexpr int kFacings = 6;

bool on_map(int col, int row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }

void send_set_form(int troop, int code, int facing, int col, int row, int mode) {
  uint8_t payload[kSetFormBytes];
  // The order is the message layout: six 32-bit little-endian values at offsets 0 to 20. The
  // receiver must read them in the same order.
  const int values[] = {troop, code, facing, col, row, mode};
  for (int i = 0; i < 6; ++i) store_le<int32_t>(payload + 4 * i, values[i]);
  troopsHooks.gamecomSend(kSendToAll, payload, kSetFormBytes, kMsgSetForm);
}

// Lays the copy out around its leader at the origin and turns it by `turns` sixths.
bool lay_out(Troop& copy, int code, int n, int turns) {
  for (int m = 0; m < n; ++m) {
    MemberPlace p;
    if (!formation_member_place(code, n, m, &p)) return false;
    Figure* f = figure_at(troop_member(copy, m));
    if (!f) continue;
    f->col = static_cast<int16_t>(p.col);
    f->row = static_cast<int16_t>(p.row);
    f->facing = static_cast<uint8_t>(p.facing);
  }
  // rotate_troop takes degrees, so 2 turns become 120; a multiple of 6 needs no turning.
  if (turns % kFacings) rotate_troop(kPlanningTroop, turns % kFacings * 60);
  return true;
}

// Every member of the copy on the map and on a cell it may stand on.
bool copy_fits(const Troop& copy, int troop) {
  for (int m = 0; m < troop_figure_count(copy); ++m) {
    const int index = troop_member(copy, m);
    const Figure* f = figure_at(index);
    if (!f) continue;
    // Must come before step_cost, because a column off the map would give the index of a cell in
    // another row.
    if (!on_map(f->col, f->row)) return false;
    // The cost is asked for the real troop's number but with the copy's figure, and -1 says that
    // there is no cell it comes from.
    if (step_cost(f->row * mapWidth + f->col, -1, troop, index) > kMaxStandCost) return false;
  }
  return true;
}

// Tries the 19 places around (col, row) for the copy as it is laid out now.
bool place_copy(const Troop& copy, int troop, int col, int row) {
  for (int i = 0; i < kPlacementCandidates; ++i) {
    int c = 0, r = 0;
    placement_candidate(col, row, i, &c, &r);
    // Each candidate is passed as a map cell, not as a difference from the one before. When none
    // fits, the copy stays at the last one tried.
    shift_troop_figures(kPlanningTroop, c, r);
    if (copy_fits(copy, troop)) return true;
  }
  return false;
}

void set_upper_level(const Troop& copy, bool upper) {
  for (int m = 0; m < troop_figure_count(copy); ++m)
    if (Figure* f = figure_at(troop_member(copy, m)))
      f->figureFlags = static_cast<uint8_t>(upper ? f->figureFlags | 0x04 : f->figureFlags & ~0x04);
}

// Pairs the members by position in the list: real member m walks to the cell planned for member m
// of the copy. Old path, wait and arrival values are cleared so that nothing of an earlier march
// carries over.
void apply_plan(int troop, const Troop& copy, int code) {
  Troop& t = *troops[troop];
  for (int m = 0; m < troop_figure_count(copy); ++m) {
    const int index = troop_member(t, m);
    const Figure* f = figure_at(index);
    const Figure* planned = figure_at(troop_member(copy, m));
    FigureMotion* motion = index > 0 && index < kFigureSlots ? figureMotions[index] : nullptr;
    if (!f || !planned || !motion) continue;
    motion->isLeader = m == 0 ? 1 : 0;
    motion->speed = 128;
    motion->waitTicks = 0;
    motion->motionFlags = 0;
    motion->arrivals = 0;
    motion->stepFlags = 0;
    motion->pathStatus = 0;
    motion->pathStep = m == 0 ? 1 : 0;
    motion->blockedTicks = 0;
    motion->animTicks = 0;
    motion->delay = 0;
    // The real figure's present cell is the start; only the target comes from the copy.
    motion->slotCol = f->col;
    motion->slotRow = f->row;
    motion->targetCol = planned->col;
    motion->targetRow = planned->row;
  }
  t.targetFacing = copy.facing;
  t.targetFormation = static_cast<uint8_t>(code);
  t.facing = copy.facing;
  t.state = B_FORM;
  t.formation = static_cast<uint8_t>(code);
}

}  // namespace

// Index 0 is the wanted cell itself. The walk is repeated from there for each index, so 13 means
// all twelve single steps and then a double step in direction 0.
void placement_candidate(int col, int row, int index, int* outCol, int* outRow) {
  // 12 single steps in directions 0..11, then 6 double steps in directions 0..5: a closed walk.
  for (int i = 1; i <= index && i < kPlacementCandidates; ++i) {
    const int dir = i <= 12 ? i - 1 : i - 13;
    const int steps = i <= 12 ? 1 : 2;
    for (int s = 0; s < steps; ++s) {
      // The row's parity is read again at each step because the offsets differ between odd and
      // even rows.
      const HexStep& d = hexNeighbours[row & 1][dir];
      col += d.dx;
      row += d.dy;
    }
  }
  *outCol = col;
  *outRow = row;
}

int set_formation(int troop, int code, int facing, int col, int row, int mode) {
  const bool remote = troop < 0;
  if (remote) troop = ~troop;
  // The planning slot is refused since it would be copied onto itself.
  if (troop < 0 || troop >= kTroopSlots || troop == kPlanningTroop || !troops[troop]) return -1;
  Troop& t = *troops[troop];
  if (!remote && troopsHooks.multiplayerOn()) {
    if (t.controller > kRemoteController) return 0;
    // Sent before the facing is normalised and before a column of -1 is replaced, so the receiver
    // gets the values as the caller gave them.
    if (troop < kRegimentSlots) send_set_form(troop, code, facing, col, row, mode);
  }
  Figure* leader = figure_at(troop_member(t, 0));
  if (!leader) return -1;

  std::lock_guard<plat::CriticalSection> lock(formationLock);
  // The second remainder handles negative input: -1 becomes 5, and 7 becomes 1.
  facing = (facing % kFacings + kFacings) % kFacings;
  if (col == -1) {
    col = leader->col;
    row = leader->row;
  }
  if (!copy_troop(troop, kPlanningTroop, kCopyFigureBase)) return -1;
  Troop& copy = *troops[kPlanningTroop];
  copy.facing = 0;
  shift_troop_figures(kPlanningTroop, col, row);

  const int n = troop_figure_count(copy);
  // A lone figure has no shape to take. It is turned on the spot without a walk, and the result is
  // -1 even though the turn was made.
  if (n <= 1) {
    if (Figure* f = figure_at(troop_member(copy, 0))) f->facing = static_cast<uint8_t>(facing);
    copy.facing = static_cast<uint8_t>(facing);
    if (!(mode & (FORM_PLAN_ONLY | FORM_RETURN_PLAN))) {
      t.facing = static_cast<uint8_t>(facing);
      leader->facing = static_cast<uint8_t>(facing);
    }
    return mode & FORM_RETURN_PLAN ? kPlanningTroop : -1;
  }

  code = effective_formation(code, n);
  if (!lay_out(copy, code, n, facing)) {
    if (mode == 0) t.formation = 0;
    return -1;
  }
  copy.facing = static_cast<uint8_t>(facing);

  if (!(mode & FORM_LAYOUT_ONLY)) {
    // The copy's level follows the terrain of the wanted cell, not that of the leader's present
    // one, and is set before copy_fits tests the figures.
    if (on_map(col, row)) set_upper_level(copy, mapCells[row * mapWidth + col].terrain == TERRAIN_WALL);
    const int turns = mode & FORM_KEEP_FACING ? 1 : kPlacementTurns;
    bool placed = false;
    for (int turn = 0; turn < turns && !placed; ++turn) {
      // Each turn lays the shape out afresh at the next facing, so no rounding piles up.
      if (turn > 0) {
        // The result needs no test, as the same code and count were laid out above. From facing 4,
        // turn 3 gives 7, which lay_out and the next line both reduce to 1.
        lay_out(copy, code, n, facing + turn);
        copy.facing = static_cast<uint8_t>((facing + turn) % kFacings);
      }
      placed = place_copy(copy, troop, col, row);
    }
    // The real troop has not been changed at this point, so it keeps its old formation.
    if (!placed) return -1;
  } else {
    // No terrain test is made here, and such a layout is not applied to the real troop below.
    shift_troop_figures(kPlanningTroop, col, row);
  }

  // In KARREE the members keep the facings from the layout; in other formations they all look the
  // troop's way.
  if (code != FORM_KARREE)
    for (int m = 0; m < n; ++m)
      if (Figure* f = figure_at(troop_member(copy, m))) f->facing = copy.facing;
  // The lock ends with this call, so the returned plan lasts only until the next one overwrites
  // the copy.
  if (mode & FORM_RETURN_PLAN) return kPlanningTroop;
  if (!(mode & (FORM_PLAN_ONLY | FORM_LAYOUT_ONLY))) apply_plan(troop, copy, code);
  return 0;
}
