// Growing the tile selection over connected cells of equal value ("gleiche Höhe addieren",
// "gleichen Typ addieren", "gleiche Kachel addieren", "gleiches Set addieren"; Shift+H, T, K, S).
// From every selected cell (columns from 0 upwards, rows within each column from 0 upwards) the
// selection spreads to each neighbour inside the map with the same value as that cell, and on from
// there; cells elsewhere with that value are not added. The fill keeps its own stack of cells, so
// large areas need no deep recursion; when the stack cannot be allocated nothing changes. Each ends
// in select mode (selection_marks.h).
#pragma once

// The value compared: the cell's height; its terrain (terrainOverride, or terrainType when the
// override is 255); its base tile; the random-fill tile set (setNumber) of its base tile.
void grow_equal_height();
void grow_equal_type();
void grow_equal_tile();
void grow_equal_set();
