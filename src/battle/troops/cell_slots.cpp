/*
 * Keeps the figure slots of the map cells in step with the position held in each figure's record.
 * leave_cell and enter_cell find the cell from that record, so a move must leave first, then
 * change column, row and cell, then enter. The add and remove functions take the cell from the
 * caller and do not touch the figure's record. A slot value of 0 means free.
 */
#include "battle/troops/cell_slots.h"

#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kComplexDestroyed = 4;
constexpr int kWallCover = 170;

bool cell_in_map(int cell) { return mapCells && cell >= 0 && cell < mapCellCount; }

bool clear_slot(int cell, int figure) {
  const int slot = figure_slot_in_cell(cell, figure);
  if (slot < 0) return false;
  mapCells[cell].figureSlots[slot] = 0;
  return true;
}

}  // namespace

// Asking for figure 0 finds the first free slot, which is how place_figure tests for room.
int figure_slot_in_cell(int cell, int figure) {
  if (!cell_in_map(cell)) return -1;
  for (int s = 0; s < kCellFigureSlots; ++s)
    if (mapCells[cell].figureSlots[s] == figure) return s;
  return -1;
}

int add_figure_to_cell(int cell, int figure) {
  if (!cell_in_map(cell)) return 0;
  for (le16& slot : mapCells[cell].figureSlots) {
    if (slot == 0) {
      slot = static_cast<uint16_t>(figure);
      return 1;
    }
  }
  return 0;
}

// The fallback scans the whole map and stops at the first hit, so it costs far more than the
// normal case.
int remove_figure_from_cell(int cell, int figure, int skip) {
  if (clear_slot(cell, figure)) return 1;
  if (!mapCells) return 0;
  for (int other = 0; other < mapCellCount; ++other)
    if (other != cell && other != skip && clear_slot(other, figure)) return 1;
  return 0;
}

void leave_cell(int figure) {
  const Figure* f = figure_at(figure);
  if (!f || clear_slot(f->cell, figure)) return;
  if (const MapCell* cell = map_cell_at(f->col, f->row)) clear_slot(static_cast<int>(cell - mapCells), figure);
}

void enter_cell(int figure) {
  const Figure* f = figure_at(figure);
  if (!f || !cell_in_map(f->cell)) return;
  for (le16& slot : mapCells[f->cell].figureSlots) {
    if (slot == 0) {
      slot = static_cast<uint16_t>(figure);
      return;
    }
  }
}

int step_out_of_cell(int troop, int figure) {
  Figure* f = figure_at(figure);
  if (!f || !map_cell_at(f->col, f->row)) return 0;
  const int col = f->col;
  const int row = f->row;
  const int from = row * mapWidth + col;
  // Takes the first direction that qualifies, not the cheapest one.
  for (int d = 0; d < 6; ++d) {
    const int ncol = col + hexNeighbours[row & 1][d].dx;
    const int nrow = row + hexNeighbours[row & 1][d].dy;
    const MapCell* next = map_cell_at(ncol, nrow);
    if (!next || next->figureSlots[1] != 0) continue;
    const int to = static_cast<int>(next - mapCells);
    if (troopsHooks.stepCost(to, from, troop, figure) > 24) continue;
    // Must come before the position changes, because leave_cell looks the figure up by its old
    // cell, column and row.
    leave_cell(figure);
    f->col = static_cast<int16_t>(ncol);
    f->row = static_cast<int16_t>(nrow);
    f->cell = to;
    f->pixelX = static_cast<int16_t>(f->pixelX + hexPixelSteps[d].dx);
    f->pixelY = static_cast<int16_t>(f->pixelY - hexPixelSteps[d].dy);
    f->facing = static_cast<uint8_t>(d);
    enter_cell(figure);
    return 1;
  }
  return 0;
}

int cell_cover(int cell) {
  if (!cell_in_map(cell)) return 0;
  // kComplexNone serves both as the mask for the structure number and as the value meaning no
  // structure.
  const int complex = cellAreas ? cellAreas[cell].complexRef & kComplexNone : kComplexNone;
  if (complex == kComplexNone) return mapCells[cell].terrain == kWallTerrain ? kWallCover : 0;
  if (!complexes || complex >= complexCount) return 0;
  const Complex& c = complexes[complex];
  // Inside a structure the terrain is not consulted: once it is destroyed, even a wall cell gives
  // 0.
  const bool standing = c.heightClass >= 1 && c.heightClass <= 47 && c.complexState != kComplexDestroyed;
  return standing ? c.cover : 0;
}
