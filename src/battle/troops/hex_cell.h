// A cell of the hex map named by column and row, and its neighbour in one of the 12 directions
// (the second ring included). The step follows the parity of the start row; nothing is checked
// against the map.
#pragma once

#include "battle/troops/hex_geometry.h"

struct HexCell {
  int col, row;
  bool operator==(const HexCell&) const = default;
};

inline HexCell hex_neighbour(HexCell c, int dir) {
  const HexStep& s = hexNeighbours[c.row & 1][dir];
  return {c.col + s.dx, c.row + s.dy};
}
