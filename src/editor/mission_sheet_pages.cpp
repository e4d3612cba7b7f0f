/*
 * Copies values between the mission record and plain page structures, and searches the map
 * selection for a troop or object. Each show function has a take function that reverses its
 * packing. The three switches over the condition kind form one table in three shapes and have to
 * agree on the fields of each kind. Both searches only read the marks and the document, and return
 * the first hit.
 */
#include "editor/mission_sheet_pages.h"

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/map_view_sprites.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/troop_marks.h"

EnvironmentPage show_environment_page(const MissionParameters& m) {
  EnvironmentPage page;
  page.startTime = m.startTime;
  page.windDirection = m.windDirection;
  page.windStrength = m.windStrength;
  page.windVariability = m.windVariability;
  page.weather = m.weather;
  page.weatherVariability = m.weatherVariability;
  page.fogStrength = m.fogStrength;
  page.fogVariability = m.fogVariability;
  return page;
}

// Narrows each value to the width of its record field, so the page has to hold values that fit: a
// windStrength of 256 would be stored as 0.
void take_environment_page(MissionParameters& m, const EnvironmentPage& page) {
  m.startTime = static_cast<int16_t>(page.startTime);
  m.windDirection = static_cast<uint8_t>(page.windDirection);
  m.windStrength = static_cast<uint8_t>(page.windStrength);
  m.windVariability = static_cast<uint8_t>(page.windVariability);
  m.weather = static_cast<uint8_t>(page.weather);
  m.weatherVariability = static_cast<uint8_t>(page.weatherVariability);
  m.fogStrength = static_cast<uint8_t>(page.fogStrength);
  m.fogVariability = static_cast<uint8_t>(page.fogVariability);
}

// Negative strengths and those above 4 also restart at 0, so the result is within 0..4 for any
// input.
int32_t next_wind_strength(int32_t strength) { return strength >= 4 || strength < 0 ? 0 : strength + 1; }

StartColumn show_start_column(const MissionParameters& m, int party) {
  StartColumn column;
  // An unknown party gets the default column, whose aiTypeLine is -1.
  if (party < 0 || party >= kMissionParties) return column;
  // Side and area share one byte: 0x52 shows side 2 and area 5.
  column.side = m.partySide[party] & 0x0F;
  column.deploymentArea = m.partySide[party] >> 4;
  column.specialArea = m.specialArea[party];
  column.gold = m.gold[party];
  column.maxTroops = m.maxTroops[party];
  column.troopKinds = m.troopKinds[party];
  // The first line with the party's mode wins, so of two lines with the same mode the earlier one
  // is shown.
  for (int32_t line = 0; line < aiTypeNameCount && line < kAiTypeNameSlots; ++line) {
    if (aiTypeNames[line].aiMode == m.aiType[party]) {
      column.aiTypeLine = line;
      break;
    }
  }
  return column;
}

void take_start_column(MissionParameters& m, int party, const StartColumn& column) {
  if (party < 0 || party >= kMissionParties) return;
  // Side 2 and area 5 pack to 0x52. The masks keep an oversized side from spilling into the area's
  // bits.
  m.partySide[party] = static_cast<uint8_t>((column.side & 0x0F) | (column.deploymentArea & 0x0F) << 4);
  m.specialArea[party] = static_cast<uint8_t>(column.specialArea);
  m.gold[party] = static_cast<int16_t>(column.gold);
  m.maxTroops[party] = static_cast<int16_t>(column.maxTroops);
  m.troopKinds[party] = column.troopKinds;
  // When the table lacks the party's mode, the shown line is -1; skipping it here lets that mode
  // survive a visit to the page.
  if (column.aiTypeLine >= 0 && column.aiTypeLine < aiTypeNameCount && column.aiTypeLine < kAiTypeNameSlots)
    m.aiType[party] = static_cast<uint8_t>(aiTypeNames[column.aiTypeLine].aiMode);
}

// A new kind needs a case here, in victory_values_of and in victory_values_into, with the same
// fields in each.
uint32_t victory_condition_fields(int kind) {
  switch (kind) {
    case 1:
    case 4:
    case 13: return kFieldPercent;
    case 2:
    case 3: return kFieldTroop;
    case 5:
    case 7: return kFieldArea;
    case 6: return kFieldTroop | kFieldArea;
    case 8:
    case 9: return kFieldObject;
    case 10: return kFieldItem;
    case 11: return kFieldItem | kFieldArea;
    case 12: return kFieldTime;
    case 14: return kFieldArea | kFieldTime;
    default: return 0;
  }
}

// Kind 6 with 12 and 3 gives troop 12 and area 3; kind 5 with the same values gives area 12 and
// drops the 3.
VictoryValues victory_values_of(int kind, int32_t first, int32_t second) {
  VictoryValues v;
  switch (kind) {
    case 1:
    case 4:
    case 13: v.percent = first; break;
    case 2:
    case 3: v.troop = first; break;
    case 5:
    case 7: v.area = first; break;
    case 6: v.troop = first, v.area = second; break;
    case 8:
    case 9: v.objectCol = first, v.objectRow = second; break;
    case 10: v.item = first; break;
    case 11: v.item = first, v.area = second; break;
    case 12: v.time = first; break;
    case 14: v.area = first, v.time = second; break;
    default: break;
  }
  return v;
}

// Reverses victory_values_of: a second value that was dropped there is not written here, so
// spreading and gathering with the same kind changes neither value.
void victory_values_into(int kind, const VictoryValues& v, int32_t& first, int32_t& second) {
  switch (kind) {
    case 1:
    case 4:
    case 13: first = v.percent; break;
    case 2:
    case 3: first = v.troop; break;
    case 5:
    case 7: first = v.area; break;
    case 6: first = v.troop, second = v.area; break;
    case 8:
    case 9: first = v.objectCol, second = v.objectRow; break;
    case 10: first = v.item; break;
    case 11: first = v.item, second = v.area; break;
    case 12: first = v.time; break;
    case 14: first = v.area, second = v.time; break;
    default: break;
  }
}

int32_t first_selected_troop() {
  EditorDocument& d = editorDoc;
  for (int32_t col = 0; col < d.mapWidth; ++col) {
    for (int32_t row = 0; row < d.mapHeight; ++row) {
      // Marks are indexed row first, while cell() takes the column first.
      if ((cellMarks[row][col] & kMarkUnit) == 0) continue;
      const int32_t troop = referenced_troop(d.cell(col, row).troopRef);
      // A marked cell without a valid troop does not end the search; the next marked cell is
      // tried.
      if (troop >= 0 && troop < d.editorTroopCount) return troop;
    }
  }
  return -1;
}

// Writes col and row only on success; otherwise they keep the caller's values.
bool first_selected_special_object(int32_t& col, int32_t& row) {
  EditorDocument& d = editorDoc;
  for (int32_t c = 0; c < d.mapWidth; ++c) {
    for (int32_t r = 0; r < d.mapHeight; ++r) {
      if ((cellMarks[r][c] & kMarkObject) == 0) continue;
      const EditorCell& cell = d.cell(c, r);
      if (cell.objectCount == 0) continue;
      // Only the first object decides: a special object further on in the same cell is not found.
      const int32_t graphic = cell.objects[0];
      // The count and the vector's size are separate limits, and the index has to pass both before
      // it is used.
      if (graphic < 0 || graphic >= objectGraphicCount || graphic >= static_cast<int32_t>(objectGraphics.size()))
        continue;
      const ObjectType* type = object_type_of(objectGraphics[static_cast<size_t>(graphic)].lib_number());
      if (type == nullptr || (type->partCount <= 1 && type->phaseMask == 0)) continue;
      col = c;
      row = r;
      return true;
    }
  }
  return false;
}
