// The common test for a living troop: 0 <= troop < 810, the slot is used and the troop has figures.
#pragma once

#include "battle/troops/troop_tables.h"

inline bool troop_alive(int troop) {
  return troop >= 0 && troop < kTroopSlots && troops[troop] && troops[troop]->figureCount != 0;
}
