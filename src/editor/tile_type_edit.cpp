/*
 * Applies one edit to a whole tile by walking from the given element through the further pieces
 * directly behind it, up to the next tile or the end of the shorter table.
 */
#include "editor/tile_type_edit.h"

#include <algorithm>

#include "editor/tile_elements.h"
#include "editor/tile_types.h"

int32_t set_tile_type(int32_t element, uint8_t terrainType, std::optional<int8_t> height, uint8_t flammability) {
  const int32_t limit = std::min<int32_t>(tileElementCount, static_cast<int32_t>(tileTypes.size()));
  if (element < 0 || element >= limit || tileElements.size() < static_cast<size_t>(limit)) return 0;
  int32_t written = 0;
  // The given element is written whatever its flags; starting on a further piece leaves the pieces
  // before it unchanged.
  for (int32_t e = element;
       e < limit && (e == element || (tileElements[static_cast<size_t>(e)].pieceFlags & kFurtherPiece));
       ++e, ++written) {
    TileType& type = tileTypes[static_cast<size_t>(e)];
    type.terrainType = terrainType;
    if (height) type.height = *height;
    type.flammability = flammability;
  }
  return written;
}
