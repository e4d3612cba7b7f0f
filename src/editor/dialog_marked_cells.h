// "Einzelne Kacheleigenschaften ändern": setting the height, terrain type or flammability of every
// cell with the tile mark, and marking exactly the cells that have a given one.
#pragma once

#include <cstdint>

enum class CellProperty { Height, TerrainType, Flammability };

// "Setzen": writes the value into every marked cell, only while the tools select (drawMode 0); the
// terrain type goes into terrainOverride of a cell that has one, else into terrainType; a list
// value outside its list (types 0..254, flammability 0..3) does nothing. Height and type changes
// recolour the cells on the minimap. The map view and the minimap are repainted either way.
void set_marked_cells(CellProperty property, int32_t value);
// "Setzen" beside "Höhe anpassen:": adds to the height of every marked cell, as above.
void raise_marked_cells(int32_t amount);
// "Selektieren": marks (tile mark) exactly the cells whose height, effective terrain type or
// flammability is the value, and unmarks all others; the map view is repainted.
void select_cells_with(CellProperty property, int32_t value);
