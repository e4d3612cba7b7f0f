/*
 * Moves a figure by changing its records at once and leaving the drawing to catch up. try_step
 * fills in missing coordinates, hands the move to enter_next_cell and writes the trail only when
 * that returns 1; enter_next_cell asks step_pace for the speed of the new motion. A cell's
 * figureSlots and the figure's cell, col and row describe the same place, so they change together.
 * can_step only tests and is not called by the others, so a caller who needs its cost check must
 * ask first.
 */
#include "battle/troops/figure_step.h"

#include <cstring>

#include "battle/troops/cell_marks.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/line_steps.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_effects.h"

std::atomic<int> weatherIntensity{0};

namespace {

constexpr int kFreeStepCost = 24;
constexpr int kTerrainSwamp = 4;    // MORAST
constexpr int kTerrainWater1 = 10;  // WASSER_T1
constexpr int kTerrainWater2 = 11;  // WASSER_T2
// Indexed by slot number: slot 0 stands in the middle of the cell, slots 1 and 2 to either side of
// it.
constexpr int kSlotPixels[kCellFigureSlots] = {0, kSideSlotPixels, -kSideSlotPixels};
constexpr int kEffectDoublePace = 9;
constexpr int kItemDoublePace = 37;
// switch_figure_set writes the same value into groupClass, so item 37 does not double the pace of
// a troop in its second set.
constexpr int kWorkerGroup = 162;
constexpr int kGroupLinkEnd = kRegimentSlots;

bool runs(const Troop& t) { return t.state == B_LAUFEN || t.state == B_FLUCHT_2; }

int weather_cut(int q) {
  const int w = weatherIntensity.load(std::memory_order_relaxed);
  // An intensity of 251 gives 251 / 70 = 3, so a pace of 100 becomes 10000 / 103 = 97.
  return w >= kWeatherSlowFrom ? q * 100 / (w / 70 + 100) : q;
}

// The troop's own pace, or the slowest of its battle group's chain.
int base_pace(const Troop& t) {
  int q = (runs(t) ? t.speed2 : t.speed) * 5;
  if (t.groupLink == 0) return q;
  // Members are compared by walking speed even when t runs; q then takes the slower member's pace
  // in that member's own state. The high half of groupLink starts the chain and the low half of
  // each member's link leads on. The guard ends the loop if the links form a ring.
  int slowest = t.speed;
  int next = static_cast<int>(t.groupLink >> 16 & 0xffff);
  for (int guard = 0; guard < kGroupLinkEnd && next != 0 && next < kGroupLinkEnd; ++guard) {
    const Troop* g = troops[next];
    if (!g || g->groupLink == 0) break;
    if (g->speed < slowest) {
      slowest = g->speed;
      q = (g->state == B_LAUFEN ? g->speed2 : g->speed) * 5;
    }
    next = static_cast<int>(g->groupLink & 0xffff);
  }
  return q;
}

// Takes the figure out of `fromCell`'s slots; false when it was not there.
bool leave_slot(Figure& f, int figure, int fromCell) {
  const int slot = figure_slot_in_cell(fromCell, figure);
  if (slot < 0) return false;
  mapCells[fromCell].figureSlots[slot] = 0;
  // The offset of the slot being left becomes the pixel position that enter_next_cell shifts into
  // the new cell.
  f.pixelX = static_cast<int16_t>(kSlotPixels[slot]);
  f.pixelY = 0;
  return true;
}

// Searches the whole map. The first cell holding the figure wins; if none does, the records stay
// as they are.
void found_elsewhere(Figure& f, int figure, FigureMotion* m) {
  for (int cell = 0; cell < mapCellCount; ++cell)
    if (figure_slot_in_cell(cell, figure) >= 0) {
      f.cell = cell;
      f.col = static_cast<int16_t>(cell % mapWidth);
      f.row = static_cast<int16_t>(cell / mapWidth);
      if (m) {
        m->arrivals = 1;
        m->pathStatus = kPathNone;
      }
      return;
    }
}

bool take_free_slot(int cell, int figure) {
  const int slot = free_slot(mapCells[cell]);
  if (slot < 0) return false;
  mapCells[cell].figureSlots[slot] = static_cast<uint16_t>(figure);
  return true;
}

void mark_seen_by_player0(const Troop& t, int col, int row, int cell) {
  uint8_t* map = visibilityMaps[0];
  if (t.controller != 1 || !map) return;
  // Only a cell still at 0 triggers the reveal, so walking over known ground does not repeat it.
  if (map[cell] == 0) mark_cells(0, col, row, MARK_REVEAL, 3);
  map[cell] = kSeen;
}

// A ramp flips the level, up from the ground or down from the wall, and a gate keeps it. This must
// run after may_enter, which judges the step by the level the figure had before it.
void change_level(Figure& f, int terrain) {
  if (f.figureFlags & FF_AIRBORNE) return;
  if (terrain == TERRAIN_RAMP)
    f.figureFlags ^= FF_UPPER_LEVEL;
  else if (terrain == TERRAIN_WALL)
    f.figureFlags |= FF_UPPER_LEVEL;
  else if (terrain != TERRAIN_GATE)
    f.figureFlags &= static_cast<uint8_t>(~FF_UPPER_LEVEL);
}

bool may_enter(const Figure& f, int terrain) {
  if (f.figureFlags & FF_AIRBORNE) return true;
  if (f.figureFlags & FF_UPPER_LEVEL)
    return terrain == TERRAIN_WALL || terrain == TERRAIN_RAMP || terrain == TERRAIN_GATE;
  return terrain_cost(0, terrain) <= kFreeStepCost;
}

}  // namespace

bool can_step(int troop, int figure, int col, int row, int fromCell, int k, int toCol, int toRow, int toCell) {
  if (!cell_on_map(toCol, toRow) || step_cost(toCell, fromCell, troop, figure) > kFreeStepCost) return false;
  if (k < 6) return true;
  // The two cells beside the step lie in neighbouring directions: k = 6 tests sides 0 and 1, k =
  // 11 tests 5 and 0.
  for (const int side : {k - 6, (k - 5) % 6}) {
    const HexCell c = hex_neighbour({col, row}, side);
    if (cell_on_map(c.col, c.row) && step_cost(c.row * mapWidth + c.col, fromCell, troop, figure) <= kFreeStepCost)
      return true;
  }
  return false;
}

int step_pace(int troop, int figure, int fromCell, int toCell) {
  const Troop* t = troop_at(troop);
  const Figure* f = figure_at(figure);
  if (!t || !f || !cell_index_ok(toCell)) return 0;
  int q = base_pace(*t);
  if (f->figureFlags & FF_AIRBORNE) {
    q = weather_cut(q);
  } else {
    const MapCell& to = mapCells[toCell];
    // Weather counts only for terrain in the default case. The cuts multiply with whole-number
    // rounding: speed 12 gives 60, forest makes it 45, a climb 31 and a slowing structure 7.
    switch (to.terrain) {
      case kTerrainSwamp:
      case kTerrainWater1:
      case kTerrainWater2: q /= 2; break;
      case TERRAIN_FOREST: q = q * 3 / 4; break;
      case kTerrainHard: q /= 3; break;
      default: q = weather_cut(q); break;
    }
    if (cell_index_ok(fromCell)) {
      if (to.elevation > mapCells[fromCell].elevation) q = q * 7 / 10;
      if (to.elevation < mapCells[fromCell].elevation) q = q * 14 / 10;
    }
    if (cellAreas && (cellAreas[toCell].complexRef & kSlowStepBit)) q /= 4;
  }
  // fullStrength decides here, not figureCount, and the branch returns before the KARREE test.
  if (t->fullStrength == 1) {
    const bool fast = find_troop_effect(troop, kEffectDoublePace) >= 0 ||
                      (find_item_slot(troop, kItemDoublePace) >= 0 && t->groupClass != kWorkerGroup);
    return fast ? 2 * q : q;
  }
  return t->formation == FORM_KARREE ? q / 3 : q;
}

int enter_next_cell(int fromCell, int toCell, int k, int troop, int figure) {
  const Troop* t = troop_at(troop);
  Figure* f = figure_at(figure);
  FigureMotion* m = f ? figureMotions[figure] : nullptr;
  if (!t || !m || !cell_index_ok(fromCell) || !cell_index_ok(toCell) || k < 0 || k >= kHexDirections) return 0;
  // Tested before the slot is given up, so a refusal leaves the cell's slots untouched.
  if (!may_enter(*f, mapCells[toCell].terrain)) return 0;
  if (!leave_slot(*f, figure, fromCell)) {
    found_elsewhere(*f, figure, m);
    return 0;
  }
  if (!take_free_slot(toCell, figure)) {
    // leave_slot has just freed a place in the old cell, so there is room to go back.
    take_free_slot(fromCell, figure);
    return 0;
  }
  m->motionFlags = static_cast<int16_t>(m->motionFlags & ~1);
  // Column and row come from k while f->cell comes from toCell, so the caller must pass the
  // neighbour that lies in direction k.
  const HexCell to = hex_neighbour({fromCell % mapWidth, fromCell / mapWidth}, k);
  f->col = static_cast<int16_t>(to.col);
  f->row = static_cast<int16_t>(to.row);
  f->cell = toCell;
  f->pixelX = static_cast<int16_t>(f->pixelX + hexPixelSteps[k].dx);
  f->pixelY = static_cast<int16_t>(f->pixelY - hexPixelSteps[k].dy);
  mark_seen_by_player0(*t, to.col, to.row, toCell);
  change_level(*f, mapCells[toCell].terrain);

  // The line starts at the offset just converted to the new cell, so this has to follow the pixel
  // changes above.
  start_pixel_line(*m, f->pixelX, f->pixelY);
  m->animTicks = 1;
  m->lastDir = static_cast<uint8_t>(k);
  m->speed = static_cast<int16_t>(step_pace(troop, figure, fromCell, toCell));
  return 1;
}

int try_step(int figure, int k, int troop, int fromCol, int fromRow, int fromCell, int toCol, int toRow, int toCell) {
  const Figure* f = figure_at(figure);
  FigureMotion* m = f ? figureMotions[figure] : nullptr;
  if (!m || !mapCells || k < 0 || k >= kHexDirections) return 0;
  if (fromCol == -1) {
    fromCol = f->col;
    fromRow = f->row;
    fromCell = f->cell;
  }
  if (!cell_on_map(fromCol, fromRow)) return 0;
  if (fromCell == -1) fromCell = fromRow * mapWidth + fromCol;
  if (toCol == -1) {
    const HexCell to = hex_neighbour({fromCol, fromRow}, k);
    toCol = to.col;
    toRow = to.row;
  }
  if (!cell_on_map(toCol, toRow)) return 0;
  if (toCell == -1) toCell = toRow * mapWidth + toCol;
  if (!enter_next_cell(fromCell, toCell, k, troop, figure)) return 0;
  m->slotCol = static_cast<int16_t>(fromCol);
  m->slotRow = static_cast<int16_t>(fromRow);
  // Moves the entries back by one; the oldest drops off the end.
  std::memmove(m->trail + 3, m->trail, sizeof(m->trail) - 3);
  // Nine bits each for column and row, then the direction. Column 5, row 3, k 2 give 5 + 1536 +
  // 524288 = 525829, stored low byte first as 5, 6, 8.
  const uint32_t entry = static_cast<uint32_t>(fromCol) + static_cast<uint32_t>(fromRow) * 512u + (uint32_t(k) << 18);
  m->trail[0] = static_cast<uint8_t>(entry);
  m->trail[1] = static_cast<uint8_t>(entry >> 8);
  m->trail[2] = static_cast<uint8_t>(entry >> 16);
  if (m->trailCount < kTrailEntries) ++m->trailCount;
  return 1;
}

// Reverses the packing in try_step. v is not checked and must be below m.trailCount, since later
// entries hold no step.
TrailEntry trail_entry(const FigureMotion& m, int v) {
  const uint32_t e = m.trail[3 * v] | uint32_t(m.trail[3 * v + 1]) << 8 | uint32_t(m.trail[3 * v + 2]) << 16;
  return {static_cast<int>(e & 511), static_cast<int>(e >> 9 & 511), static_cast<int>(e >> 18)};
}
