// The global map tables of a battle: cells, their area words, structures and map objects. The
// arrays live on the level heap; cells are row-major (index = row * mapWidth + column).
#pragma once

#include "battle/troops/map_records.h"

extern MapCell* mapCells;
extern CellArea* cellAreas;  // one per cell
extern int mapWidth;
extern int mapHeight;
extern int mapCellCount;
extern Complex* complexes;
extern int complexCount;
extern MapObject* mapObjects;  // slot 0 is never used (0 ends a chain)
extern int mapObjectCount;     // slots in use
extern int mapObjectCapacity;  // slots allocated

// Forgets the map arrays and their sizes (the arrays belong to the level heap).
void reset_map_tables();
