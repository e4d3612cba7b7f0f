#include "editor/dialog_cell_properties.h"

#include <charconv>
#include <utility>

#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/minimap.h"

int32_t lastEffect = 0;

namespace {

void swap_objects(EditorCell& cell, int32_t a, int32_t b) {
  std::swap(cell.objects[a], cell.objects[b]);
  std::swap(cell.objectX[a], cell.objectX[b]);
  std::swap(cell.objectY[a], cell.objectY[b]);
  std::swap(cell.objectHitPoints[a], cell.objectHitPoints[b]);
}

int32_t object_count(const EditorCell& cell) {
  return cell.objectCount < kCellObjects ? cell.objectCount : kCellObjects;
}

bool is_radius_effect(int32_t effect) {
  return effect >= 1 && effect < kSfxInfoSlots && (sfxInfos[effect - 1].kind & 0xFF) == kRadiusEffectKind;
}

// The decimal number of the text; false when it does not begin with one.
bool read_number(std::string_view text, int32_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end != text.data();
}

}  // namespace

bool move_cell_object(int32_t col, int32_t row, int32_t index, int32_t direction) {
  if (!editorDoc.in_map(col, row)) return false;
  EditorCell& cell = editorDoc.cell(col, row);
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
  for (int32_t i = index; i + 1 < count; ++i) swap_objects(cell, i, i + 1);
  cell.objectCount = static_cast<uint8_t>(count - 1);
  return count - 1 == 0 ? -1 : index < count - 1 ? index : count - 2;
}

TilePropertyChoice tile_property_choice(int32_t col, int32_t row) {
  TilePropertyChoice choice;
  if (!editorDoc.in_map(col, row)) return choice;
  const EditorCell& cell = editorDoc.cell(col, row);
  choice.height = cell.height;
  choice.terrainType = cell.terrainOverride != kNoTerrainOverride ? cell.terrainOverride : cell.terrainType;
  choice.flammability = cell.flammability < kListedFlammabilities ? cell.flammability : -1;
  return choice;
}

void apply_tile_property_choice(int32_t col, int32_t row, const TilePropertyChoice& choice) {
  if (!editorDoc.in_map(col, row)) return;
  EditorCell& cell = editorDoc.cell(col, row);
  cell.height = static_cast<int16_t>(choice.height);
  if (choice.terrainType >= 0 && choice.terrainType < kNoTerrainOverride) {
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
    if (read_number(radiusText, radius) && radius >= 0 && radius < kEffectRadiusLimit)
      cell.effectParamHigh = static_cast<uint8_t>(radius);
    if (direction >= 0) cell.effectParamLow = static_cast<uint8_t>(direction);
  } else if (effect != 0) {
    cell.effectParamHigh = 0;
    cell.effectParamLow = 0;
  }
  update_minimap_cell(col, row);
}

int32_t effect_choice_at_opening(int32_t col, int32_t row) {
  if (!editorDoc.in_map(col, row)) return lastEffect;
  const int32_t effect = editorDoc.cell(col, row).effect;
  return effect != 0 ? effect : lastEffect;
}

void reset_cell_dialogs() { lastEffect = 0; }
