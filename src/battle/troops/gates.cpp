/*
 * Finds the structure covering a cell and, if it is a gate, changes its lock bit or hands it to
 * move_gate, which plays the sound, sets the new damage state and tells the peers in a network
 * game. The lock is tested for opening alone.
 */
#include "battle/troops/gates.h"

#include "battle/troops/damage_messages.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/structure_damage.h"

namespace {

constexpr uint8_t kGateBit = 1;
constexpr uint8_t kLockBit = 2;

void move_gate(int complex, int col, int row, int state) {
  const int cell = row * mapWidth + col;
  troopsHooks.playEventSound(col, row, cell, kGateSoundKind, -1, 0, 0);
  Complex& gate = complexes[complex];
  // Only the lock bit is saved and put back, so changes that set_complex_damage makes to the other
  // flags survive.
  const uint8_t lock = gate.complexFlags & kLockBit;
  gate.complexFlags &= static_cast<uint8_t>(~kLockBit);  // the state change itself ignores the lock
  set_complex_damage(complex, state);
  gate.complexFlags |= lock;
  if (troopsHooks.multiplayerOn()) send_obj_aufzu(complex, state);
}

}  // namespace

void operate_gate(int col, int row, int action) {
  if (!mapCells || !cellAreas || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return;
  // The mask doubles as the marker for no structure, so that value can never be an index.
  const int complex = cellAreas[row * mapWidth + col].complexRef & kComplexNone;
  if (complex == kComplexNone || complex >= complexCount || !complexes) return;
  Complex& gate = complexes[complex];
  if (!(gate.complexFlags & kGateBit)) return;
  switch (action) {
    case kGateLock: gate.complexFlags |= kLockBit; break;
    case kGateUnlock: gate.complexFlags &= static_cast<uint8_t>(~kLockBit); break;
    case kGateOpen:
      if (!(gate.complexFlags & kLockBit)) move_gate(complex, col, row, kComplexOpen);
      break;
    case kGateClose: move_gate(complex, col, row, 0); break;
    default: break;
  }
}
