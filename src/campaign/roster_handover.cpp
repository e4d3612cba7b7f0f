/*
 * Packs entries for the hand-over block and reads them back through a count clamped to the table,
 * so a wrong count or index yields 0.
 */
#include "campaign/roster_handover.h"

#include <algorithm>

RosterHandOver rosterHandOver = {};

uint32_t roster_entry(int unitType, uint8_t firstItem, uint8_t secondItem) {
  // Type 5 with item bytes 1 and 2 gives 0x02010005; the mask keeps a larger type out of the item
  // bytes.
  return (static_cast<uint32_t>(unitType) & 0xffffu) | static_cast<uint32_t>(firstItem) << 16 |
         static_cast<uint32_t>(secondItem) << 24;
}

int own_army_count() { return rosterPresent != 0 ? std::clamp(rosterCount, 0, kRosterEntries) : 0; }

uint32_t own_army_entry(int k) { return k >= 0 && k < own_army_count() ? rosterTable[k] : 0; }

void clear_own_army() {
  rosterCount = 0;
  rosterPresent = 0;
}

void reset_roster_handover() { rosterHandOver = {}; }
