#include "editor/ui/map_view_mouse.h"

#include <cstring>
#include <string_view>

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/formation_layout.h"
#include "editor/object_graphics.h"
#include "editor/object_tools.h"
#include "editor/object_types.h"
#include "editor/paste_tools.h"
#include "editor/select_item_in_palette.h"
#include "editor/selection_marks.h"
#include "editor/tile_elements.h"
#include "editor/tile_tools.h"
#include "editor/tile_types.h"
#include "editor/tool_selection.h"
#include "editor/transition_tool.h"
#include "editor/troop_tools.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/palette_windows.h"
#include "editor/view_grid.h"
#include "editor/visible_magnets.h"

MapViewMouse mapViewMouse;

namespace {

constexpr const char* kRealmNames[] = {
    "Neutral",     "Imperium", "Monster", "Zwerge",    "Orks",     "Imperium (b\366se)", "Elfen",
    "Dunkelelfen", "Theiner",  "Isthak",  "R\344uber", "Amazonen", "Partei 1",           "Partei 2"};

// A fixed-size name field up to its first zero byte.
std::string number(int32_t value) { return std::to_string(value); }

template <size_t N>
std::string_view field_text(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

std::string object_type_name(int32_t graphic) {
  if (graphic < 0 || graphic >= objectGraphicCount || static_cast<size_t>(graphic) >= objectGraphics.size()) return "";
  const int32_t lib = objectGraphics[static_cast<size_t>(graphic)].lib_number();
  if (lib < 0 || static_cast<size_t>(lib) >= objectTypes.size()) return "";
  return std::string(field_text(objectTypes[static_cast<size_t>(lib)].objectTypeName));
}

std::string tile_name(int32_t tile) {
  if (tile < 0 || static_cast<size_t>(tile) >= tileNames.size()) return "";
  const auto& name = tileNames[static_cast<size_t>(tile)];
  return {name.data(), strnlen(name.data(), name.size())};
}

std::string terrain_name(const EditorCell& cell) {
  const int32_t type = cell.terrainOverride == kNoTerrainOverride ? cell.terrainType : cell.terrainOverride;
  return type < kTerrainTypeSlots ? std::string(field_text(terrainTypeNames[type])) : std::string();
}

void describe_objects(const EditorCell& cell, CellDescription& d) {
  d.shortText = d.longText = "Kein Objekt";
  if (cell.objectCount == 0) return;
  d.shortText = number(cell.objectCount) + " Objekt(e):";
  for (int i = 0; i < cell.objectCount && i < kCellObjects; ++i) {
    d.shortText += ' ';
    d.shortText += object_type_name(cell.objects[i]);
  }
  d.longText = d.shortText + " Mpt:" + std::to_string(visibleMagnetCount);
}

void describe_troop(const EditorCell& cell, CellDescription& d) {
  d.shortText = d.longText = "Keine Einheit";
  if (cell.troopRef == kNoTroop) return;
  const int32_t t = troop_slot_of(cell.troopRef);
  if (t < 0 || t >= kEditorTroopSlots) return;
  const Troop& troop = editorDoc.editorTroops[t];
  const std::string name(field_text(troop.name));
  d.shortText = name + " ID:" + std::to_string(t);
  d.longText = d.shortText + " Reich:" + realm_name(troop.side) + " Herkunft:" + std::to_string(troop.unitKind);
}

void describe_tile(const EditorCell& cell, CellDescription& d) {
  const std::string type = terrain_name(cell);
  d.shortText = tile_name(cell.tile) + " H\366he:" + number(cell.height) + " Typ:" + type +
                " Brennbarkeit:" + number(cell.flammability);
  d.longText = "Kachelindex:" + number(cell.tile) + " H\366he:" + number(cell.height) + " Typ:" + type +
               " EinheitenID:" + number(cell.troopRef) + " Brennbarkeit:" + number(cell.flammability) +
               " Kachelevent:" + number(cell.tileEvent) + " Einheitenbefehl:" + number(cell.troopEvent);
}

void show(const CellDescription& d) {
  mapViewMouse.tooltipText = d.longText;
  frameView().set_status_text(2, d.position);
  frameView().set_status_text(1, d.shortText);
}

}  // namespace

const char* realm_name(int32_t realm) {
  constexpr int32_t count = sizeof kRealmNames / sizeof kRealmNames[0];
  return realm >= 0 && realm < count ? kRealmNames[realm] : "";
}

int32_t troop_slot_of(int32_t troopRef) { return troopRef >= 0 ? troopRef : kCoveredTroopBase - troopRef; }

CellDescription describe_cell(int32_t col, int32_t row) {
  CellDescription d;
  d.position = "X: " + std::to_string(col) + " Y: " + std::to_string(row);
  const EditorCell& cell = editorDoc.cell(col, row);
  switch (editorFrame.editMode) {
    case kEditObjects: describe_objects(cell, d); break;
    case kEditUnits: describe_troop(cell, d); break;
    default: describe_tile(cell, d); break;
  }
  return d;
}

bool cell_under_mouse(int32_t& col, int32_t& row) {
  col = editorFrame.viewMouseX;
  row = editorFrame.viewMouseY;
  return pixel_to_cell(col, row) != 0;
}

bool describe_cell_under_mouse(int32_t x, int32_t y) {
  editorFrame.viewMouseX = x;
  editorFrame.viewMouseY = y;
  int32_t col = x, row = y;
  bool rewritten = false;
  if (pixel_to_cell(col, row)) {
    if (col != mapViewMouse.lastCol || row != mapViewMouse.lastRow || mapViewMouse.outside) {
      mapViewMouse.lastCol = col;
      mapViewMouse.lastRow = row;
      show(describe_cell(col, row));
      mapViewMouse.outside = 0;
      rewritten = true;
    }
    if (editorFrame.strokeActive) {
      if (editorFrame.editMode == kEditTiles) paint_with_brush(col, row, x, y);
      if (editorFrame.editMode == kEditTransitions) extend_transition_chain(col, row, x, y);
    }
  } else if (!mapViewMouse.outside) {
    show({"Au\337erhalb", "", "Au\337erhalb"});
    mapViewMouse.outside = 1;
    rewritten = true;
  }
  if (selectionRectangle.dragging) {
    int32_t endCol = x, endRow = y;
    pixel_to_cell(endCol, endRow);  // clamped onto the map
    selectionRectangle.end = {endCol, endRow};
    select_rectangle(kSelectPreview);
  }
  frameView().repaint_map_view();
  return rewritten;
}

void map_view_left_down(int32_t x, int32_t y) {
  // Positions arrive as unsigned 16-bit words: left of or above the view they lie far off the map.
  int32_t col = static_cast<uint16_t>(x), row = static_cast<uint16_t>(y);
  x = col;
  y = row;
  if (pixel_to_cell(col, row)) {
    switch (editorFrame.editMode) {
      case kEditTiles: tile_tool_down(col, row, x, y); break;
      case kEditObjects: place_object(col, row, x, y); break;
      case kEditUnits: place_troop(col, row, x, y); break;
      case kEditUserLibrary: paste_library_item(col, row, x, y); break;
      case kEditCopyBuffer: paste_copy_buffer(col, row, x, y); break;
      case kEditTransitions: transition_tool_down(col, row, x, y); break;
      default: break;
    }
  }
  frameView().repaint_map_view();
}

void map_view_left_up() {
  if (editorFrame.drawMode == 1) {
    editorFrame.strokeActive = 0;
    return;
  }
  // Only a rectangle started on the map is applied: a release after a press off the map would
  // otherwise apply the previous rectangle once more.
  if (!selectionRectangle.dragging) return;
  selectionRectangle.dragging = 0;
  switch (editorFrame.editMode) {
    case kEditTiles:
    case kEditUserLibrary:
    case kEditCopyBuffer: select_rectangle(kSelectTiles); break;
    case kEditObjects: select_rectangle(kSelectObjects); break;
    case kEditUnits: select_rectangle(kSelectUnits); break;
    default: break;
  }
  frameView().repaint_map_view();
}

void map_view_right_down(int32_t x, int32_t y) {
  int32_t col = x, row = y;
  if (!pixel_to_cell(col, row) || editorFrame.drawMode != 1) return;
  const EditorCell& cell = editorDoc.cell(col, row);
  if (editorFrame.editMode == kEditUnits && cell.troopRef == kNoTroop) {
    rotate_formation(editorFrame.troopTemplate, editorFrame.troopTemplateFigures, 1);
  } else if (editorFrame.editMode == kEditObjects && cell.objectCount == 0) {
    pick_random_object_in_group();
    repaint_palette(PaletteKind::objects);
  }
  frameView().repaint_map_view();
}

void reset_map_view_mouse() { mapViewMouse = MapViewMouse{}; }
