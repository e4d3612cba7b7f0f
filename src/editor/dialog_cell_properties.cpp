/*
 * Carries out what the cell dialogs read from and write to one map cell: its objects, tile
 * properties and effect. Each entry point that takes a position checks it against the map first.
 * Object phase and footprint belong to the cell's first object, while hit points belong to the
 * chosen one; a phase change also rewrites the terrain override of the cells around it. The last
 * applied effect is remembered across cells in lastEffect.
 */
#include "editor/dialog_cell_properties.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <utility>

#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/hex_grid.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/minimap.h"
#include "editor/object_types.h"

int32_t lastEffect = 0;

namespace {

// The four arrays run in parallel, so they must be swapped together for an object to keep its
// position and hit points.
void swap_objects(EditorCell& cell, int32_t a, int32_t b) {
  std::swap(cell.objects[a], cell.objects[b]);
  std::swap(cell.objectX[a], cell.objectX[b]);
  std::swap(cell.objectY[a], cell.objectY[b]);
  std::swap(cell.objectHitPoints[a], cell.objectHitPoints[b]);
}

int32_t object_count(const EditorCell& cell) {
  return cell.objectCount < kCellObjects ? cell.objectCount : kCellObjects;
}

// The decimal number of the text; false when it does not begin with one.
bool read_number(std::string_view text, int32_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // std::from_chars accepts a minus sign but no plus, so a plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end != text.data();
}

constexpr int32_t kFootprintPhases = 5;
constexpr int kFootprintSide = 13;
constexpr int kFootprintCentre = 6;
constexpr int32_t kOpenPhase = 1;

const ObjectType* type_of_graphic(int32_t graphic) {
  const int32_t lib = object_lib_number(graphic);
  return lib >= 0 && static_cast<size_t>(lib) < objectTypes.size() ? &objectTypes[static_cast<size_t>(lib)] : nullptr;
}

const ObjectType* object_type_at(const EditorCell& cell, int32_t index) {
  return index >= 0 && index < object_count(cell) ? type_of_graphic(cell.objects[index]) : nullptr;
}

// Writes the footprint of `phase` around the anchor: its terrain, or 255 (the cell's own terrain)
// when `clear`.
void write_footprint(CellPos anchor, const ObjectType& type, int32_t phase, bool clear) {
  if (phase < 0 || phase >= kFootprintPhases) return;
  for (int k = 0; k < kFootprintSide; ++k)
    for (int j = 0; j < kFootprintSide; ++j) {
      const int16_t terrain = type.footprint[phase][k][j];
      // -1 marks a cell outside the footprint, which is left alone.
      if (terrain == -1) continue;
      // Indexes 0 to 12 become offsets -6 to 6 around the anchor.
      const CellPos c = footprint_cell(anchor, j - kFootprintCentre, k - kFootprintCentre);
      if (!editorDoc.in_map(c.col, c.row)) continue;
      editorDoc.cell(c.col, c.row).terrainOverride = clear ? kNoTerrainOverride : static_cast<uint8_t>(terrain & 0xFF);
      update_minimap_cell(c.col, c.row);
    }
}

}  // namespace

bool is_radius_effect(int32_t effect) {
  // Effect numbers start at 1 while the table starts at 0, and 0 means no effect.
  return effect >= 1 && effect < kSfxInfoSlots && (sfxInfos[effect - 1].kind & 0xFF) == kRadiusEffectKind;
}

std::vector<int32_t> object_phase_choices(int32_t col, int32_t row) {
  std::vector<int32_t> phases{0};
  if (!editorDoc.in_map(col, row)) return phases;
  const ObjectType* type = object_type_at(editorDoc.cell(col, row), 0);
  if (type == nullptr) return phases;
  const int32_t mask = type->phaseMask;
  // Bit 0 offers the open phase for gates alone; bits 1 to 3 offer phases 2 to 4. A mask of 5
  // gives 0, 1, 3 on a gate and 0, 3 otherwise.
  if ((mask & 1) != 0 && (type->isGate & 1) != 0) phases.push_back(kOpenPhase);
  for (int32_t bit = 1; bit <= 3; ++bit)
    if ((mask & (1 << bit)) != 0) phases.push_back(bit + 1);
  return phases;
}

bool object_hit_points(int32_t col, int32_t row, int32_t index, int32_t& hitPoints) {
  if (!editorDoc.in_map(col, row)) return false;
  const EditorCell& cell = editorDoc.cell(col, row);
  const ObjectType* type = object_type_at(cell, index);
  if (type == nullptr || type->phaseMask == 0) return false;
  // A stored -1 stands for the type's default.
  hitPoints = cell.objectHitPoints[index] == -1 ? type->defaultHitPoints.get() : cell.objectHitPoints[index];
  return true;
}

void apply_object_properties(int32_t col, int32_t row, int32_t index, std::string_view hitPointsText, int32_t phase,
                             bool locked) {
  if (!editorDoc.in_map(col, row)) return;
  EditorCell& cell = editorDoc.cell(col, row);
  const ObjectType* selected = object_type_at(cell, index);
  if (selected != nullptr && selected->phaseMask != 0) {
    // Text without a number gives 0, and 40000 is stored as 32767.
    const long value = std::strtol(std::string(hitPointsText).c_str(), nullptr, 10);
    cell.objectHitPoints[index] = static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
  }
  const ObjectType* first = object_type_at(cell, 0);
  const std::vector<int32_t> phases = object_phase_choices(col, row);
  const bool footprint = first != nullptr && first->placementKind == 2;
  const bool phaseChosen = first != nullptr && std::find(phases.begin(), phases.end(), phase) != phases.end();
  if (phaseChosen) {
    // The old footprint must go before objectPhase is overwritten, as that field tells which cells
    // it covered. Cells outside the new footprint would otherwise keep the old terrain.
    if (footprint) write_footprint({col, row}, *first, cell.objectPhase, true);
    cell.objectPhase = static_cast<int8_t>(phase);
  }
  // The lock is bit 0 of the flags and changes just where the open phase is on offer; the other
  // bits are kept.
  if (std::find(phases.begin(), phases.end(), kOpenPhase) != phases.end())
    cell.objectFlags = static_cast<uint8_t>((cell.objectFlags & ~1) | (locked ? 1 : 0));
  if (phaseChosen && footprint) write_footprint({col, row}, *first, phase, false);
  if (editorHooks.repaintMapView) editorHooks.repaintMapView();
}

bool move_cell_object(int32_t col, int32_t row, int32_t index, int32_t direction) {
  if (!editorDoc.in_map(col, row)) return false;
  EditorCell& cell = editorDoc.cell(col, row);
  // A negative direction moves towards index 0, any other towards the end.
  const int32_t other = index + (direction < 0 ? -1 : 1);
  const int32_t count = object_count(cell);
  if (index < 0 || index >= count || other < 0 || other >= count) return false;
  swap_objects(cell, index, other);
  return true;
}

int32_t delete_cell_object(int32_t col, int32_t row, int32_t index) {
  if (!editorDoc.in_map(col, row)) return -1;
  EditorCell& cell = editorDoc.cell(col, row);
  const int32_t count = object_count(cell);
  if (index < 0 || index >= count) return -1;
  // Moves the object behind the others without changing their order: deleting index 1 of A B C D
  // gives A C D B, and the lower count then hides B.
  for (int32_t i = index; i + 1 < count; ++i) swap_objects(cell, i, i + 1);
  cell.objectCount = static_cast<uint8_t>(count - 1);
  // Returns the index to select next: the same one, now holding the following object, or the new
  // last one if the last was deleted; -1 when none is left.
  return count - 1 == 0 ? -1 : index < count - 1 ? index : count - 2;
}

TilePropertyChoice tile_property_choice(int32_t col, int32_t row) {
  TilePropertyChoice choice;
  if (!editorDoc.in_map(col, row)) return choice;
  const EditorCell& cell = editorDoc.cell(col, row);
  choice.height = cell.height;
  choice.terrainType = cell.terrainOverride != kNoTerrainOverride ? cell.terrainOverride : cell.terrainType;
  // A value outside the list becomes -1, which apply_tile_property_choice leaves unwritten, so the
  // cell keeps it.
  choice.flammability = cell.flammability < kListedFlammabilities ? cell.flammability : -1;
  return choice;
}

void apply_tile_property_choice(int32_t col, int32_t row, const TilePropertyChoice& choice) {
  if (!editorDoc.in_map(col, row)) return;
  EditorCell& cell = editorDoc.cell(col, row);
  cell.height = static_cast<int16_t>(choice.height);
  // 255 is excluded because it means "no override" and would switch the override off.
  if (choice.terrainType >= 0 && choice.terrainType < kNoTerrainOverride) {
    // Writes the field that tile_property_choice read from; with an override in force, a change to
    // terrainType would not show.
    if (cell.terrainOverride != kNoTerrainOverride)
      cell.terrainOverride = static_cast<uint8_t>(choice.terrainType);
    else
      cell.terrainType = static_cast<uint8_t>(choice.terrainType);
  }
  if (choice.flammability >= 0 && choice.flammability < kListedFlammabilities)
    cell.flammability = static_cast<uint8_t>(choice.flammability);
  update_minimap_cell(col, row);
}

void apply_effect_choice(int32_t col, int32_t row, int32_t effect, std::string_view radiusText, int32_t direction) {
  if (!editorDoc.in_map(col, row) || effect < 0 || effect >= kSfxInfoSlots) return;
  EditorCell& cell = editorDoc.cell(col, row);
  cell.effect = static_cast<uint8_t>(effect);
  lastEffect = effect;
  if (is_radius_effect(effect)) {
    int32_t radius = 0;
    // An unreadable or out-of-range radius keeps the cell's previous one, and so does a negative
    // direction below.
    if (read_number(radiusText, radius) && radius >= 0 && radius < kEffectRadiusLimit)
      cell.effectParamHigh = static_cast<uint8_t>(radius);
    if (direction >= 0) cell.effectParamLow = static_cast<uint8_t>(direction);
  } else if (effect != 0) {
    // Another effect takes no radius or direction, so leftovers are cleared; effect 0 leaves both
    // bytes as they are.
    cell.effectParamHigh = 0;
    cell.effectParamLow = 0;
  }
  update_minimap_cell(col, row);
}

int32_t effect_choice_at_opening(int32_t col, int32_t row) {
  if (!editorDoc.in_map(col, row)) return lastEffect;
  const int32_t effect = editorDoc.cell(col, row).effect;
  // A cell's own effect comes first; an empty cell proposes the one applied last.
  return effect != 0 ? effect : lastEffect;
}

void reset_cell_dialogs() { lastEffect = 0; }
