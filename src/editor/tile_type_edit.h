// The edit of the tile type dialog: one tile's terrain type, height and flammability, written into
// the `TileType` of its element and of every further piece of the tile that follows it.
#pragma once

#include <cstdint>
#include <optional>

// Writes the values into tileTypes for `element` and its further pieces; a height that is not
// given stays as it is. The number of records written (0 for an element outside the tables).
int32_t set_tile_type(int32_t element, uint8_t terrainType, std::optional<int8_t> height, uint8_t flammability);
