/*
 * Points the editor's hooks at one static call record, which the constructor empties for each
 * test, and offers helpers that write and read marks and group ids directly in the map.
 */
#include "selection_fixture.h"

#include "editor/cell_marks.h"
#include "editor/hooks.h"

FrameCalls& SelectionTest::calls() {
  static FrameCalls recorded;
  return recorded;
}

SelectionTest::SelectionTest() {
  calls() = FrameCalls{};
  editorHooks.repaintMapView = [] { ++calls().repaints; };
  editorHooks.enterSelectMode = [] { ++calls().selectMode; };
  editorHooks.enterPasteMode = [] { ++calls().pasteMode; };
  editorHooks.repaintLibraryWindow = [](const UserLibrary& library) { calls().libraryRepaints.push_back(&library); };
  editorHooks.setMainWindowTitle = [](const std::string& text) { calls().titles.push_back(text); };
}

// Adds the tile bit and keeps whatever marks the cells already have.
void SelectionTest::select(const std::vector<CellPos>& cells) {
  for (const CellPos& c : cells) cellMarks[c.row][c.col] |= kMarkTile;
}

// Scans rows first, so expected lists must be in row order.
std::vector<CellPos> SelectionTest::marked(uint8_t bit) const {
  std::vector<CellPos> cells;
  for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
    for (int32_t c = 0; c < editorDoc.mapWidth; ++c)
      if (cellMarks[r][c] & bit) cells.push_back({c, r});
  return cells;
}

void SelectionTest::group(int32_t id, const std::vector<CellPos>& cells) {
  for (const CellPos& c : cells) editorDoc.cell(c.col, c.row).groupId = id;
}
