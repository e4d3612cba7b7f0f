// Damage to the small objects of a cell and the trigger of a cell's event objects.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/troops/burn_marks.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"

namespace {

// Hit points live in the object's `extra` field. A destructible object with a value outside
// 1..9999 is not handled as one and falls through to the later type tests.
constexpr int kMaxObjectHp = 9999;
constexpr int kExplosiveObject = 18;
constexpr int kBombItemGraphic = 60;  // an item lying on the ground that explodes when hit
constexpr int kBreakableObject = 26;
constexpr int kFragileObject = 45;
constexpr int kTransportObject = 47;
constexpr int kBlastDamage = 300;

bool destructible_type(int type) { return type == 0 || type == 2 || type == 4 || type == 28 || type == 29; }

int rnd() { return troopsHooks.random(); }

struct CellPos {
  int index, col, row;
};

// Cells off the map are skipped here, so callers can pass neighbours of an edge cell unchecked.
void set_terrain(int col, int row, int terrain) {
  if (MapCell* c = map_cell_at(col, row)) c->terrain = static_cast<int8_t>(terrain);
}

// The cell and its neighbours take the destructible row's terrain; the object is removed or turns
// into its remains.
void destroy_object(const CellPos& at, int index, const DestructibleView& row) {
  // In the row's terrain list entry 0 is the cell itself and entry 1 + d its neighbour in
  // direction d; -1 leaves that cell's terrain as it is.
  if (row.terrain[0] != -1) set_terrain(at.col, at.row, row.terrain[0]);
  for (int d = 0; d < 6; ++d) {
    const HexStep s = hexNeighbours[at.row & 1][d];
    if (row.terrain[1 + d] != -1) set_terrain(at.col + s.dx, at.row + s.dy, row.terrain[1 + d]);
  }
  MapObject& o = mapObjects[index];
  o.extra = int16_t{0};
  if (row.remainsId < 1) {
    remove_map_object(at.col, at.row, index, kRemoveByIndex);
    return;
  }
  // The object stores an index into the level object table, not the graphic id the row names, so
  // the table is searched for the entry with that id. When none matches, the old graphic stays,
  // but the two parameters below are still replaced.
  LevelObjectView view{};
  for (int i = 0; i < troopsHooks.levelObjectCount(); ++i) {
    if (troopsHooks.levelObject(i, &view) && view.graphicId == row.remainsId) {
      o.graphicId = static_cast<int16_t>(i);
      break;
    }
  }
  o.params[1] = row.param1;
  o.params[2] = row.param2;
}

// An explosive object goes off: the hexagon of radius 2 around the cell turns to hard ground and
// every figure in it takes 300 damage.
void blast(const CellPos& at) {
  // The 19 cells are the centre, the twelve neighbours in directions 0..11 and six cells two steps
  // straight out in directions 0..5.
  std::vector<std::pair<int, int>> cells{{at.col, at.row}};
  for (int d = 0; d < kHexDirections; ++d) {
    const HexStep s = hexNeighbours[at.row & 1][d];
    cells.push_back({at.col + s.dx, at.row + s.dy});
    if (d < 6) {
      const int c = at.col + s.dx, r = at.row + s.dy;
      // Neighbour offsets depend on whether a row is odd or even, so the second step must use the
      // parity of the row reached by the first, not that of the centre.
      const HexStep t = hexNeighbours[r & 1][d];
      cells.push_back({c + t.dx, r + t.dy});
    }
  }
  for (auto [c, r] : cells) {
    if (!map_cell_at(c, r)) continue;
    troopsHooks.setCellTypeAndHeight(c, r, kTerrainHard, 0);
    hit_cell_figures(kActorNone, 0, c, r, kBlastDamage);
  }
}

// A transport object's troop is wiped out with it.
void wipe_out_transported(int actor, int troop) {
  if (troop < 0 || troop >= kRegimentSlots || !troops[troop]) return;
  Troop& t = *troops[troop];
  // In a network game the host alone flags the members and counts the losses, while the figure
  // count below is cleared on every machine that gets here. With bit 0 of the move flags set, at
  // most the first member is counted: a troop of 8 then gives one loss.
  if (!troopsHooks.multiplayerOn() || troopsHooks.isHost()) {
    const int count = (t.moveFlags & 1) ? std::min(1, troop_figure_count(t)) : troop_figure_count(t);
    for (int i = 0; i < count; ++i) {
      const int f = troop_member(t, i);
      if (f < 1 || f >= kFigureSlots || !figures[f]) continue;
      figures[f]->figureFlags = 1;
      troopsHooks.countLoss(actor, troop, f);
    }
  }
  t.figureCount = 0;
}

}  // namespace

// Walks the object chain of the cell and applies the damage by object type. The answer is the hit
// points left on the last destructible object that survived, or 0; what remains of explosive or
// breakable objects does not enter it.
int damage_cell_objects(int actor, int cell, int damage) {
  if (!mapCells || !mapObjects || cell < 0 || cell >= mapCellCount || mapWidth <= 0) return 0;
  // Half as much again, rounded down: damage 7 gives 7 + 3 = 10, so an object with 10 hit points
  // is finished and one with 11 keeps 1.
  const CellPos at{cell, cell % mapWidth, cell / mapWidth};
  // Damage arrives from peers too: the sums are taken wide.
  const int64_t heavy = int64_t{damage} + damage / 2;
  int answer = 0;
  bool reported = false;
  // Objects handled once each: a removal restarts the walk at the head of the chain.
  std::vector<bool> handled(static_cast<size_t>(map_object_slots()), false);
  int index = mapCells[cell].firstObject;
  // Index 0 ends the chain. The guard bounds the walk even if the links form a loop, and leaves
  // room for the restarts after removals.
  for (int guard = 0; index > 0 && index < map_object_slots() && guard < 4 * map_object_slots(); ++guard) {
    MapObject& o = mapObjects[index];
    const int next = o.next;
    if (handled[static_cast<size_t>(index)]) {
      index = next;
      continue;
    }
    handled[static_cast<size_t>(index)] = true;
    bool removed = false;
    const int hp = o.extra;
    LevelObjectView view{};
    DestructibleView row{};
    if (destructible_type(o.type) && hp >= 1 && hp <= kMaxObjectHp && troopsHooks.levelObject(o.graphicId, &view) &&
        view.destructibleRow != -1 && troopsHooks.destructibleRow(view.destructibleRow, &row)) {
      reported = true;
      const int64_t left = hp - int64_t{damage} * 3 / 2;
      if (left <= 0) {
        // Repeats the test in destroy_object: with remains the object stays in the chain and the
        // walk goes on from it, without them its slot has been given up.
        removed = row.remainsId < 1;
        destroy_object(at, index, row);
      } else {
        o.extra = static_cast<int16_t>(left);
        answer = static_cast<int>(left);
      }
    } else if (o.type == kExplosiveObject) {
      if (hp > heavy) {
        o.extra = static_cast<int16_t>(hp - heavy);
      } else {
        o.extra = int16_t{0};
        o.params[0] = 0;
        blast(at);
        remove_map_object(at.col, at.row, index, kRemoveByIndex);
        removed = true;
      }
    } else if (o.type == kObjItem && o.graphicId == kBombItemGraphic) {
      reported = true;
      troopsHooks.explodeAtHex(at.col, at.row);
      remove_map_object(at.col, at.row, index, kRemoveByIndex);
      removed = true;
    } else if (o.type == kBreakableObject) {
      if (hp <= heavy) {
        o.extra = int16_t{0};
        o.params[0] = 0;
        set_terrain(at.col, at.row, kTerrainHard);
        remove_map_object(at.col, at.row, index, kRemoveByIndex);
        removed = true;
      } else {
        o.extra = static_cast<int16_t>(hp - heavy);
      }
    } else if (o.type == kFragileObject) {
      // Has no hit points: damage of 5 or less does nothing, and above that one remainder in five
      // of the random number removes it.
      if (damage > 5 && rnd() % 5 == 3) {
        remove_map_object(at.col, at.row, index, kRemoveByIndex);
        removed = true;
      }
    } else if (o.type == kTransportObject) {
      if (damage > 5 && rnd() % 11 == 3) {
        // For this type `extra` holds the number of the carried troop, not hit points, so it must
        // be read before the object is removed.
        wipe_out_transported(actor, o.extra);
        remove_map_object(at.col, at.row, index, kRemoveByIndex);
        removed = true;
      }
    }
    // After a removal the saved link may no longer be right, so the walk starts again at the head;
    // the `handled` flags keep objects already hit from taking the damage twice.
    index = removed ? mapCells[cell].firstObject.get() : next;
  }
  // Only destructible objects and the exploding item set `reported`. A hit that came from a peer
  // is not sent on, which would otherwise echo it between machines.
  if (troopsHooks.multiplayerOn() && reported) {
    if (actor != kActorRemote && !actor_applies_here(actor)) return 0;
    if (actor != kActorRemote) send_hit_stdobj(actor, cell, damage);
  }
  return answer;
}

// Looks for the first event object whose script starts with the trigger opcode and returns 1 if
// there is one. Mode 2 runs the script and removes the object, mode 0 clears the script and
// removes it, and other modes only test for it.
int trigger_cell_event(int cell, int mode) {
  if (!mapCells || !mapObjects || cell < 0 || cell >= mapCellCount || mapWidth <= 0) return 0;
  const int col = cell % mapWidth, row = cell / mapWidth;
  int index = mapCells[cell].firstObject;
  for (int guard = 0; index > 0 && index < map_object_slots() && guard < map_object_slots(); ++guard) {
    const MapObject& o = mapObjects[index];
    if ((o.type == 16 || o.type == 5) && troopsHooks.eventScriptOpcode(o.graphicId) == kEventTriggerOpcode) {
      if (mode == 2) {
        // The cell is passed as a negative number, cell 0 as -1 and cell 5 as -6, so it cannot be
        // mistaken for an index from 0 upward.
        troopsHooks.runMicrocode(-1 - cell, index);
        remove_map_object(col, row, index, kRemoveByIndex);
      } else if (mode == 0) {
        troopsHooks.clearEventScript(o.graphicId);
        remove_map_object(col, row, index, kRemoveByIndex);
      }
      return 1;
    }
    index = o.next;
  }
  return 0;
}
