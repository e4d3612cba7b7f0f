// Turning a figure notch by notch: the facing a figure takes after one turn of 30 degrees from its
// facing (0..11) toward a direction (0..11). Used by the block mover, the wheel, the direct moves
// and the formation movement.
#pragma once

#include <cstdint>

extern const uint8_t facingTurnTable[12][12];

// One notch from `facing` toward `direction`; a value outside 0..11 is taken modulo 12.
inline int turn_facing(int facing, int direction) {
  return facingTurnTable[((facing % 12) + 12) % 12][((direction % 12) + 12) % 12];
}
