// The level load's driver: the file read, the map graphics, the units, the army, the placement of
// every troop and the battle's work data.

#include "data/level_load.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "base/error_report.h"
#include "base/shared_flags.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/formation.h"
#include "battle/troops/formation_offsets.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "data/battle_pictures.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_army.h"
#include "data/level_file.h"
#include "data/level_tables.h"
#include "data/level_units.h"
#include "data/level_unload.h"
#include "data/map_graphics.h"
#include "data/unit_graphics.h"
#include "platform/sys/paths.h"

// Each row is one family: its leading id, then its 18 transition tiles. The order counts, because
// merge_required_ids looks for the ids in exactly this sequence.
const int16_t kRequiredTransitionIds[kTransitionFamilies * (1 + kTransitionTilesPerFamily)] = {
    90,   6246, 6247, 6248, 6249, 6250, 6251, 6240, 6241, 6242, 6243, 6244, 6245, 6252, 6253, 6254, 6255, 6256, 6257,
    1853, 7014, 7015, 7016, 7017, 7018, 7019, 7008, 7009, 7010, 7011, 7012, 7013, 7020, 7021, 7022, 7023, 7024, 7025,
    1854, 7086, 7087, 7088, 7089, 7090, 7091, 7080, 7081, 7082, 7083, 7084, 7085, 7092, 7093, 7094, 7095, 7096, 7097,
    1851, 6990, 6991, 6992, 6993, 6994, 6995, 6984, 6985, 6986, 6987, 6988, 6989, 6996, 6997, 6998, 6999, 7000, 7001};

// Stays set across level loads, so the offsets are computed once.
int formationTableBuilt = 0;

namespace {

constexpr int16_t kRequiredObjectIds[] = {1901, 1902};
constexpr int kGateTowerIds[] = {4575, 4576};
constexpr int kTerrainWall = 19;

// A refused level never started: its troops are forgotten first, so the unload carries nothing of
// them into a campaign army.
int fail_load() {
  reset_troop_tables();
  unload_level();
  return 0;
}

void print_archive_name(const GHLibClass* lib, int mode) { dataHooks.showLoadProgress(lib ? lib->dataName : "", mode); }

// Puts the remains of every destructible object of the list into the list (before its first
// empty entry), unless it is there already.
void merge_remains() {
  // The table ends at a negative object id. The list is searched afresh for each entry, so remains
  // added by one entry can bring in their own remains through a later one.
  for (int r = 0; destructibleObjects && destructibleObjects[r].objId >= 0; ++r) {
    bool listed = false;
    for (int i = 0; i < levelObjectCount && !listed; ++i) listed = levelObjectIds[i] == destructibleObjects[r].objId;
    if (!listed) continue;
    const int16_t remains = destructibleObjects[r].remainsId;
    for (int i = 0; i < levelObjectCount; ++i) {
      if (levelObjectIds[i] == remains) break;
      // Reaching an empty entry means the remains were not found before it. A list without an
      // empty entry stays as it is.
      if (levelObjectIds[i] == kEmptyId) {
        levelObjectIds[i] = remains;
        break;
      }
    }
  }
}

// Follows the cell to its structure, on to the structure's object definition, and from there to
// the object's graphic id. Each index is tested before it is used, and a cell without a structure
// ends at the first test.
bool on_gate_tower(int cell) {
  const int ref = cellAreas ? cellAreas[cell].complexRef & 0x1fff : kComplexNone;
  if (ref >= complexCount) return false;
  const Complex& c = complexes[ref];
  if (c.complexState == 1 || c.complexState == 4 || c.definition >= levelObjectDefinitionCount) return false;
  // The low 12 bits of the definition's first word are a position in levelObjectIds, not an id.
  const int object = read_le16(levelObjectDefinitions + c.definition * kObjectDefinitionBytes) & 0xfff;
  if (object >= levelObjectCount) return false;
  return levelObjectIds[object] == kGateTowerIds[0] || levelObjectIds[object] == kGateTowerIds[1];
}

// Removes a troop whose layout left the map. Some members may already stand in cells by then, so
// each figure is searched for in every cell before its table entry is cleared; otherwise a cell
// would go on naming a figure that is gone.
void drop_troop(int t) {
  Troop& troop = *troops[t];
  for (int i = 0; i < troop.fullStrength && i < kMaxTroopFigures; ++i) {
    const int f = troop.figureList[i];
    if (!figure_at(f)) continue;
    for (int c = 0; c < mapCellCount; ++c) {
      for (auto& slot : mapCells[c].figureSlots) {
        if (slot == f) slot = 0;
      }
    }
    figures[f] = nullptr;
    figureMotions[f] = nullptr;
  }
  troops[t] = nullptr;
  troopPaths[t] = nullptr;
}

// Heroes and mages gain 100 points for each level above the first, others a quarter of their base:
// 60 points at level 3 become 90, a hero's 200 become 400. The result replaces the base, so a
// second call would raise it again.
void raise_hit_points(int t, Troop& troop) {
  const int hp = troop.hitPoints, level = troop.level;
  if (is_hero_troop(t) || is_mage_troop(t)) {
    troop.hitPoints = static_cast<uint16_t>(hp + (level - 1) * 100);
  } else {
    troop.hitPoints = static_cast<uint16_t>(hp + hp * (level - 1) / 4);
  }
}

// Lays a formation troop out around its leader; the planning troop's index or -1.
int plan_formation(int t, Troop& troop, const Figure& leader) {
  if (troop.fullStrength <= 1 || (troop.moveFlags & 1)) return -1;
  // A troop without a formation gets 1 when its mask is empty or permits it, else 16. Setting bit
  // 0 keeps the mask in step with the choice.
  if (troop.formation == 0) {
    if (troop.allowedFormations == 0 || (troop.allowedFormations & 1)) {
      troop.formation = 1;
      troop.allowedFormations |= 1;
    } else {
      troop.formation = 16;
    }
  }
  return set_formation(t, troop.formation, troop.facing, leader.col, leader.row, FORM_RETURN_PLAN);
}

// Places the members of a troop on their cells; false when one lies off the map.
bool place_members(int t, Troop& troop, int plan) {
  for (int i = 0; i < troop.figureCount; ++i) {
    const int f = troop.figureList[i];
    // Indices from kCopyFigureBase upwards are not placed on the map.
    if (f >= kCopyFigureBase || !figure_at(f)) continue;
    Figure& fig = *figures[f];
    // Copies the troop's hit points to each figure, so raise_hit_points has to run before this.
    fig.hp = static_cast<int16_t>(troop.hitPoints);
    int col = fig.col, row = fig.row;
    // Member i of the planning troop gives the cell for member i here. Without a plan, or without
    // that member in it, figure_cell works out the position.
    const Figure* planned = plan >= 0 && plan < kTroopSlots && troops[plan] ? member_figure(*troops[plan], i) : nullptr;
    if (planned) {
      col = planned->col;
      row = planned->row;
    } else {
      figure_cell(t, f, &col, &row);
    }
    // Members placed before this one keep their cells, so the caller must drop the troop after a
    // false.
    if (col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return false;
    fig.col = static_cast<int16_t>(col);
    fig.row = static_cast<int16_t>(row);
    if (FigureMotion* m = figureMotions[f]) {
      // Slot and target both become the starting cell, so the figure has no way left to walk.
      m->slotCol = m->targetCol = static_cast<int16_t>(col);
      m->slotRow = m->targetRow = static_cast<int16_t>(row);
    }
    // Cells are numbered row by row: column 7 of row 3 on a map 100 wide is cell 307.
    const int cell = row * mapWidth + col;
    // One member on a gate tower is enough to mark the whole troop.
    if (on_gate_tower(cell)) troop.troopFlags |= 0x10;
    mapCells[cell].figureSlots[0] = static_cast<uint16_t>(f);
    // On a wall the figure stands on the upper level, raised by the cover value of the cell.
    if (mapCells[cell].terrain == kTerrainWall) {
      fig.figureFlags |= kFlagUpperLevel;
      fig.altitude = static_cast<uint8_t>(cell_cover(cell));
    }
  }
  return true;
}

void place_troops() {
  for (int t = 0; t < kRegimentSlots; ++t) {
    Troop* troop = troops[t];
    // Bit 0 of mapFlags is what wait_off_map sets, so the player's waiting army takes no cells
    // here and its hit points are not raised.
    if (!troop || troop->figureCount == 0 || (troop->mapFlags & 1)) continue;
    const Figure* leader = figure_at(troop->figureList[0]);
    if (!leader) continue;
    std::memset(troop->itemCooldown, 0, sizeof troop->itemCooldown);
    // The troop takes over its leader's facing before the formation is planned, because the plan
    // is laid out along it.
    troop->facing = leader->facing;
    raise_hit_points(t, *troop);
    // The lock covers both calls: place_members still reads the cells out of the planning troop
    // that plan_formation filled.
    std::lock_guard<plat::CriticalSection> lock(formationLock);
    const int plan = plan_formation(t, *troop, *leader);
    if (!place_members(t, *troop, plan)) drop_troop(t);
  }
}

}  // namespace

// Walks both lists once. An id that matches the next required one counts as present, and an empty
// entry takes the next one: {5, 90, empty} with {90, 6246} becomes {5, 90, 6246}. A required id
// standing out of sequence is not recognised and is written again; when the list ends, the
// remaining ids are left out.
void merge_required_ids(int16_t* list, int count, const int16_t* required, int requiredCount) {
  int next = 0;
  for (int i = 0; i < count && next < requiredCount; ++i) {
    if (list[i] == required[next]) {
      ++next;
    } else if (list[i] == kEmptyId) {
      list[i] = required[next++];
    }
  }
}

void build_formation_table() {
  if (formationTableBuilt) return;
  build_formation_offsets();
  formationTableBuilt = 1;
}

// Returns 1 when the level is ready and 0 after a failure, which passes through fail_load. The
// order matters: the id lists are completed before graphics are built from them, objects exist
// before map records are bound to them, and the troops are placed once the map and units are
// there.
int load_level(const char* fileName) {
  controlFlags.fetch_or(CF_LOADING_SCREEN);
  print_archive_name(grfmap, -2);
  print_archive_name(artLib, 0);
  print_archive_name(soundLib, 0);
  dataHooks.showLoadProgress(fileName ? fileName : "", 0);
  unitGraphicsBytes = 0;
  tileElementCount = levelObjectCount = kDefaultIdListLength;
  // A heap that already exists is used again.
  if (!levelHeap) levelHeap = plat::heap_create();
  if (!levelHeap) return fail_load();
  mapObjects = nullptr;
  mapObjectCount = mapObjectCapacity = 0;
  reset_troop_tables();
  dataHooks.clearEventScripts();

  std::vector<uint8_t> bytes;
  if (!fileName || !plat::read_file(fileName, bytes)) {
    // Saved at once, since building the path for the report could change errno.
    const int error = errno;
    const std::string shown = fileName ? plat::host_path(fileName).string() : "";
    report_error(static_cast<uint32_t>(error), ERROR_KIND_WINDOWS, "CreateFile", shown.c_str());
    return fail_load();
  }
  // Set only after the file was read, so that read_level_info can later find the level without a
  // name.
  std::snprintf(currentLevelFile, sizeof currentLevelFile, "%s", fileName);
  if (!read_level_sections(bytes.data(), bytes.size(), fileName)) return fail_load();
  // Taken before the player's army is added, so that the graphics step below covers just the
  // file's own troops.
  const int troopCount = loaded_troop_count();

  dataHooks.showLoadProgress("Load map", 0);
  merge_required_ids(tileElementIds, tileElementCount, kRequiredTransitionIds,
                     static_cast<int>(std::size(kRequiredTransitionIds)));
  build_tile_elements(tileElementIds);
  build_transition_lookups();

  dataHooks.showLoadProgress("Load obj", 0);
  merge_required_ids(levelObjectIds, levelObjectCount, kRequiredObjectIds,
                     static_cast<int>(std::size(kRequiredObjectIds)));
  // Runs after the required objects are in the list, so their remains are considered too, and
  // before the object graphics are built from it.
  merge_remains();
  build_level_objects(levelObjectIds);
  bind_map_objects(loaded_map_object_count());
  for (int i = 0; i < complexCount; ++i) dataHooks.setTileProperties(i);

  dataHooks.showLoadProgress("Load ein", -1);
  // The range includes its last index, hence the -1 and the test for a level without troops.
  if (troopCount > 0) load_unit_graphics(0, troopCount - 1);
  add_player_army();
  // Empties every cell's figure slots, so that only the figures set by place_troops occupy cells.
  for (int c = 0; c < mapCellCount; ++c) std::memset(mapCells[c].figureSlots, 0, sizeof mapCells[c].figureSlots);
  place_troops();

  alloc_cell_work_maps();
  reset_battle_pictures();
  dataHooks.initEffectColours();
  load_battle_pictures();
  build_formation_table();
  // Sets the bar to its end whatever the steps added up to, since their rounding can leave it
  // short.
  loadProgress = kLoadProgressDone;
  return 1;
}
