/*
 * Prepares the state shared by the map view tests: recording hooks, a 256 by 256 view, and on
 * request an object palette or a named troop.
 */
#include "map_view_window_fixture.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_frame_state.h"
#include "editor/palette_state.h"
#include "editor/palette_views.h"
#include "editor/ui/reset.h"

MapViewWindowTest::MapViewWindowTest() : uiState_{reset_editor_ui_state} {
  uitest::record_ui_hooks();
  view(256, 256);
  // Far off the map, so no cell is under the mouse at first.
  editorFrame.viewMouseX = editorFrame.viewMouseY = -10000;
}

// Entry i of the result is named "Typ" plus i and sits at palette position i.
std::vector<int32_t> MapViewWindowTest::make_objects(int count) {
  std::vector<int32_t> graphics;
  objectViews.names = {""};
  objectViews.members = {{}};
  objectViewOfLibNumber.assign(kObjectLibNumbers, 0);
  for (int i = 0; i < count; ++i) {
    const int32_t g = add_object(500 + i, {solid(4, 4, kBlue)});
    const std::string name = "Typ" + std::to_string(i);
    std::strncpy(type(500 + i).objectTypeName, name.c_str(), sizeof type(500 + i).objectTypeName - 1);
    objectViews.members[0].push_back(g);
    graphics.push_back(g);
  }
  choose_palette_view(PaletteKind::objects, 0);
  return graphics;
}

void MapViewWindowTest::name_troop(int32_t s, const char* typeName, uint8_t realm, uint8_t origin) {
  Troop& troop = editorDoc.editorTroops[s];
  std::strncpy(troop.name, typeName, sizeof troop.name - 1);
  troop.side = realm;
  troop.unitKind = origin;
  // Only ever raises the count: slot 5 makes it at least 6.
  editorDoc.editorTroopCount = std::max(editorDoc.editorTroopCount, s + 1);
}
