// The first realm's unit types that its army camp offers beyond the battle's: the types its
// "Helden", "Magier", "Kavallerie", "Einheiten", "Spezial" and "Gerät" lists name and the battle
// data set does not hold. Each is a copy of one of the realm's units (foot, spearmen, archers,
// riders, mage, hero or catapult: figures, frames and values shared) under a name, type number and
// price of its own; the first offer of every list costs little, so that one gold budget buys from
// each.
#pragma once

#include <cstdint>
#include <vector>

#include "testdata/editor_dataset.h"

namespace demodata {

struct CampUnitType {
  int typeId;
  int model;  // the unit type whose entry it copies
  const char* name;
  uint16_t price;
};
// In type order.
const std::vector<CampUnitType>& camp_unit_types();
// The camp type of that number, or null.
const CampUnitType* camp_unit(int typeId);

// Appends the camp types' entries to the unit archive ("gh2lib/new_unit.dat" and its key), before
// the unit sound table goes in front of them.
void add_camp_unit_types(testdata::DatasetFiles& files);

}  // namespace demodata
