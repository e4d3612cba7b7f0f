/*
 * Builds one shared empty cell by zeroing its bytes and then setting the fields whose empty value
 * is not zero.
 */
#include "editor/editor_cell.h"

#include <cstring>

EditorCell emptyCell;

void build_empty_cell() {
  EditorCell& c = emptyCell;
  std::memset(&c, 0, sizeof c);
  c.terrainOverride = kNoTerrainOverride;
  c.troopEvent = -1;
  c.tileEvent = -1;
  for (int i = 0; i < kCellObjects; ++i) {
    c.objects[i] = -1;
    c.objectHitPoints[i] = -1;
  }
  c.troopRef = kNoTroop;
}
