/*
 * Sorts troops by the bytes of their records and keeps no state. Single-figure kinds are judged by
 * fullStrength, not by the living count, so a regiment reduced to its last figure does not turn
 * into a hero or an engine.
 */
#include "battle/troops/troop_kinds.h"

#include "battle/troops/troop_tables.h"

namespace {

constexpr int kWorkerGroupClass = 162;

bool single(const Troop* t) { return t && t->fullStrength == 1; }

}  // namespace

bool is_melee_regiment(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->fullStrength > 1 && t->rangedKind == 0 && t->moveFlags == 0 && t->groupClass != kWorkerGroupClass;
}

bool is_hero_troop(int troop) {
  const Troop* t = troop_at(troop);
  return single(t) && (t->troopClass == 20 || t->troopClass == 21 || t->troopClass == 100);
}

bool is_mage_troop(int troop) {
  const Troop* t = troop_at(troop);
  return single(t) && t->magic != 0 && (t->troopClass == 36 || t->unitKind == 34);
}

bool is_engine_troop(int troop) {
  const Troop* t = troop_at(troop);
  if (!single(t)) return false;
  switch (t->troopClass) {
    case 27:
    case 28:
    case 29:
    case 30:
    case 32:
    case 111:
    case 112: return true;
    // A class outside the list can still qualify through subClass.
    default: return t->subClass == 31;
  }
}
