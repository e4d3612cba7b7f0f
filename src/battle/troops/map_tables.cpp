/*
 * Defines the map globals shared by the battle code, and drops them together without freeing, so
 * no count outlives the array it measures.
 */
#include "battle/troops/map_tables.h"

MapCell* mapCells = nullptr;
CellArea* cellAreas = nullptr;
int mapWidth = 0;
int mapHeight = 0;
int mapCellCount = 0;
Complex* complexes = nullptr;
int complexCount = 0;
MapObject* mapObjects = nullptr;
int mapObjectCount = 0;
int mapObjectCapacity = 0;

void reset_map_tables() {
  mapCells = nullptr;
  cellAreas = nullptr;
  mapWidth = mapHeight = mapCellCount = 0;
  complexes = nullptr;
  complexCount = 0;
  mapObjects = nullptr;
  mapObjectCount = mapObjectCapacity = 0;
}
