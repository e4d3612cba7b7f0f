/*
 * Moves whole troops on and off the map by shifting each figure by the leader's step and entering
 * it in a slot of its new cell. Placing only adds slot entries, so the troop has to be removed
 * first, as place_troop_from_peer does. The trial run in can_place_troop_at uses the same Shift
 * and the same terrain test, so both work out the same cells.
 */
#include "battle/troops/troop_placement.h"

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/terrain_costs.h"

namespace {

constexpr int kGateTerrain = 21;
constexpr int kUpperLevelFlag = 0x04;

// Where a figure goes when its troop's leader moves to (col, row).
struct Shift {
  int dc = 0, dr = 0;
  bool ok = false;

  // The 1 added for an odd-row leader cancels the one col_of takes off again. A leader going from
  // (10, 5) to (12, 8) gives dr = 3 and dc = 3: the leader lands on 10 + 3 - 1 = 12, while a
  // figure at (10, 4) lands on (13, 7).
  Shift(const Troop& t, int col, int row) {
    const Figure* leader = member_figure(t, 0);
    if (!leader) return;
    dr = row - leader->row;
    dc = col - leader->col + ((leader->row & 1) && (dr & 1) ? 1 : 0);
    ok = true;
  }
  int col_of(const Figure& f) const { return f.col + dc - ((f.row & 1) && (dr & 1) ? 1 : 0); }
  int row_of(const Figure& f) const { return f.row + dr; }
};

// Wall is named separately, so it is accepted whatever its cost.
bool standable(int terrain) { return terrain_cost(0, terrain) <= kFigureCostLimit || terrain == kWallTerrain; }

void take_off_slots(const Troop& t) {
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const Figure* f = member_figure(t, i);
    if (f && cell_on_map(f->col, f->row)) leave_cell(t.figureList[i]);
  }
}

// The slots are cleared first, because they are found through the figures' present cells, which
// the shift changes. Callers have checked the troop index.
void park(int troop) {
  take_off_slots(*troops[troop]);
  shift_troop_figures(troop, 0, 0);
}

}  // namespace

void place_troop_at(int troop, int col, int row) {
  Troop* t = troop_at(troop);
  if (!t || !mapCells) return;
  // Troops with a remote controller (above 4) are not announced, so a placement received from a
  // peer is not echoed.
  if (troopsHooks.multiplayerOn() && t->controller >= 1 && t->controller <= 4)
    troopsHooks.sendUnitPlaceUnitTo(troop, col, row, 0);
  const Shift shift(*t, col, row);
  if (!shift.ok) return;
  // Deaths wait until the loop is over, since a kill changes the figure list being walked.
  int homeless[kMaxTroopFigures];
  int homelessCount = 0;
  for (int i = 0; i < troop_figure_count(*t); ++i) {
    const int figure = t->figureList[i];
    Figure* f = figure_at(figure);
    if (!f) continue;
    const int nc = shift.col_of(*f), nr = shift.row_of(*f);
    if (!cell_on_map(nc, nr)) continue;
    const int cell = nr * mapWidth + nc;
    MapCell& c = mapCells[cell];
    // Fullness is tested before terrain, so a figure bound for a full impassable cell stays put
    // and is not doomed.
    if (free_slot(c) < 0) continue;
    if (!standable(c.terrain)) {
      homeless[homelessCount++] = figure;
      continue;
    }
    f->col = static_cast<int16_t>(nc);
    f->row = static_cast<int16_t>(nr);
    f->cell = cell;
    // Target and slot follow the figure, or its motion record would still name the old place.
    if (FigureMotion* m = figureMotions[figure]) {
      m->slotCol = m->targetCol = static_cast<int16_t>(nc);
      m->slotRow = m->targetRow = static_cast<int16_t>(nr);
    }
    c.figureSlots[free_slot(c)] = static_cast<uint16_t>(figure);
    const int cover = cell_cover(cell);
    if ((c.terrain == kWallTerrain || c.terrain == kGateTerrain) && cover > 0) {
      f->figureFlags |= kUpperLevelFlag;
      f->altitude = static_cast<uint8_t>(cover);
    }
  }
  if (gameMode.load() != GM_BATTLE) return;
  for (int i = 0; i < homelessCount; ++i) kill_figure(-1, homeless[i], -1);
}

void place_troop_from_peer(int troop, int col, int row) {
  WorldLockGuard lock(worldLock);
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  // The complement form lifts this troop alone and leaves the rest of its group standing.
  remove_troop_from_map(~troop);
  place_troop_at(troop, col, row);
}

// Slots are judged as they are now, so the troop's own figures count as occupants while they are
// still on the map.
int can_place_troop_at(int troop, int col, int row) {
  const Troop* t = troop_at(troop);
  if (!t || !mapCells) return 0;
  const Shift shift(*t, col, row);
  if (!shift.ok) return 0;
  for (int i = 0; i < troop_figure_count(*t); ++i) {
    const Figure* f = member_figure(*t, i);
    if (!f) continue;
    const int nc = shift.col_of(*f), nr = shift.row_of(*f);
    if (!cell_on_map(nc, nr)) return 0;
    const MapCell& c = mapCells[nr * mapWidth + nc];
    if (free_slot(c) < 0 || !standable(c.terrain)) return 0;
  }
  return 1;
}

int remove_troop_from_map(int troop) {
  // Unlike a minus sign, the complement can name troop 0 (~0 is -1). This branch leaves mapFlags
  // and the deployed count alone.
  if (troop < 0) {
    troop = ~troop;
    if (!troop_at(troop)) return -1;
    park(troop);
    return troop;
  }
  if (!troop_at(troop)) return -1;
  const int leader = group_leader_of(troop);
  const int first = leader >= 0 && troop_at(leader) ? leader : troop;
  // The step limit ends the walk if the group links form a loop.
  for (int t = first, walked = 0; walked < kTroopSlots && troop_at(t); ++walked) {
    Troop& r = *troops[t];
    park(t);
    r.mapFlags = 1;
    if (r.owner == 0) troopsHooks.uncountDeployed(t, 0);
    // The low half of the link is the next troop: 7 * 65536 + 12 = 458764 gives 12. A link of 0
    // also ends the walk after this troop.
    const int next = static_cast<int>(static_cast<uint32_t>(r.groupLink.get()) & 0xffff);
    if (r.groupLink.get() == 0 || next == kGroupEnd) break;
    t = next;
  }
  return first;
}
