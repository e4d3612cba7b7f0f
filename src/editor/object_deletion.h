// Deleting the objects of map cells from the map view's context menu ("Objekt löschen",
// "markierte Objekte löschen"). A cell's objects go by setting its objectCount to 0 (the other object
// fields stay); an object with a terrain footprint (placement kind 2) also gives the cells under its
// footprint (phase 0) their own terrain back (terrainOverride 255), each recoloured on the minimap.
#pragma once

#include <cstdint>

// Deletes the objects of (col, row) and clears its object mark. With `withUndo` it opens an undo
// step and saves the cell and every footprint cell before changing them. A cell outside the map does
// nothing. The map view is repainted.
void delete_cell_objects(int32_t col, int32_t row, bool withUndo);

// Deletes the objects of every object-marked cell in one undo step; the marked cells are saved, the
// footprint cells are not, so undo brings back the objects but leaves the terrain of their
// footprints as the deletion made it.
void delete_marked_objects();
