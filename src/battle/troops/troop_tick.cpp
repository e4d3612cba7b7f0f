/*
 * Each pass walks the regiment slots in index order; a troop's handler runs first and its upkeep
 * second, so upkeep sees whatever state and figures the handler left. Handlers either do their
 * work here or pass it to the movement, fight and hook functions, and they end a phase by changing
 * the troop's state, which the next pass then dispatches on. The passes share upkeepTicks: it
 * grows before the walk, is read by casting and upkeep, and is cut back only after the last troop.
 */
#include "battle/troops/troop_tick.h"

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/idle_figures.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/state_handlers.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_stamina.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_upkeep.h"

int upkeepTicks = 0;
uint16_t troopPassCount = 0;
int scriptMovesThisPass = 0;

namespace {

constexpr uint32_t kRunFlagProfile = 0x100;  // runFlags: time the troop tick
constexpr uint32_t kNoAnimTable = 10000;     // anims values below this hold no table
constexpr int kStructureDestroyed = 4;
constexpr int kHighestStructureClass = 47;

bool has_anim1(const Figure& f) { return f.anims[1].value() >= kNoAnimTable; }

// The first of the 12 cells around the leader (neighbours, then the second ring) that belongs to an
// intact structure of height class 1..47, and for climbers also is a wall; its direction or -1.
int find_structure_cell(const Figure& leader, bool wall, int* col, int* row) {
  for (int dir = 0; dir < kHexDirections; ++dir) {
    // The neighbour table is chosen by row parity, since the same direction has different column
    // steps from odd and even rows.
    const HexStep step = hexNeighbours[leader.row & 1][dir];
    const int c = leader.col + step.dx;
    const int r = leader.row + step.dy;
    // This must come before the cell index is formed: a column past the right edge would otherwise
    // index a cell of the next row.
    if (c < 0 || r < 0 || c >= mapWidth || r >= mapHeight) continue;
    const int cell = r * mapWidth + c;
    // kComplexNone is both the mask of the index bits and the value that means no structure, so
    // the masked value can be compared with it directly.
    const int complex = cellAreas[cell].complexRef & kComplexNone;
    if (complex == kComplexNone || complex >= complexCount) continue;
    const Complex& k = complexes[complex];
    if (k.complexState == kStructureDestroyed || k.heightClass < 1 || k.heightClass > kHighestStructureClass) continue;
    if (wall && mapCells[cell].terrain != TERRAIN_WALL) continue;
    *col = c;
    *row = r;
    return dir;
  }
  return -1;
}

void aim_at(Troop& t, Figure& leader, int col, int row, int dir) {
  t.attackCol = static_cast<int16_t>(col);
  t.attackRow = static_cast<int16_t>(row);
  t.facing = static_cast<uint8_t>(dir);
  leader.facing = static_cast<uint8_t>(dir);
}

// A wall climber turns the wall into a climbable ramp once and leaves its cell slots to the leader.
void climb_wall(Troop& t, Figure& leader) {
  int col = 0, row = 0;
  const int dir = find_structure_cell(leader, true, &col, &row);
  if (dir < 0) return;
  aim_at(t, leader, col, row, dir);
  mapCells[row * mapWidth + col].terrain = TERRAIN_RAMP;
  // A zero here is below kNoAnimTable, so has_anim1 fails in the next idle pass and the climb is
  // not started again.
  leader.anims[1].raw = 0u;
  t.speed = 0;
  t.speed2 = 0;
  for (int i = 1; i < troop_figure_count(t); ++i)
    if (troop_member(t, i) > 0) leave_cell(troop_member(t, i));
}

// The first matching branch wins, so a high-flying leader circles whatever the troop's class. The
// exception is a troop with a fullStrength of at most 1 whose leader has a table in anims[1]: it
// drops through to the class tests.
void idle_tick(int troop, Troop& t, int ticks, int now) {
  Figure* leader = figure_at(troop_member(t, 0));
  if (leader && (leader->figureFlags & FF_FLYING_HIGH) && !(has_anim1(*leader) && t.fullStrength <= 1)) {
    troopsHooks.startCircleRun(troop);
  } else if (t.troopClass == kClassStructureAttacker) {
    int col = 0, row = 0;
    // Without a leader or a loaded map dir stays -1, and the troop simply remains idle and tries
    // again in the next pass.
    const int dir = leader && mapCells ? find_structure_cell(*leader, false, &col, &row) : -1;
    if (dir >= 0) {
      aim_at(t, *leader, col, row, dir);
      set_troop_state(troop, B_KAMPF, -1);
    }
  } else if (t.troopClass == kClassWallClimber) {
    if (leader && mapCells && has_anim1(*leader)) climb_wall(t, *leader);
  } else {
    for (int i = 0; i < troop_figure_count(t); ++i) idle_figure_tick(1, troop, i, -1, ticks);
  }
  // Every branch gains stamina, even the pass in which the troop has just gone over to B_KAMPF.
  adjust_troop_stamina(troop, +1, now);
}

// The tiredness is negative, -1 for marching states and -2 for running ones, and is charged before
// the movement. Non-zero moveFlags choose the path walk; zero keeps the troop in its block.
void march_tick(int troop, const Troop& t, int ticks, int tiredness, int now) {
  adjust_troop_stamina(troop, tiredness, now);
  if (t.moveFlags != 0)
    move_troop_on_path(troop, ticks);
  else
    move_troop_in_formation(troop, ticks);
}

void cast_tick(int troop, Troop& t) {
  Figure* leader = figure_at(troop_member(t, 0));
  if (!leader) return;
  // upkeepTicks already holds this pass's ticks: 25 adds 2, anything below 10 adds nothing. From
  // 20 ticks on, upkeep lowers the same timer later in the pass, so at 20 it rises by 2 here and
  // falls by 1 there.
  leader->actionTimer = static_cast<uint8_t>(leader->actionTimer + upkeepTicks / 10);
  if (leader->actionTimer < t.castTime)
    troopsHooks.magicAttackStep(troop);
  else
    set_troop_state(troop, B_NIX, troop);
}

// The troop leaves this state only in a pass in which no figure had to be raised, so the change
// comes one pass after the last climb and a single low figure holds the whole troop back.
void take_off_tick(int troop, Troop& t) {
  t.fightMode = B_START;
  bool rose = false;
  for (int i = 0; i < troop_figure_count(t); ++i) {
    Figure* f = figure_at(troop_member(t, i));
    if (!f) continue;
    f->figureFlags = static_cast<uint8_t>(f->figureFlags | FF_FLYING_HIGH);
    if (f->altitude < kFlightAltitude) {
      f->altitude = static_cast<uint8_t>(f->altitude + kTakeOffStep);
      rose = true;
    }
  }
  if (!rose) set_troop_state(troop, B_NIX, troop);
}

void landing_tick(int troop, Troop& t) {
  t.fightMode = B_LANDE;
  bool sank = false;
  for (int i = 0; i < troop_figure_count(t); ++i) {
    Figure* f = figure_at(troop_member(t, i));
    if (!f) continue;
    // The limit is above the step, so the unsigned altitude cannot wrap below zero. From 24 a
    // figure goes 18, 12, 6, and the fourth pass sets it to 0 and clears the flying flag.
    if (f->altitude > kLandedAltitude) {
      f->altitude = static_cast<uint8_t>(f->altitude - kTakeOffStep);
      sank = true;
    } else {
      f->altitude = 0;
      f->animKind = 0;
      f->figureFlags = static_cast<uint8_t>(f->figureFlags & ~FF_FLYING_HIGH);
    }
  }
  if (!sank) set_troop_state(troop, B_NIX, troop);
}

void dispatch(int troop, Troop& t, int ticks, int now) {
  switch (t.state) {
    case B_NIX:
    case B_HALTEN: idle_tick(troop, t, ticks, now); break;
    case B_BEWEGEN:
    case B_FORM:
    case B_ATTACK: march_tick(troop, t, ticks, -1, now); break;
    case B_LAUFEN:
    case B_FLUCHT_2: march_tick(troop, t, ticks, -2, now); break;
    case B_KAMPF: melee_fight_tick(troop, ticks); break;
    case B_FERNKAMP: ranged_fight_tick(troop, ticks); break;
    case B_MAGIE: cast_tick(troop, t); break;
    case B_START: take_off_tick(troop, t); break;
    case B_LANDE: landing_tick(troop, t); break;
    case B_BESCHUSS: shelling_tick(troop, ticks); break;
    // The order states only rewrite t.state here; the handler of the new state first runs in the
    // next pass. A state without a case does nothing but still gets its upkeep.
    case B_MOVEUNIT: t.state = B_BEWEGEN; break;
    case B_FASTUNIT: t.state = B_LAUFEN; break;
    case B_ROTUNIT: wheel_troop_tick(troop, ticks); break;
    case B_SMT_MOVE: smt_move_tick(troop, ticks); break;
    case B_SMT_GO: smt_go_tick(troop, ticks); break;
    case B_FOLLOW_U:
    case B_FOLLOW_A:
    case B_UNITATTACK: t.state = B_ATTACK; break;
    default: break;
  }
}

}  // namespace

void update_troops(int ticks) {
  // troop_upkeep takes the same lock again inside this pass, so the lock has to allow a second
  // entry by the thread that holds it.
  WorldLockGuard lock(worldLock);
  pathStatSearches = 0;
  pathStatNeighbourTests = 0;
  pathStatStepCosts = 0;
  const bool profiling = (runFlags.load() & kRunFlagProfile) != 0;
  if (profiling) troopsHooks.profileSlot(0, 1);
  scriptMovesThisPass = 0;
  const int frame = troopsHooks.frameCount();
  // The ticks are added before the walk so that every troop works with the same total, this pass
  // included.
  upkeepTicks += ticks;
  troopsHooks.copyTroopMinimap();
  const int now = troopsHooks.gameSeconds();

  // The walk stops before slots 800..809, so the planning, wheeling and scratch copies are never
  // ticked.
  for (int troop = 0; troop < kRegimentSlots; ++troop) {
    Troop* t = troops[troop];
    if (!t || t->figureCount == 0 || t->mapFlags != 0) continue;
    if ((troop & 1) == (frame & 1)) expire_troop_effects(troop);
    dispatch(troop, *t, ticks, now);
    // The total is passed on uncut, and whole steps are taken off only after the walk. With 15
    // left over and 30 new ticks each troop gets 45, which is 2 steps, and 5 remain for the next
    // pass.
    troop_upkeep(troop, upkeepTicks);
  }

  troopsHooks.tickEffectSlots(ticks, troopPassCount);
  if (profiling) troopsHooks.profileSlot(0, 0);
  ++troopPassCount;
  while (upkeepTicks > kUpkeepStep - 1) upkeepTicks -= kUpkeepStep;
}

void reset_troop_tick() {
  upkeepTicks = 0;
  troopPassCount = 0;
  scriptMovesThisPass = 0;
}
