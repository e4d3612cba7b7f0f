/*
 * Turns a block in a scratch copy and, when the turned shape fits, moves the real figures there.
 * wheel_block copies the troop into slot kWheelTroop, rotates the copy, lets fits test each cell
 * through slots_for, and only then touches the troop, so a refusal leaves it as it was. The lock
 * is held to the end, because the copy is read again while the figures are placed.
 */
#include <mutex>

#include "battle/troops/block_mover.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/formation.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/hooks.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/troop_geometry.h"

namespace {

// Free slots of a cell once the troop's own figures have left it.
int slots_for(int troop, const MapCell& c) {
  int n = 0;
  for (const le16& s : c.figureSlots) {
    const Figure* f = figure_at(s);
    n += s == 0 || (f && f->troop == troop);
  }
  return n;
}

// Every turned figure lands on the map and finds a slot.
bool fits(int troop, const Troop& copy, int count) {
  for (int i = 0; i < count; ++i) {
    const Figure* c = member_figure(copy, i);
    if (!c || !cell_on_map(c->col, c->row)) return false;
    int sharing = 0;
    // Counts figure i itself too: a third figure on a cell with two free slots gives 3 > 2 and
    // fails.
    for (int j = 0; j <= i; ++j) {
      const Figure* o = member_figure(copy, j);
      sharing += o && o->col == c->col && o->row == c->row;
    }
    if (sharing > slots_for(troop, mapCells[c->row * mapWidth + c->col])) return false;
  }
  return true;
}

}  // namespace

bool wheel_block(int troop, int facing) {
  Troop* t = troop_at(troop);
  if (!t || !mapCells) return false;
  std::lock_guard<plat::CriticalSection> lock(formationLock);
  if (!copy_troop(troop, kWheelTroop, kCopyFigureBase)) return false;
  Troop& copy = *troops[kWheelTroop];
  // From facing 4 to 1 takes three turns; the limit ends the loop for a facing outside 0..5.
  for (int turns = 0; copy.facing % 6 != facing && turns < 6; ++turns) {
    rotate_troop(kWheelTroop, 60);
    copy.facing = static_cast<uint8_t>((copy.facing + 1) % 6);
  }
  const int count = troop_figure_count(*t);
  if (troop_figure_count(copy) < count || !fits(troop, copy, count)) return false;

  t->facing = static_cast<uint8_t>(facing);
  // slots_for counted the troop's own slots as free, so all of them must be emptied before the
  // first enter_cell.
  for (int i = 0; i < count; ++i)
    if (figure_at(t->figureList[i])) leave_cell(t->figureList[i]);
  for (int i = 0; i < count; ++i) {
    const int figure = t->figureList[i];
    Figure* f = figure_at(figure);
    const Figure* c = member_figure(copy, i);
    if (!f || !c) continue;
    const int oldCol = f->col, oldRow = f->row;
    f->col = c->col;
    f->row = c->row;
    f->cell = c->row * mapWidth + c->col;
    enter_cell(figure);
    mark_cell_seen(*t, f->cell);
    f->pixelX = static_cast<int16_t>(cell_pixel_x(f->col, f->row) - cell_pixel_x(oldCol, oldRow));
    f->pixelY = static_cast<int16_t>(cell_pixel_y(f->row) - cell_pixel_y(oldRow));
    const int areas = cellAreas ? cellAreas[f->cell].areaBits & kAreaMask : 0;
    troopsHooks.countAreaEntry(troop, figure, areas);
    if (FigureMotion* m = figureMotions[figure]) m->areaMask = static_cast<uint16_t>(areas);
  }
  t->resumeState = t->state;
  t->state = B_ROTUNIT;
  // 0 makes the mover begin the same path step anew, now with the right facing.
  if (TroopPath* p = troopPaths[troop]) p->turnCounter = 0;
  return true;
}
