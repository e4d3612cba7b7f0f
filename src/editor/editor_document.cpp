/*
 * Keeps the editor's document in one static object whose content is cleared or exchanged in place,
 * so the reference editorDoc stays valid for the whole run. Both resets share clear_stores and
 * differ in the mission parameters they then set.
 */
#include "editor/editor_document.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/undo_store.h"

namespace {
EditorDocument theDocument;
}  // namespace

EditorDocument& editorDoc = theDocument;

EditorDocument::EditorDocument() : editorMap(new EditorCell[kMaxMapSize][kMaxMapSize]) { reset_startup(); }

void EditorDocument::clear_stores() {
  // Must come before the fill, which copies emptyCell into all 250,000 cells, including those
  // outside the 100 x 100 map.
  build_empty_cell();
  std::fill_n(&editorMap[0][0], kMaxMapSize * kMaxMapSize, emptyCell);
  mapWidth = kNewMapSize;
  mapHeight = kNewMapSize;

  std::memset(editorTroops, 0, sizeof editorTroops);
  std::memset(troopUnitTypes, 0, sizeof troopUnitTypes);
  editorTroopCount = 0;
  std::memset(editorFigures, 0, sizeof editorFigures);
  editorFigureCount = 0;

  // Swapping with a temporary gives the memory back, which clear() need not do.
  for (std::vector<uint8_t>& code : events) std::vector<uint8_t>().swap(code);
  eventCount = 0;

  std::memset(levelName, 0, sizeof levelName);
  std::memset(generalDescription, 0, sizeof generalDescription);
  std::memset(specialDescription, 0, sizeof specialDescription);
  for (auto& slot : victoryTexts)
    for (auto& list : slot)
      for (auto& party : list)
        for (std::string& text : party) std::string().swap(text);
  std::string().swap(missionMicrocodeText);
  nextGroupId = 1;
}

void EditorDocument::reset_startup() {
  clear_stores();
  set_startup_mission_parameters(missionParameters);
}

void EditorDocument::reset_new() {
  clear_stores();
  set_new_mission_parameters(missionParameters);
  // Resetting any other document leaves the undo steps of the editor's own alone.
  if (this == &editorDoc) discard_undo_steps();  // the saved cells belong to the old map
}

// Works member by member because the class cannot be copied. A member added to EditorDocument
// needs a line here too, or it stays with its old document. The map changes hands by pointer, the
// fixed arrays element by element.
void swap_documents(EditorDocument& a, EditorDocument& b) {
  using std::swap;
  swap(a.editorMap, b.editorMap);
  swap(a.mapWidth, b.mapWidth);
  swap(a.mapHeight, b.mapHeight);
  swap(a.editorTroops, b.editorTroops);
  swap(a.troopUnitTypes, b.troopUnitTypes);
  swap(a.editorTroopCount, b.editorTroopCount);
  swap(a.editorFigures, b.editorFigures);
  swap(a.editorFigureCount, b.editorFigureCount);
  swap(a.events, b.events);
  swap(a.eventCount, b.eventCount);
  swap(a.levelName, b.levelName);
  swap(a.generalDescription, b.generalDescription);
  swap(a.specialDescription, b.specialDescription);
  swap(a.victoryTexts, b.victoryTexts);
  swap(a.missionParameters, b.missionParameters);
  swap(a.missionMicrocodeText, b.missionMicrocodeText);
  swap(a.nextGroupId, b.nextGroupId);
}

void update_next_group_id() {
  EditorDocument& d = editorDoc;
  // Starting at 0 ignores negative ids: a map with ids -1, 0 and 7 gives 8, one with only 0 gives
  // 1.
  int32_t largest = 0;
  for (int32_t r = 0; r < d.mapHeight; ++r)
    for (int32_t c = 0; c < d.mapWidth; ++c) largest = std::max<int32_t>(largest, d.cell(c, r).groupId);
  // Unsigned, so a file's largest id wraps instead of overflowing.
  d.nextGroupId = static_cast<int32_t>(static_cast<uint32_t>(largest) + 1u);
}
