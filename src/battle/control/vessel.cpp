/*
 * Moves a vessel across water cell by cell in an effect slot. start_vessel_voyage fills the slot;
 * each tick_vessel_voyage adds ticks and either slides the drawn offset toward zero or, once a
 * cell's time is up, moves the map object on. The next cell comes from a breadth-first search run
 * afresh for every step, so no route is stored. The object's chain and the slot's x and y change
 * together in step_toward, because the following step looks for the object in the chain of that
 * cell.
 */
#include "battle/control/vessel.h"

#include <mutex>
#include <vector>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kTicksPerCell = 100;
constexpr int kLandingCost = 25;
constexpr int kLandingReach = 10;

// The turns of the step chooser: one direction to the right and to the left.
constexpr int kTurnRight[6] = {1, 2, 3, 4, 5, 0};
constexpr int kTurnLeft[6] = {5, 0, 1, 2, 3, 4};

// A negative offset is stored as its two's complement byte: -5 becomes 251.
uint8_t byte_of(int v) { return static_cast<uint8_t>(static_cast<int8_t>(v)); }
int cell_index(HexCell c) { return c.row * mapWidth + c.col; }

// The directions in the order they are tried: the first, then right and left by one, two, three.
void turn_order(int first, int out[6]) {
  // For first 0 the order is 0, 1, 5, 2, 4, 3. The left turn is left out at three because it meets
  // the right turn at the opposite direction.
  int right = first, left = first;
  out[0] = first;
  for (int k = 1, n = 1; k <= 3; ++k) {
    right = kTurnRight[right];
    left = kTurnLeft[left];
    out[n++] = right;
    if (k < 3) out[n++] = left;
  }
}

// Steps over water from the destination to every cell it can reach, until the vessel's own cell is
// reached (which counts whatever its terrain): -1 for a cell not reached.
std::vector<int> water_steps(HexCell from, HexCell to) {
  std::vector<int> steps(static_cast<size_t>(mapCellCount), -1);
  std::vector<HexCell> queue{to};
  steps[static_cast<size_t>(cell_index(to))] = 0;
  const int goal = cell_index(from);
  for (size_t head = 0; head < queue.size(); ++head) {
    const HexCell at = queue[head];
    const int here = steps[static_cast<size_t>(cell_index(at))];
    // The queue runs in order of distance, so when the goal comes up every reachable cell nearer
    // to the destination already has its count; cells farther out may stay at -1.
    if (cell_index(at) == goal) break;
    for (int dir = 0; dir < 6; ++dir) {
      const HexCell next = hex_neighbour(at, dir);
      if (!effect_cell_on_map(next)) continue;
      const int index = cell_index(next);
      if (steps[static_cast<size_t>(index)] >= 0) continue;
      if (index != goal && !is_water_terrain(mapCells[index].terrain)) continue;
      steps[static_cast<size_t>(index)] = here + 1;
      queue.push_back(next);
    }
  }
  return steps;
}

MapObject* vessel_object(int index) {
  if (!mapObjects || index < 1 || index >= mapObjectCapacity) return nullptr;
  MapObject& o = mapObjects[index];
  return o.type == kLoadedVessel || o.type == kEmptyVessel ? &o : nullptr;
}

// Takes the object out of one cell's chain and puts it at the head of the other's; false when it
// is not in the first cell's chain.
bool move_between_chains(int object, HexCell from, HexCell to) {
  std::lock_guard<plat::CriticalSection> hold(mapObjectLock);
  MapCell& a = mapCells[cell_index(from)];
  MapCell& b = mapCells[cell_index(to)];
  int previous = 0;
  int index = a.firstObject;
  for (int guard = 0; index != object; ++guard) {
    // The guard ends the walk when a chain loops back on itself without containing the object.
    if (index <= 0 || index >= mapObjectCapacity || guard > mapObjectCapacity) return false;
    previous = index;
    index = mapObjects[index].next;
  }
  // No predecessor means the object heads its chain, so the cell's own link has to change.
  if (previous == 0) {
    a.firstObject = mapObjects[object].next;
  } else {
    mapObjects[previous].next = mapObjects[object].next;
  }
  mapObjects[object].next = b.firstObject;
  b.firstObject = static_cast<uint16_t>(object);
  return true;
}

void put_ashore(int troop, HexCell at) {
  mark_cells(troop, at.col, at.row, MARK_SCATTER, kLandingReach);
  set_troop_state(~troop, B_NIX, troop);
}

// Sets the troop aboard (and its companion) down beyond the first landing neighbour; false when
// no neighbour can be stepped into.
bool unload(MapObject& vessel, HexCell at) {
  const int troop = vessel.extra;
  if (!troop_alive(troop)) return false;
  Troop& t = *troops[troop];
  const int figure = troop_member(t, 0);
  for (int dir = 0; dir < 6; ++dir) {
    const HexCell n1 = hex_neighbour(at, dir);
    if (!effect_cell_on_map(n1)) continue;
    // The neighbour only has to be enterable at a cost below 25; the troop itself lands one cell
    // farther in the same direction and its companion one beyond that.
    if (step_cost(cell_index(n1), cell_index(at), troop, figure) >= kLandingCost) continue;
    const HexCell landing = hex_neighbour(n1, dir);
    put_ashore(troop, landing);
    const int companion = t.transportRef;
    if (troop_alive(companion)) {
      put_ashore(companion, hex_neighbour(landing, dir));
      t.transportRef = -1;
    }
    vessel.type = kEmptyVessel;
    return true;
  }
  return false;
}

void slide(MapObject& vessel, int timer, int ticksPerCell) {
  const int dir = vessel.graphicId;
  if (dir < 0 || dir >= kHexDirections) return;
  // s counts the ticks left in this cell, so the offset shrinks toward zero: with dx 40 and timer
  // 25 of 100 it is 40 * 75 / 100 = 30.
  const int s = ticksPerCell - timer;
  vessel.params[1] = byte_of(hexPixelSteps[dir].dx * s / ticksPerCell);
  vessel.params[2] = byte_of(-hexPixelSteps[dir].dy * s / ticksPerCell);
}

void step_toward(EffectSlot& s, MapObject& vessel, HexCell from, HexCell to) {
  const int m =
      choose_vessel_step(from.col, from.row, to.col, to.row, hex_direction(from.col, from.row, to.col, to.row));
  if (m < 0 || m > 5) return;
  const HexCell next = hex_neighbour(from, m);
  // When the step fails, the slot's cell and the vessel stay as they are, and the voyage tries
  // again after another cell's time.
  if (!effect_cell_on_map(next) || !move_between_chains(s.owner, from, next)) return;
  // The object already belongs to the new cell, so it is drawn a full step back toward the old
  // one; after a step in direction 1 that is direction 4.
  const int back = (m + 3) % 6;
  vessel.params[1] = byte_of(hexPixelSteps[back].dx);
  vessel.params[2] = byte_of(-hexPixelSteps[back].dy);
  vessel.graphicId = i16(back);
  s.x = i16(next.col);
  s.y = i16(next.row);
}

}  // namespace

int start_vessel_voyage(int vesselObject, int col, int row, int toCol, int toRow) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(vesselObject);
  s.x = i16(col);
  s.y = i16(row);
  s.distX = i16(toCol);
  s.distY = i16(toRow);
  s.step = kTicksPerCell;
  s.length = kTicksPerCell;
  set_effect_slot_kind(slot, kEffectVesselVoyage);
  return slot;
}

void tick_vessel_voyage(int slot, int ticks) {
  EffectSlot& s = effectSlots[slot];
  MapObject* vessel = vessel_object(s.owner);
  const HexCell at{s.x, s.y};
  if (!vessel || !effect_cell_on_map(at)) return free_effect_slot(slot);
  const int ticksPerCell = s.length >= 1 ? static_cast<int>(s.length) : kTicksPerCell;
  const int timer = s.step + ticks;
  if (timer < ticksPerCell) {
    s.step = i16(timer);
    return slide(*vessel, timer, ticksPerCell);
  }
  // Only one step is taken however many ticks arrive: 230 with 100 per cell leaves 30 for the next
  // cell.
  s.step = i16(timer % ticksPerCell);
  const HexCell to{s.distX, s.distY};
  // Arrival is noticed one cell's time after the last step, when the slide has run out.
  if (at == to) {
    if (vessel->type == kLoadedVessel) unload(*vessel, at);
    return free_effect_slot(slot);
  }
  step_toward(s, *vessel, at, to);
}

void stop_vessel_voyages(int vesselObject) {
  for (int slot = 0; slot < kEffectSlots; ++slot)
    if (effect_slot_kind(slot) == kEffectVesselVoyage && effectSlots[slot].owner == vesselObject)
      free_effect_slot(slot);
}

int choose_vessel_step(int col, int row, int toCol, int toRow, int firstDir) {
  const HexCell from{col, row}, to{toCol, toRow};
  if (!effect_cell_on_map(to) || !effect_cell_on_map(from)) return -1;
  // Brings any direction into 0..5: -1 becomes 5.
  const int first = ((firstDir % 6) + 6) % 6;
  if (from == to) return first;
  const std::vector<int> steps = water_steps(from, to);
  const int left = steps[static_cast<size_t>(cell_index(from))];
  if (left < 0) return -1;
  int order[6];
  turn_order(first, order);
  for (int dir : order) {
    const HexCell next = hex_neighbour(from, dir);
    // left is at least 1 here, so left - 1 cannot match the -1 of an unreached cell.
    if (effect_cell_on_map(next) && steps[static_cast<size_t>(cell_index(next))] == left - 1) return dir;
  }
  return -1;
}
